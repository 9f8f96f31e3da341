// The session checks over TCP against the real core: the login answer, the password,
// permission, timestamp and clock steps in the dispatcher's order, on pinned dates.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "platform/clock/test_time.h"
#include "platform/text/field.h"
#include "server/core/admin_operations.h"
#include "server/core/tests/data_folder_fixture.h"
#include "server/core/timestamp.h"
#include "server/testing/test_server.h"
#include "wire/notices.h"
#include "wire/requests.h"
#include "wire/status.h"
#include "wire/system_records.h"

namespace velk {
namespace {

using testing::RawAnswer;
using testing::TestServer;
using wire::_LOGIN_ANSWER;

using clock::At;

std::string Field(const std::vector<char>& body, std::size_t offset, std::size_t width) {
  return text::FieldReader(body).Raw(offset, width);
}

// The login answer field by field, on the opening-accounts client's login, with the
// notification port the server was given.
class LoginAnswer : public server::DataFolderTest {
 protected:
  void TearDown() override {
    clock::SetClockForTesting({});
    DataFolderTest::TearDown();
  }
};

TEST_F(LoginAnswer, HoldsTheDatesATimestampOfThemTheMemberAndTheNotifyPort) {
  clock::PinClock(At(2024, 1, 5, 10, 0, 0));
  Start();
  db().Exec("update SystemPara set CurrentAccDate='2024-01-03'");
  db().Exec(
      "insert into Members(MemberId,MemberName,Style,CreateTime) "
      "values(1003,'张三',32,'2024-01-01 00:00:00')");
  server::Reply reply;
  const char kind[4] = {'4', 0, 0, 0};
  ASSERT_EQ(dba->HandleLogin(db(), kind, "张三", reply), 1);
  const std::vector<char>& b = reply.body();
  ASSERT_EQ(b.size(), sizeof(_LOGIN_ANSWER));
  EXPECT_EQ(Field(b, offsetof(_LOGIN_ANSWER, SystemDate), 11), "2024-01-05");
  EXPECT_EQ(Field(b, offsetof(_LOGIN_ANSWER, AccDate), 11), "2024-01-03");
  const std::string stamp = Field(b, offsetof(_LOGIN_ANSWER, Timestamp), 17);
  EXPECT_EQ(stamp.size(), 16u);
  EXPECT_EQ(server::DecodeTimestamp(stamp), "2024010520240103");
  EXPECT_EQ(dba->CheckTimestamp(db(), stamp), 0);
  EXPECT_EQ(Field(b, offsetof(_LOGIN_ANSWER, MemberId), 12), "1003");
  EXPECT_EQ(Field(b, offsetof(_LOGIN_ANSWER, Style), 4), "32");
  EXPECT_EQ(std::string(b.begin() + 55, b.end()), std::string("6668 \0", 6));
}

class SessionChecks : public ::testing::Test {
 protected:
  void TearDown() override {
    server.reset();
    clock::SetClockForTesting({});
  }
  // A server whose database was made at the pinned time, signed in as "admin".
  TestServer& StartAt(const clock::DateTime& t) {
    clock::PinClock(t);
    server = std::make_unique<TestServer>();
    return *server;
  }
  RawAnswer List() { return server->Request(wire::REQ_COMM_MODE_LIST); }
  std::string Para(const std::string& column) {
    const auto lock = server->dba().LockDatabase();
    store::Statement s = server->dba().current().Prepare("select " + column + " from SystemPara");
    return s.Step() ? s.Text(0) : "";
  }
  void SetPara(const std::string& column, const std::string& value) {
    const auto lock = server->dba().LockDatabase();
    server->dba().current().Exec("update SystemPara set " + column + "=?", value);
  }
  std::unique_ptr<TestServer> server;
};

// Before the accounts are established only the opening-accounts client (and kinds that
// are none of the three business clients) may log in.
TEST_F(SessionChecks, BusinessClientsCannotLogInBeforeTheAccountsAreEstablished) {
  StartAt(At(2024, 3, 15, 10, 0, 0));
  for (char kind : {'2', '3', '5'}) {
    const RawAnswer a = server->Request(wire::REQ_LOGIN, {}, kind);
    EXPECT_EQ(a.status, -1) << kind;
    EXPECT_EQ(a.Message(), "系统还没有财务建帐，不能登录！") << kind;
  }
  EXPECT_EQ(server->Login('4'), 1);
  EXPECT_EQ(server->Login('9'), 1);
  server->MarkAccountsEstablished();
  EXPECT_EQ(server->Login('5'), 1);
  EXPECT_TRUE(server->Notices().empty());  // a login posts nothing
}

// Passwords compare byte for byte: a wrong case, an empty password or an unknown user all
// answer -4, the login included.
TEST_F(SessionChecks, AWrongOrWronglyCasedPasswordAnswersMinus4) {
  StartAt(At(2024, 3, 15, 10, 0, 0));
  ASSERT_GE(List().status, 0);
  for (const auto& [user, pw] :
       {std::pair<std::string, std::string>{"admin", "PW"}, {"admin", ""}, {"admin", "pw "}, {"nobody", "pw"}}) {
    server->userName = user;
    server->password = pw;
    for (int request : {wire::REQ_COMM_MODE_LIST, wire::REQ_LOGIN}) {
      const RawAnswer a = server->Request(request);
      EXPECT_EQ(a.status, wire::RESULT_BAD_PASSWORD) << user << "/" << pw << " " << request;
      EXPECT_EQ(a.Message(), "密码不正确！");
    }
  }
}

// A session ends when either date changes; forged, empty or other dates' timestamps never
// pass, and the refusal comes before the clock step stores anything.
TEST_F(SessionChecks, AStaleOrForgedTimestampAnswersMinus5BeforeTheClockStep) {
  StartAt(At(2024, 3, 15, 10, 0, 0));
  const std::string valid = server->timestamp;
  clock::PinClock(At(2024, 3, 15, 11, 0, 0));
  for (const std::string& stamp : {std::string(), std::string(16, 'z'), server::MakeTimestamp("20240314", "20240315"),
                                   server::MakeTimestamp("20240315", "20240314"), valid.substr(0, 15)}) {
    server->timestamp = stamp;
    const RawAnswer a = List();
    EXPECT_EQ(a.status, wire::RESULT_STALE_TIMESTAMP) << stamp;
    EXPECT_EQ(a.Message(), "时间戳已过期，请重新登录！");
  }
  EXPECT_EQ(Para("CurrentSystemTime"), "2024-03-15 10:00:00");
  server->timestamp = valid;
  EXPECT_GE(List().status, 0);
  EXPECT_EQ(Para("CurrentSystemTime"), "2024-03-15 11:00:00");

  SetPara("CurrentAccDate", "2024-03-16");  // the financial date moves on
  EXPECT_EQ(List().status, wire::RESULT_STALE_TIMESTAMP);
  ASSERT_EQ(server->Login(), 1);
  EXPECT_GE(List().status, 0);
}

// A clock that went back stops every request but the login until it passes the stored time
// again; the stored time never moves back. The same second passes.
TEST_F(SessionChecks, AClockThatWentBackAnswersMinus101AndStoresNothing) {
  StartAt(At(2024, 3, 15, 10, 0, 0));
  EXPECT_GE(List().status, 0);
  EXPECT_GE(List().status, 0);  // the same second again
  clock::PinClock(At(2024, 3, 15, 9, 59, 59));
  const RawAnswer back = List();
  EXPECT_EQ(back.status, wire::RESULT_CLOCK_BACK);
  EXPECT_EQ(back.Message(), "服务器时钟发生倒退，系统终止服务！");
  EXPECT_EQ(Para("CurrentSystemTime"), "2024-03-15 10:00:00");
  EXPECT_EQ(server->Login(), 1);
  clock::PinClock(At(2024, 3, 15, 10, 0, 1));
  EXPECT_GE(List().status, 0);
  EXPECT_EQ(Para("CurrentSystemTime"), "2024-03-15 10:00:01");
}

// A save was refused as a clock that went back when the clock stood still: its clock step
// read the clock, then a query of the next second met the held lock and owed that later
// second, and the step judged its own earlier reading against it. Here the query comes in
// between, on the clock's reading by the step under the lock.
TEST_F(SessionChecks, AQueryOwingALaterSecondWhileTheClockStepRunsIsNoClockThatWentBack) {
  StartAt(At(2024, 3, 15, 10, 0, 0));
  std::atomic<int> second{7};
  std::atomic<bool> queryBetween{true};
  RawAnswer between;
  const std::thread::id stepThread = std::this_thread::get_id();
  clock::SetClockForTesting([&] {
    const clock::DateTime reading = At(2024, 3, 15, 10, 0, second);
    if (std::this_thread::get_id() == stepThread && queryBetween.exchange(false)) {
      second = 8;
      between = std::async(std::launch::async, [&] { return List(); }).get();
    }
    return reading;
  });
  const auto lock = server->dba().LockDatabase();
  store::Database& db = server->dba().current();
  db.Begin();
  clock::DateTime now;
  std::string message;
  const int step = server->dba().CheckServerClock(db, now, message);
  db.Commit();
  ASSERT_FALSE(queryBetween) << "the step never read the clock";
  ASSERT_TRUE(between.ok);
  EXPECT_GE(between.status, 0) << between.Message();
  EXPECT_EQ(between.dateTime, "2024-03-15 10:00:08") << "answered at the owed second";
  EXPECT_EQ(step, 0) << message;
  EXPECT_EQ(clock::FormatDateTime(now), "2024-03-15 10:00:07");
}

// After midnight the first request still passes (the timestamp is checked before the clock
// step stores the new day), posts notice 998 and ends the old sessions.
TEST_F(SessionChecks, TheFirstRequestOfANewDayPostsTheSessionNoticeAndEndsOldSessions) {
  StartAt(At(2024, 3, 15, 23, 59, 59));
  EXPECT_GE(List().status, 0);
  EXPECT_TRUE(server->Notices().empty());
  clock::PinClock(At(2024, 3, 16, 0, 0, 1));
  EXPECT_GE(List().status, 0);
  EXPECT_EQ(server->Notices(), std::vector<int>{wire::NOTICE_SESSION});
  EXPECT_EQ(List().status, wire::RESULT_STALE_TIMESTAMP);
  ASSERT_EQ(server->Login(), 1);
  EXPECT_GE(List().status, 0);
  EXPECT_EQ(server->Notices(), std::vector<int>{wire::NOTICE_SESSION});
}

// A server stopped and started again on the same day of another month (or year) has a new
// date: its first request posts notice 998, so that the clients renew their sessions at
// once instead of learning of it by a -5 at their next request. Only the day of the month
// was compared, and those starts posted nothing.
TEST_F(SessionChecks, AServerStartedOnTheSameDayOfAnotherMonthPostsTheSessionNotice) {
  StartAt(At(2024, 3, 15, 10, 0, 0));
  for (const clock::DateTime& later : {At(2024, 4, 15, 10, 0, 0), At(2025, 4, 15, 9, 0, 0)}) {
    server->Stop();
    clock::PinClock(later);
    server->Restart();
    server->ClearNotices();
    const std::string stale = server->timestamp;
    EXPECT_GE(List().status, 0);  // the timestamp step runs before the clock step stores the day
    EXPECT_EQ(server->Notices(), std::vector<int>{wire::NOTICE_SESSION});
    EXPECT_EQ(Para("CurrentSystemTime"), clock::FormatDateTime(later));
    EXPECT_EQ(List().status, wire::RESULT_STALE_TIMESTAMP);
    ASSERT_EQ(server->Login(), 1);
    EXPECT_NE(server->timestamp, stale);
  }
}

// A member taken out of the administrators keeps a password that checks, but no right to
// any request; a member with a password who never was one has none either.
TEST_F(SessionChecks, OnlyAdministratorsAreGrantedRequests) {
  StartAt(At(2024, 3, 15, 10, 0, 0));
  server::AdminOperations admin(server->dba());
  std::string message;
  std::vector<server::_MEMBERNAME_REC> admins;
  admin.GetAdminList(admins, message);
  ASSERT_EQ(admins.size(), 1u);
  ASSERT_EQ(admin.RemoveAdministrator(admins[0].MemberId, "admin", message), 0);
  const RawAnswer a = List();
  EXPECT_EQ(a.status, wire::RESULT_NO_RIGHT);
  EXPECT_EQ(a.Message(), "无此功能权限！");
  EXPECT_EQ(server->Login(), 1);  // the login comes before the permission step
  ASSERT_EQ(admin.AddAdministrator(admins[0].MemberId, "admin", message), 0);
  EXPECT_GE(List().status, 0);

  ASSERT_EQ(admin.AddEmployee("李四", 2, message), 0);
  ASSERT_EQ(admin.SetAdminPassword("李四", "pw4", message), 0);
  server->userName = "李四";
  server->password = "pw4";
  ASSERT_EQ(server->Login(), 1);
  EXPECT_EQ(List().status, wire::RESULT_NO_RIGHT);
}

// The steps run in a fixed order (password, permission, timestamp, clock), each ending the
// road: a request that would fail several of them gets the first one's answer. Swapping two
// steps would tell a caller without rights whether its session is still good, or store a
// time for a session that is no longer valid.
TEST_F(SessionChecks, EachRefusalComesFromTheFirstStepThatFailsInTheDispatchersOrder) {
  StartAt(At(2024, 3, 15, 10, 0, 0));
  const std::string valid = server->timestamp;
  const std::string stale = server::MakeTimestamp("20240314", "20240315");
  server::AdminOperations admin(server->dba());
  std::string message;
  ASSERT_EQ(admin.AddEmployee("李四", 2, message), 0);
  ASSERT_EQ(admin.SetAdminPassword("李四", "pw4", message), 0);  // a password, but no right
  clock::PinClock(At(2024, 3, 15, 9, 0, 0));                     // and the clock went back

  struct Case {
    const char* user;
    const char* password;
    std::string stamp;
    int status;
  };
  const Case cases[] = {
      {"李四", "wrong", stale, wire::RESULT_BAD_PASSWORD},
      {"李四", "pw4", stale, wire::RESULT_NO_RIGHT},
      {"admin", "pw", stale, wire::RESULT_STALE_TIMESTAMP},
      {"admin", "pw", valid, wire::RESULT_CLOCK_BACK},
  };
  for (const Case& c : cases) {
    server->userName = c.user;
    server->password = c.password;
    server->timestamp = c.stamp;
    EXPECT_EQ(List().status, c.status) << c.user << "/" << c.password;
  }
  EXPECT_EQ(Para("CurrentSystemTime"), "2024-03-15 10:00:00");
}

}  // namespace
}  // namespace velk
