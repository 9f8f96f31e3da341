// The system requests over TCP: the password change (and its fold at the next start, and
// one whose file could not be made to stay), the year list, the year check and the
// communication-mode list.
#include "server/services/system_requests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/store/record_reader.h"
#include "platform/text/field.h"
#include "platform/text/gbk.h"
#include "server/testing/failing_syncs.h"
#include "server/testing/test_server.h"
#include "wire/requests.h"
#include "wire/status.h"
#include "wire/system_records.h"

namespace velk {
namespace {

using testing::RawAnswer;
using testing::TestServer;

std::vector<char> PasswordBody(const std::string& bytes) {
  std::vector<char> body(sizeof(wire::_CHANGE_PASSWORD_BODY), '\0');
  std::copy_n(bytes.begin(), std::min(bytes.size(), body.size()), body.begin());
  return body;
}

class SystemRequests : public ::testing::Test {
 protected:
  void Exec(const std::string& sql) {
    const auto lock = server.dba().LockDatabase();
    server.dba().current().Exec(sql);
  }
  bool Exists(const std::string& name) { return std::filesystem::exists(server.dataDir() + "/" + name); }
  std::string Contents(const std::string& name) {
    std::ifstream in(server.dataDir() + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The list answer as one text per record (each field up to its zero, joined by '|').
  static std::vector<std::string> Rows(const RawAnswer& a, std::size_t width, std::vector<std::size_t> fields) {
    std::vector<std::string> rows;
    text::FieldReader r(a.body);
    for (std::size_t at = 0; at + width <= a.body.size(); at += width) {
      std::string row;
      for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t end = i + 1 < fields.size() ? fields[i + 1] : width;
        row += (i ? "|" : "") + r.Text(at + fields[i], end - fields[i]);
      }
      rows.push_back(row);
    }
    return rows;
  }

  TestServer server;
};

// The new password works for the very next request and the old one no longer; after a
// restart it is still in force, with Identity.add folded into Identity.sys and gone.
TEST_F(SystemRequests, ChangePasswordTakesEffectAtOnceAndSurvivesARestart) {
  const std::string before = Contents("Identity.add");
  const RawAnswer a = server.Request(wire::REQ_CHANGE_PASSWORD, PasswordBody(text::Utf8ToGbk("新密码20")));
  ASSERT_EQ(a.status, 0) << a.Message();
  EXPECT_TRUE(a.body.empty());
  EXPECT_NE(Contents("Identity.add"), before);
  EXPECT_EQ(server.Request(wire::REQ_YEAR_LIST).status, wire::RESULT_BAD_PASSWORD);
  server.password = "新密码20";
  EXPECT_NE(server.Request(wire::REQ_YEAR_LIST).status, wire::RESULT_BAD_PASSWORD);

  server.Restart();
  EXPECT_FALSE(Exists("Identity.add"));
  EXPECT_TRUE(Exists("Identity.sys"));
  EXPECT_NE(server.Request(wire::REQ_YEAR_LIST).status, wire::RESULT_BAD_PASSWORD);
  server.password = "pw";
  EXPECT_EQ(server.Request(wire::REQ_YEAR_LIST).status, wire::RESULT_BAD_PASSWORD);
}

// A password that does not fit its 21-byte field (no terminator, or cut short by the body)
// is refused with nothing stored; 20 bytes fit.
TEST_F(SystemRequests, ChangePasswordRefusesAPasswordWithoutItsTerminator) {
  const std::string before = Contents("Identity.add");
  const std::vector<std::vector<char>> refused = {std::vector<char>(21, 'x'), std::vector<char>(5, 'y'),
                                                  std::vector<char>()};
  for (const auto& body : refused) {
    const RawAnswer a = server.Request(wire::REQ_CHANGE_PASSWORD, body);
    EXPECT_EQ(a.status, wire::RESULT_BAD_PASSWORD) << body.size();
    EXPECT_EQ(a.Message(), "修改密码操作失败！");
  }
  EXPECT_EQ(Contents("Identity.add"), before);
  EXPECT_NE(server.Request(wire::REQ_YEAR_LIST).status, wire::RESULT_BAD_PASSWORD);
  ASSERT_EQ(server.Request(wire::REQ_CHANGE_PASSWORD, PasswordBody(std::string(20, 'x'))).status, 0);
  server.password = std::string(20, 'x');
  EXPECT_NE(server.Request(wire::REQ_YEAR_LIST).status, wire::RESULT_BAD_PASSWORD);
}

// A new password whose file was put in place, but whose folder then failed its sync, holds
// in the running server and after a kill, and may be lost when the machine stops: it was
// answered as changed. Now it gets no answer, which the client takes for one lost and looks
// with the new password.
TEST_F(SystemRequests, ChangePasswordWhoseFileMayNotStayIsNotAnswered) {
  testing::FailTheNextSyncs(testing::SyncOf::kCredentialFolder, 1);
  const RawAnswer a = server.Request(wire::REQ_CHANGE_PASSWORD, PasswordBody("new"));
  EXPECT_EQ(testing::SyncFailuresToCome(testing::SyncOf::kCredentialFolder), 0);
  EXPECT_FALSE(a.ok) << a.status << " " << a.Message();
  server.password = "new";
  EXPECT_NE(server.Request(wire::REQ_YEAR_LIST).status, wire::RESULT_BAD_PASSWORD);
  server.RestartAfterAKill();
  EXPECT_NE(server.Request(wire::REQ_YEAR_LIST).status, wire::RESULT_BAD_PASSWORD);
}

TEST_F(SystemRequests, YearListAnswersTheYearsNewestFirst) {
  const RawAnswer none = server.Request(wire::REQ_YEAR_LIST);
  EXPECT_EQ(none.status, -9024101);
  EXPECT_EQ(none.Message(), "年度表记录数为空！");

  Exec("insert into Years(TheYear,IsCurrent) values('2023',0),('2025',1),('2024',0)");
  const RawAnswer a = server.Request(wire::REQ_YEAR_LIST);
  ASSERT_EQ(a.status, 3);
  ASSERT_EQ(a.body.size(), 3 * sizeof(wire::_YEAR_LIST_ROW));
  EXPECT_EQ(Rows(a, sizeof(wire::_YEAR_LIST_ROW), {0, 5}), (std::vector<std::string>{"2025|1", "2024|0", "2023|0"}));
}

// The months the books cover: from the establishing month in the establishing year, to the
// financial date's month in the current year.
TEST_F(SystemRequests, YearCheckAnswersTheMonthsTheBooksCover) {
  Exec("insert into Years(TheYear,IsCurrent) values('2023',0),('2024',1)");
  Exec("update SystemPara set OstrelDate='2024-04-10',CurrentAccDate='2024-07-02'");
  ASSERT_EQ(server.Login(), 1);  // the financial date moved: a new session
  auto months = [&](const std::string& year) {
    const RawAnswer a = server.Request(wire::REQ_YEAR_CHECK, PasswordBody(year));
    EXPECT_EQ(a.body.size(), static_cast<std::size_t>(std::max(a.status, 0)) * 12);
    return Rows(a, sizeof(wire::_YEAR_CHECK_ROW), {0});
  };
  EXPECT_EQ(months("2024"), (std::vector<std::string>{"4", "5", "6", "7"}));
  EXPECT_EQ(months("2023"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
  Exec("update SystemPara set OstrelDate='2023-09-01'");
  EXPECT_EQ(months("2023").front(), "9");
  EXPECT_EQ(months("2024").size(), 7u);

  const RawAnswer unknown = server.Request(wire::REQ_YEAR_CHECK, PasswordBody("2019"));
  EXPECT_EQ(unknown.status, -9024201);
  EXPECT_EQ(unknown.Message(), "非系统使用年度，请核实！");

  // Dates that contradict each other give no month rather than a negative count.
  Exec("update SystemPara set OstrelDate='2024-09-01'");
  const RawAnswer inconsistent = server.Request(wire::REQ_YEAR_CHECK, PasswordBody("2024"));
  EXPECT_EQ(inconsistent.status, 0);
  EXPECT_TRUE(inconsistent.body.empty());
}

TEST_F(SystemRequests, CommModeListAnswersTheModesInDisplayOrder) {
  std::vector<std::string> expected;
  {
    const auto lock = server.dba().LockDatabase();
    store::CRecordReader r;
    r.Open(server.dba().current(), "select * from CommModes order by OrderID");
    for (; !r.IsEOF(); r.MoveNext())
      expected.push_back(std::to_string(r.GetInt("CommModeId")) + "|" +
                         text::CutToGbkBytes(r.GetString("CommModeName"), 16));
  }
  ASSERT_FALSE(expected.empty());
  const RawAnswer a = server.Request(wire::REQ_COMM_MODE_LIST);
  ASSERT_EQ(a.status, static_cast<int>(expected.size()));
  EXPECT_EQ(Rows(a, sizeof(wire::_COMM_MODE_ROW), {0, 12}), expected);

  Exec("delete from CommModes");
  const RawAnswer empty = server.Request(wire::REQ_COMM_MODE_LIST);
  EXPECT_EQ(empty.status, 0);
  EXPECT_TRUE(empty.body.empty());
}

}  // namespace
}  // namespace velk
