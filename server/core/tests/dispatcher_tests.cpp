// The dispatcher's road over TCP: transactions and their rollback, the composed
// data-access answer, notices, the settlement poll outside the lock, and the choice of the
// current or a closed year's database.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "platform/clock/clock.h"
#include "platform/store/record_reader.h"
#include "server/core/schema.h"
#include "server/core/tests/attached_count.h"
#include "server/core/writing_requests.h"
#include "server/testing/temp_folder.h"
#include "server/testing/test_server.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

constexpr int kWhereRequest = 70011;  // answers the data set and the file it ran on
// Writing requests' stand-ins (on the writing list, so served under the lock).
constexpr int kDbErrorRequest = wire::REQ_MEMBER_RENAME;  // writes, starts an answer, then a database error
constexpr int kThrowRequest = wire::REQ_MEMBER_MOVE;      // writes, then a non-database exception
constexpr int kPlanRequest = 70014;                       // counts the databases attached for it
constexpr int kStrayWriteRequest = 70015;                 // a query that writes, missing from the writing list

// Writes a row the tests look for afterwards, so a missing rollback shows.
void WriteMarkerYear(server::RequestContext& ctx) {
  ctx.db.Exec("insert into Years(TheYear,IsCurrent) values('1999',0)");
}

int Where(server::RequestContext& ctx) {
  ctx.reply.AppendReplyField(8, ctx.dataSet);
  ctx.reply.AppendReplyField(400, ctx.db.path());
  return 1;
}

int FailWithDbError(server::RequestContext& ctx) {
  WriteMarkerYear(ctx);
  ctx.reply.AppendReplyField(100, "partial answer");
  ctx.db.Exec("select * from NoSuchTable");
  return 0;
}

int FailWithException(server::RequestContext& ctx) {
  WriteMarkerYear(ctx);
  ctx.reply.AppendReplyField(100, "partial answer");
  throw std::runtime_error("boom");
}

int StubVerify(server::RequestContext&) { return 0; }

int StubBillMakeFails(server::RequestContext& ctx) {
  WriteMarkerYear(ctx);
  ctx.reply.SetReplyMessage("单据保存失败");
  return wire::HandlerFailure(wire::REQ_BILL_MAKE, 1);
}

std::vector<std::string> PlanYears(const text::FieldReader&) { return {"2023", "2023", "20a3", "2024", "2031"}; }

std::vector<std::string> YearOfBody(const text::FieldReader& body) { return {body.Raw(0, 4)}; }

// Writes a row into the year its body names (attached as y<year>), or, with none named,
// into the database it runs on.
int WriteIntoTheYear(server::RequestContext& ctx) {
  const std::string year = ctx.body.Raw(0, 4);
  const std::string schema = year.empty() ? "" : "y" + year + ".";
  ctx.db.Exec("insert into " + schema + "Years(TheYear,IsCurrent) values('1999',0)");
  return 1;
}

// Answers the journal mode its transaction commits on (a stand-in for 50501, which changes
// data, with the closed years of PlanYears attached).
int JournalOfCommit(server::RequestContext& ctx) {
  store::Statement s = ctx.db.Prepare("PRAGMA main.journal_mode");
  ctx.reply.AppendReplyField(10, s.Step() ? s.Text(0) : "");
  return 1;
}

void AddDispatchHandlers(server::HandlerTable& t) {
  t.Add(kWhereRequest, Where);
  t.Add(kDbErrorRequest, FailWithDbError);
  t.Add(kThrowRequest, FailWithException);
  t.Add(kPlanRequest, CountAttached, PlanYears);
  t.Add(kStrayWriteRequest, WriteIntoTheYear, YearOfBody);
  t.Add(wire::REQ_VOUCHER_SAVE, JournalOfCommit, PlanYears);
  t.Add(wire::REQ_BILL_VERIFY, StubVerify);
  t.Add(wire::REQ_BILL_MAKE, StubBillMakeFails);
}

class Dispatcher : public ::testing::Test {
 protected:
  TestServer server{{}, AddDispatchHandlers};

  int CountYears(const std::string& year) {
    const auto lock = server.dba().LockDatabase();
    store::CRecordReader r;
    r.Open(server.dba().current(), "select * from Years where TheYear=?", year);
    return r.RecordCount();
  }

  void AddYear(const std::string& year, int isCurrent) {
    const auto lock = server.dba().LockDatabase();
    server.dba().current().Exec("insert into Years(TheYear,IsCurrent) values(?,?)", year, isCurrent);
  }

  void MakeArchive(const std::string& year) {
    store::Database archive;
    archive.Open(server.dba().ArchivePath(year), server.dba().settings().dbPassword, true);
    server::CreateSchema(archive);
    archive.Close();
  }

  RawAnswer RequestOn(const std::string& dataSet, int requestNo, const std::string& body = "") {
    wire::RequestHeaderFields f = server.Header(requestNo);
    f.dataSet = dataSet;
    f.bodyLength = static_cast<long long>(body.size());
    return RawRequest(server.requestPort(), f, std::vector<char>(body.begin(), body.end()));
  }

  std::string ArchiveBytes(const std::string& year) {
    std::ifstream in(server.dba().ArchivePath(year), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The data set and file a request ran on, from the Where handler's answer.
  std::pair<std::string, std::string> RanOn(const std::string& dataSet) {
    const RawAnswer a = RequestOn(dataSet, kWhereRequest);
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.status, 1) << a.Message();
    text::FieldReader r(a.body);
    return {r.Text(0, 8), r.Text(8, 400)};
  }
};

// A database error must answer -2 with the composed text alone (not the handler's partial
// answer) and undo what the handler wrote.
TEST_F(Dispatcher, DatabaseErrorAnswersTheComposedTextAndRollsBack) {
  const RawAnswer a = server.Request(kDbErrorRequest);
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.status, wire::RESULT_DATA_ACCESS_ERROR);
  EXPECT_EQ(a.Message(), std::string("< 数据访问错误:1>< 信息:") + sqlite3_errstr(SQLITE_ERROR) +
                             ">< 描述:no such table: NoSuchTable>");
  EXPECT_EQ(CountYears("1999"), 0);
  EXPECT_TRUE(server.Notices().empty());
}

// Any other exception must not escape the request: -1 with the fixed 50-byte message, the
// writes undone, and the server still serving.
TEST_F(Dispatcher, OtherExceptionAnswersSystemErrorAndRollsBack) {
  const RawAnswer a = server.Request(kThrowRequest);
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.status, wire::RESULT_SYSTEM_ERROR);
  EXPECT_EQ(a.body.size(), 50u);
  EXPECT_EQ(a.Message(), "未知系统错误，请联系软件开发商！");
  EXPECT_EQ(CountYears("1999"), 0);
  EXPECT_EQ(server.Request(kWhereRequest).status, 1);
}

// A handler's own failure rolls back its writes and posts no notice.
TEST_F(Dispatcher, HandlerFailureRollsBackAndPostsNoNotice) {
  const RawAnswer a = server.Request(wire::REQ_BILL_MAKE);
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.status, -3110101);
  EXPECT_EQ(a.Message(), "单据保存失败");
  EXPECT_EQ(CountYears("1999"), 0);
  EXPECT_TRUE(server.Notices().empty());
}

// Verification changes the bill lists and both stock views: three notices, in this order.
TEST_F(Dispatcher, SuccessPostsTheMappedNoticesInOrder) {
  ASSERT_EQ(server.Request(wire::REQ_BILL_VERIFY).status, 0);
  EXPECT_EQ(server.Notices(), (std::vector<int>{133, 134, 135}));
  server.ClearNotices();
  ASSERT_EQ(server.Request(kWhereRequest).status, 1);
  EXPECT_TRUE(server.Notices().empty());
}

// The settlement poll must be answered while something else holds the database lock, and
// without a poll handler it is an unknown number.
TEST_F(Dispatcher, SettlementPollIsAnsweredWithoutTheDatabaseLock) {
  server.dba().SetSettleProgress(nullptr);  // the services' own poll handler
  EXPECT_EQ(server.Request(wire::REQ_SETTLE_PROGRESS).status, wire::RESULT_NO_FUNCTION);
  server.dba().SetSettleProgress(
      [](const std::string&, const std::string&, const text::FieldReader&, server::Reply& answer) {
        answer.SetReplyMessage("42");
        return 1;
      });
  const auto held = server.dba().LockDatabase();
  const RawAnswer a = server.Request(wire::REQ_SETTLE_PROGRESS);
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.status, 1);
  EXPECT_EQ(a.Message(), "42");
}

// Selectors that name no closed year run on Current.db: "CUR", zeros, a year Years does
// not hold, the current year, and text that is not four digits.
TEST_F(Dispatcher, SelectorsThatNameNoClosedYearRunOnTheCurrentDatabase) {
  AddYear("2024", 1);
  for (const char* selector : {"CUR", "", "2031", "2024", "../x"}) {
    SCOPED_TRACE(selector);
    const auto [dataSet, path] = RanOn(selector);
    EXPECT_EQ(dataSet, "");
    EXPECT_EQ(path, server.dba().CurrentPath());
  }
}

// A closed year's selector runs the handler on that year's archive.
TEST_F(Dispatcher, AClosedYearSelectorRunsOnItsArchive) {
  AddYear("2023", 0);
  MakeArchive("2023");
  for (int i = 0; i < 2; ++i) {  // the second time on the kept connection
    const auto [dataSet, path] = RanOn("2023");
    EXPECT_EQ(dataSet, "2023");
    EXPECT_EQ(path, server.dba().ArchivePath("2023"));
  }
}

// A closed year whose archive file is missing is a database error, and no empty archive
// is made in its place.
TEST_F(Dispatcher, AClosedYearWithoutItsArchiveAnswersMinus2AndMakesNoFile) {
  AddYear("2022", 0);
  const RawAnswer a = RequestOn("2022", kWhereRequest);
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.status, wire::RESULT_DATA_ACCESS_ERROR);
  EXPECT_FALSE(std::filesystem::exists(server.dba().ArchivePath("2022")));
}

// A closed year's balances were carried into the current year: a request that changes data
// and names the closed year in its selector would make the two files disagree. Every such
// request is refused with its own status before its archive is even opened (here there is
// none); a query with the same selector still reads the archive.
TEST_F(Dispatcher, RequestsThatChangeDataAreRefusedOnAClosedYear) {
  AddYear("2022", 0);
  for (int requestNo : server::RequestsThatChangeData()) {
    SCOPED_TRACE(requestNo);
    const RawAnswer a = RequestOn("2022", requestNo);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.status, -(requestNo * 100 + 99));
    EXPECT_EQ(a.Message(), "已结转年度的数据只能查询，不能修改！");
  }
  EXPECT_FALSE(std::filesystem::exists(server.dba().ArchivePath("2022")));
  EXPECT_TRUE(server.Notices().empty());
  MakeArchive("2022");
  EXPECT_EQ(RanOn("2022").second, server.dba().ArchivePath("2022"));
  EXPECT_EQ(RequestOn("CUR", wire::REQ_BILL_VERIFY).status, 0);  // the current year: served
}

// A query missing from the writing list whose handler writes (shown with a test handler)
// put its row into a closed year's archive, on the archive's own connection (the year in the
// selector) and attached to another connection, the writer's or another archive's (the year
// in the body): a closed year changed for good, and nobody heard of it. The write is refused
// with -2 and the archives stay byte for byte as they were, the handler said missing from the
// list at its first write (on a read connection of the archive); on the current year the same
// handler still writes.
TEST_F(Dispatcher, AQueryThatWritesIsRefusedOnAClosedYear) {
  for (const char* year : {"2022", "2023"}) {
    AddYear(year, 0);
    MakeArchive(year);
  }
  const std::string before2022 = ArchiveBytes("2022"), before2023 = ArchiveBytes("2023");
  const struct {
    const char* road;
    const char* selector;
    const char* body;
  } kRoads[] = {
      {"its own connection", "2023", ""},
      {"attached to the writer's", "CUR", "2023"},
      {"attached to another year's own", "2023", "2022"},
  };
  for (const auto& road : kRoads) {
    SCOPED_TRACE(road.road);
    RawAnswer a;
    if (&road == kRoads)
      EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(a = RequestOn(road.selector, kStrayWriteRequest, road.body),
                                             server::FAULT_NOT_ON_THE_WRITING_LIST);
    else
      a = RequestOn(road.selector, kStrayWriteRequest, road.body);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.status, wire::RESULT_DATA_ACCESS_ERROR) << a.Message();
    EXPECT_TRUE(ArchiveBytes("2022") == before2022) << "the 2022 archive changed";
    EXPECT_TRUE(ArchiveBytes("2023") == before2023) << "the 2023 archive changed";
  }
  const RawAnswer current = RequestOn("CUR", kStrayWriteRequest);
  EXPECT_EQ(current.status, 1) << current.Message();
  EXPECT_EQ(CountYears("1999"), 1);
}

// Every request number the server serves, sent with a closed year's selector and an empty
// body (the writing ones are refused, the others read the archive), leaves the archive byte
// for byte as it was; the test handler that writes stands for one missing from the writing
// list (said at its first write, on a read connection of the archive).
TEST_F(Dispatcher, NoRequestNumberChangesAClosedYearsArchive) {
  AddYear("2023", 0);
  MakeArchive("2023");
  const std::string before = ArchiveBytes("2023");
  EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(RequestOn("2023", kStrayWriteRequest), server::FAULT_NOT_ON_THE_WRITING_LIST);
  const std::vector<int> numbers = server.dba().handlers().RequestNumbers();
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> senders;
  for (int t = 0; t < 8; ++t)
    senders.emplace_back([&] {
      for (std::size_t i = next++; i < numbers.size(); i = next++) {
        const RawAnswer a = RequestOn("2023", numbers[i]);
        EXPECT_TRUE(a.ok) << numbers[i];
      }
    });
  for (std::thread& t : senders) t.join();
  EXPECT_TRUE(ArchiveBytes("2023") == before) << "the archive changed";
}

// The current database runs on the write-ahead log, on which SQLite does not commit a
// transaction over two files atomically: a request that changes data with an archive
// attached (a reversal marking a closed year's voucher) commits on the rollback journal,
// and the log is taken up again afterwards; so it does on a server restarted on the folder,
// and after queries have read snapshots of the log (whose connections would keep it there).
TEST_F(Dispatcher, AChangeWithAnArchiveAttachedCommitsOnTheRollbackJournal) {
  clock::PinClock(clock::Now());  // queries of one second read snapshots
  struct Unpin {
    ~Unpin() { clock::SetClockForTesting({}); }
  } unpin;
  auto journal = [&] {
    const auto lock = server.dba().LockDatabase();
    store::Statement s = server.dba().current().Prepare("PRAGMA main.journal_mode");
    return s.Step() ? s.Text(0) : "";
  };
  EXPECT_EQ(journal(), "wal");
  AddYear("2024", 1);
  RawAnswer a = server.Request(wire::REQ_VOUCHER_SAVE);  // no closed year to attach
  EXPECT_EQ(text::FieldReader(a.body).Text(0, 10), "wal");
  AddYear("2023", 0);
  MakeArchive("2023");
  for (const bool restarted : {false, true}) {
    SCOPED_TRACE(restarted ? "restarted" : "fresh");
    if (restarted) server.Restart();
    EXPECT_EQ(journal(), "wal");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(RanOn("").first, "");
    a = server.Request(wire::REQ_VOUCHER_SAVE);
    EXPECT_EQ(a.status, 1) << a.Message();
    EXPECT_EQ(text::FieldReader(a.body).Text(0, 10), "delete");
    EXPECT_EQ(journal(), "wal");
  }
}

// The archive plan attaches each closed year once (texts naming none are skipped) and
// detaches it afterwards, so the next request can attach it again.
TEST_F(Dispatcher, ArchivePlanAttachesClosedYearsForTheRequestOnly) {
  AddYear("2023", 0);
  AddYear("2024", 1);
  MakeArchive("2023");
  for (int i = 0; i < 2; ++i) {
    const RawAnswer a = server.Request(kPlanRequest);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.status, 1) << a.Message();  // y2023
  }
}

// A commit can report an error after its commit point (the year-end's archive is then
// part of the books): the files a failed request's preparation made are deleted only when
// its probe finds the work not committed, and kept when the probe cannot tell.
TEST(ReleasePrepared, DeletesTheMadeFilesOnlyWhenTheWorkDidNotTakeEffect) {
  const std::string dir = MakeTempFolder();
  store::Database db;
  db.Open(dir + "/Current.db", "key", true);
  struct Case {
    const char* name;
    std::function<bool(store::Database&)> probe;
    bool kept;
  };
  const Case cases[] = {
      {"no probe", nullptr, false},
      {"not committed", [](store::Database&) { return false; }, false},
      {"committed after all", [](store::Database&) { return true; }, true},
      {"cannot tell", [](store::Database&) -> bool { throw std::runtime_error("connection lost"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir + "/2024.db";
    db.Attach(file, "y2024", "key");
    server::PreparedFiles prepared{{"y2024"}, {file}, c.probe};
    server::ReleasePrepared(db, prepared, false);
    EXPECT_EQ(std::filesystem::exists(file), c.kept);
    EXPECT_TRUE(prepared.attached.empty());
    std::filesystem::remove(file);
  }
  db.Close();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velk::testing
