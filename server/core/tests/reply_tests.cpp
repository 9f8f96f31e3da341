// Answer bodies as clients read them: GBK fields that always keep their terminator, the
// message form of a failure, and the composed data-access text.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/text/gbk.h"
#include "server/core/data_access_error.h"
#include "server/core/reply.h"

namespace velk::server {
namespace {

std::string Bytes(const Reply& r) { return std::string(r.body().begin(), r.body().end()); }

// A field filled to the brim would lose its terminator and run into the next field; a cut
// inside a double-byte character would show garbage.
TEST(Reply, AppendReplyFieldKeepsTheTerminatorAndCutsOnlyBetweenCharacters) {
  Reply r;
  EXPECT_EQ(r.AppendReplyField(4, "abcdef"), 4);
  EXPECT_EQ(r.AppendReplyField(6, "张三丰"), 10);  // 6 GBK bytes into 5: two characters
  EXPECT_EQ(Bytes(r), std::string("abc\0", 4) + text::Utf8ToGbk("张三") + std::string(2, '\0'));
}

TEST(Reply, SetReplyMessageReplacesTheBodyWithTheGbkTextAndItsZeroByte) {
  Reply r;
  r.AppendReplyField(100, "partial");
  r.SetReplyMessage("无此功能号！");
  EXPECT_EQ(Bytes(r), text::Utf8ToGbk("无此功能号！") + std::string(1, '\0'));
}

TEST(Reply, SystemErrorIsAFiftyByteFieldWithItsMessage) {
  Reply r;
  r.AppendReplyField(100, "partial");
  r.SetSystemErrorMessage();
  ASSERT_EQ(r.length(), 50);
  const std::string gbk = text::Utf8ToGbk("未知系统错误，请联系软件开发商！");
  EXPECT_EQ(Bytes(r), gbk + std::string(50 - gbk.size(), '\0'));
}

TEST(Reply, RecordsAndAddRecordGiveZeroFilledRecordsOfTheWidth) {
  Reply r;
  text::FieldWriter all = r.Records(3, 10);
  all.Int(10, 10, 42);
  EXPECT_EQ(r.length(), 30);
  r.AddRecord(5).Text(0, 5, "xyz");
  EXPECT_EQ(Bytes(r), std::string(10, '\0') + std::string("42") + std::string(8, '\0') + std::string(10, '\0') +
                          std::string("xyz\0\0", 5));
}

// The text clients show for a database error: fixed labels, the code as signed decimal,
// no separators.
TEST(DataAccessErrorText, ComposesCodeEngineTextAndDescription) {
  EXPECT_EQ(DataAccessErrorText(store::DbError(19, "constraint failed", "UNIQUE failed: T.a")),
            "< 数据访问错误:19>< 信息:constraint failed>< 描述:UNIQUE failed: T.a>");
  EXPECT_EQ(DataAccessErrorText(store::DbError(-3, "x", "")), "< 数据访问错误:-3>< 信息:x>< 描述:>");
}

// A -2 answer for a failure of the disk said only the database's words ("< 数据访问错误:10>
// < 信息:disk I/O error>"): a sentence says first what happened and what to do, by the primary
// code of an extended one; every other failure keeps the database's words alone.
TEST(DataAccessAnswerText, SaysAFailureOfTheDiskInASentenceBeforeTheDatabasesWords) {
  struct Case {
    int code;
    const char* sentence;
  };
  for (const Case& c :
       {Case{SQLITE_FULL, MSG_DISK_FULL}, Case{SQLITE_IOERR, MSG_DISK_FAILED_REQUEST},
        Case{SQLITE_IOERR_FSYNC, MSG_DISK_FAILED_REQUEST}, Case{SQLITE_IOERR_WRITE, MSG_DISK_FAILED_REQUEST},
        Case{SQLITE_CONSTRAINT, ""}, Case{SQLITE_CORRUPT, ""}}) {
    const store::DbError e(c.code, sqlite3_errstr(c.code), "detail");
    EXPECT_EQ(DataAccessAnswerText(e), c.sentence + DataAccessErrorText(e)) << c.code;
  }
}

}  // namespace
}  // namespace velk::server
