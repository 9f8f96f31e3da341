// The background month-end settlement (99999 with its 81001 polls) over the request
// protocol: the steps the polls report, the month-end and year-end it does, other requests
// served while nobody polls, failures reported as failures, a commit that met a failing sync
// reported as the books stand after a kill, the handle and credentials a poll must carry,
// and a settlement that never outlives the server.
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "server/core/snapshot_readers_test_hooks.h"
#include "server/services/background_settlement.h"
#include "server/services/tests/period_fixture.h"
#include "server/testing/failing_syncs.h"
#include "wire/notices.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

using namespace wire;

const std::vector<int> kAllSteps = {33, 66, 100};

struct Progress {
  int status;
  int percent = -1;
  std::string message = {};
};

// Reads a start answer's handle; "" when the answer is not one.
std::string HandleOf(const RawAnswer& a) {
  if (a.status != 1 || a.body.size() < sizeof(_SETTLE_START_ANSWER)) return "";
  return text::FieldReader(a.body).Text(offsetof(_SETTLE_START_ANSWER, Handle), sizeof(_SETTLE_START_ANSWER::Handle));
}

class SettlementTest : public PeriodTest {
 protected:
  explicit SettlementTest(TestServer::ExtraHandlers extra = {}) : PeriodTest(At(2024, 1, 2), std::move(extra)) {}
  // The standard books, the financial date on March 28 and the clock on April 2.
  void SetUp() override {
    EstablishStandardBooks("2024-01-02");
    SetDates("2024-03-28", At(2024, 4, 2));
  }

  RawAnswer Start(const std::string& user, const std::string& password) {
    using B = _SETTLE_START_BODY;
    Body b(sizeof(B));
    b.Text(VELK_FIELD(B, UserName), user).Text(VELK_FIELD(B, Password), password);
    return server().Request(REQ_SETTLE_START, b);
  }
  std::string StartOk() {
    const RawAnswer a = Start(server().userName, server().password);
    EXPECT_EQ(a.status, 1) << a.Message();
    return HandleOf(a);
  }
  // A poll signed with the given credentials (the session's by default).
  Progress Poll(const std::string& handle, const std::string* password = nullptr) {
    Body b(sizeof(_SETTLE_PROGRESS_BODY));
    b.Text(VELK_FIELD(_SETTLE_PROGRESS_BODY, Handle), handle);
    RequestHeaderFields f = server().Header(REQ_SETTLE_PROGRESS);
    if (password) f.password = *password;
    f.bodyLength = static_cast<long long>(b.bytes().size());
    const RawAnswer a = RawRequest(server().requestPort(), f, b);
    EXPECT_TRUE(a.ok);
    Progress p{a.status};
    if (a.status == 1) {
      const text::FieldReader r(a.body);
      p.percent = static_cast<int>(r.Int(0, sizeof(_SETTLE_PROGRESS_ANSWER::Progress)));
      p.message = r.Text(sizeof(_SETTLE_PROGRESS_ANSWER), a.body.size() - sizeof(_SETTLE_PROGRESS_ANSWER));
    } else if (a.status < 0) {
      p.message = a.Message();
    }
    return p;
  }
  // Polls until the settlement has ended; the percentages seen, in order.
  std::vector<int> PollToTheEnd(const std::string& handle, Progress* last = nullptr) {
    std::vector<int> seen;
    for (int i = 0; i < 20; ++i) {
      const Progress p = Poll(handle);
      if (last) *last = p;
      if (p.status != 1) {
        if (p.status < 0) return seen;
        continue;  // no step reached yet
      }
      seen.push_back(p.percent);
      if (p.percent == 100) return seen;
    }
    return seen;
  }
  long long Count(const std::string& sql) { return Number(sql); }
};

// Three polls read the three steps with their messages; the month of the financial date
// is settled (depreciation dated its last day), the date moves to the first of the next
// month, and notice 999 is out by the time the last step is read.
TEST_F(SettlementTest, PollsReadTheStepsOfAMonthEndThatSettlesTheMonth) {
  server().ClearNotices();
  const RawAnswer start = Start(server().userName, server().password);
  ASSERT_EQ(start.status, 1) << start.Message();
  const text::FieldReader r(start.body);
  EXPECT_EQ(r.Text(12, 4), "0");
  EXPECT_EQ(r.Text(16, start.body.size() - 16), server::MSG_SETTLEMENT_STARTED);
  const std::string handle = HandleOf(start);
  ASSERT_FALSE(handle.empty());

  std::vector<Progress> steps;
  while (steps.size() < 3) {
    const Progress p = Poll(handle);
    ASSERT_GE(p.status, 0) << p.message;
    if (p.status == 1) steps.push_back(p);
  }
  EXPECT_EQ(steps[0].percent, 33);
  EXPECT_EQ(steps[0].message, "分离数据完成！开始清理数据 ...");
  EXPECT_EQ(steps[1].percent, 66);
  EXPECT_EQ(steps[1].message, "清理数据完成！开始修改系统标志 ...");
  EXPECT_EQ(steps[2].percent, 100);
  EXPECT_EQ(steps[2].message, "月末结算已完成！系统进入下一个财务月度。");
  EXPECT_EQ(server().Notices(), std::vector<int>{NOTICE_SETTLED});
  // A later poll reads the last step again.
  EXPECT_EQ(Poll(handle).percent, 100);

  EXPECT_EQ(AccDate(), "2024-04-01");
  EXPECT_EQ(Count("select count(*) from Vouchers where Descript='固定资产自动折旧' and "
                  "AccDate='2024-03-31'"),
            2);
  EXPECT_EQ(Text("select SumofMoney||'/'||PreciPeriod from FixedAssets"), "3510.0/35");
  OnCurrent([](store::Database& db) { EXPECT_EQ(CheckBooks(db, "2024-01-02"), std::vector<std::string>{}); });
}

// The worker never waits for a poll: with nobody polling, other requests are served and
// the settlement finishes on its own.
TEST_F(SettlementTest, OtherRequestsAreServedWhileNobodyPolls) {
  const std::string handle = StartOk();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(server().Login(), 1);
  EXPECT_EQ(PollToTheEnd(handle), kAllSteps);
  EXPECT_EQ(AccDate(), "2024-04-01");
}

// A settlement that cannot finish says so: the poll answers a failure with the reason,
// nothing of the month-end stays, no notice goes out, and a new start is possible.
TEST_F(SettlementTest, ASettlementThatCannotFinishReportsFailure) {
  Sql("update SystemPara set LastAllocVchMonth='2024-03',LastAllocVchId=999999");
  server().ClearNotices();
  Progress last{0};
  PollToTheEnd(StartOk(), &last);
  EXPECT_EQ(last.status, RESULT_DATA_ACCESS_ERROR);
  EXPECT_EQ(last.message, "分配凭证号失败！");
  EXPECT_EQ(AccDate(), "2024-03-28");
  EXPECT_EQ(Count("select count(*) from Vouchers"), 0);
  EXPECT_EQ(Text("select SumofMoney||'/'||PreciPeriod from FixedAssets"), "3600.0/36");
  EXPECT_TRUE(server().Notices().empty());

  Sql("update SystemPara set LastAllocVchId=0");
  EXPECT_EQ(PollToTheEnd(StartOk()), kAllSteps);
  EXPECT_EQ(AccDate(), "2024-04-01");
}

// A poll reaches a settlement only with its handle and the credentials of the start body;
// anything else reads nothing and moves nothing.
TEST_F(SettlementTest, PollsNeedTheHandleAndTheStartersCredentials) {
  const RawAnswer started = Start(server().userName, "other");
  const std::string handle = HandleOf(started);
  ASSERT_FALSE(handle.empty()) << started.Message();
  EXPECT_EQ(Poll(handle).status, RESULT_BAD_PASSWORD);  // the session's password is not "other"
  const std::string other = "other";
  for (const std::string& wrong : {std::string("0"), std::string("abc"), handle + "1"})
    EXPECT_EQ(Poll(wrong, &other).status, -3) << wrong;
  Progress last{0};
  for (int i = 0; i < 20 && last.percent != 100; ++i) last = Poll(handle, &other);
  EXPECT_EQ(last.percent, 100);
  // Only the latest settlement keeps a handle.
  Sql("update SystemPara set CurrentAccDate='2024-02-28'");
  ASSERT_EQ(server().Login(), 1);
  const std::string next = StartOk();
  EXPECT_EQ(Poll(handle, &other).status, -3);
  PollToTheEnd(next);
}

// The months are compared with their years: a clock in the financial date's month is
// refused with its reason; one in the same month of a later year is a later month.
TEST_F(SettlementTest, TheMonthIsComparedWithItsYear) {
  Sql("update SystemPara set CurrentAccDate='2024-04-01'");
  ASSERT_EQ(server().Login(), 1);
  const RawAnswer refused = Start(server().userName, server().password);
  EXPECT_EQ(refused.status, HandlerFailure(REQ_SETTLE_START, 1));
  EXPECT_EQ(refused.Message(), server::MSG_NOTHING_TO_SETTLE);

  Sql("update SystemPara set CurrentAccDate='2023-04-20'");
  Sql("update Years set TheYear='2023'");
  ASSERT_EQ(server().Login(), 1);
  EXPECT_EQ(PollToTheEnd(StartOk()), kAllSteps);
  EXPECT_EQ(AccDate(), "2023-05-01");
}

// A December settlement closes the year as the next financial day does: the archive is
// written, Years turns, the balances are carried to January 1. Also on a server stopped and
// started on its data folder, which opens Current.db without create.
class DecemberSettlementTest : public SettlementTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DecemberSettlementTest, ClosesTheYear) {
  SetDates("2024-12-20", At(2025, 1, 3));
  if (GetParam()) server().Restart();
  EXPECT_EQ(PollToTheEnd(StartOk()), kAllSteps);
  EXPECT_EQ(AccDate(), "2025-01-01");
  EXPECT_TRUE(ArchiveExists("2024"));
  EXPECT_EQ(Text("select group_concat(TheYear||'/'||IsCurrent) from (select * from Years order by TheYear)"),
            "2024/0,2025/1");
  EXPECT_EQ(Count("select count(*) from FinancialSheet where CountDate<>'2025-01-01'"), 0);
  OnCurrent([](store::Database& db) { EXPECT_EQ(CheckClosingsSumToZero(db), std::vector<std::string>{}); });
}

INSTANTIATE_TEST_SUITE_P(, DecemberSettlementTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "OnARestartedServer" : "OnTheFirstStart";
});

// What the polls said of a settlement: done (100), not done (-2), or that it may be either.
enum class Told { kDone, kNotDone, kEither };

struct FailedSyncCase {
  const char* name;
  const char* from;     // the financial date
  const char* settled;  // the date a settlement moves it to
  clock::DateTime clockAt;
  SyncOf sync;
  int failures;
  Told told;  // what the server can truly say after those syncs failed
};

void PrintTo(const FailedSyncCase& c, std::ostream* os) { *os << c.name; }

constexpr int kEverySync = 1000;  // the disk refuses every one from the first on

// The settlement's commit met a failing sync. A year-end (December) commits over Current.db
// and the new archive, and the sync of the folder after its commit point can fail with the
// year closed: the polls said -2 "disk I/O error", and a client that started again settled
// January too. A month-end on the write-ahead log whose failed commit could not be shut out
// of the log was said failed in the same words, and found made by the next start; a second
// start was then refused without a word. The polls now say what the books hold after a kill
// and a start, or that the settlement may or may not be done (and so does standard error),
// and a start refused for a settled month says why.
class SettlementAfterAFailedSync : private FailingSyncsInPlace,
                                   public SettlementTest,
                                   public ::testing::WithParamInterface<FailedSyncCase> {
 protected:
  Told TellOf(const Progress& last) {
    if (last.status == 1 && last.percent == 100) return Told::kDone;
    EXPECT_EQ(last.status, RESULT_DATA_ACCESS_ERROR);
    return last.message.find(server::MSG_SETTLEMENT_MAY_BE_DONE) == std::string::npos ? Told::kNotDone : Told::kEither;
  }
  bool SaidAloud() {
    for (const std::string& line : server().MonitorLines())
      if (line.find("may or may not be done") != std::string::npos) return true;
    return false;
  }
};

TEST_P(SettlementAfterAFailedSync, IsReportedAsTheBooksHoldItAfterAKill) {
  const FailedSyncCase& c = GetParam();
  SetDates(c.from, c.clockAt);
  FailTheNextSyncs(c.sync, c.failures);
  Progress last{0};
  PollToTheEnd(StartOk(), &last);
  const int unmet = SyncFailuresToCome(c.sync);
  FailTheNextSyncs(c.sync, 0);
  // Each failure given is met, or some when the disk refuses every sync from then on.
  ASSERT_TRUE(c.failures == kEverySync ? unmet < c.failures : unmet == 0)
      << "the settlement's commit did not meet the failing syncs";
  const Told told = TellOf(last);
  EXPECT_EQ(told, c.told) << last.status << " " << last.message;
  EXPECT_EQ(SaidAloud(), told == Told::kEither);

  server().RestartAfterAKill();
  ASSERT_EQ(server().Login(), 1);
  const std::string date = AccDate();
  EXPECT_TRUE(date == c.from || date == c.settled) << date;
  if (told != Told::kEither) {
    EXPECT_EQ(date, told == Told::kDone ? c.settled : c.from) << last.message;
  }
  if (date == c.from) {
    EXPECT_EQ(PollToTheEnd(StartOk()), kAllSteps);
    EXPECT_EQ(AccDate(), c.settled);
  } else {
    const RawAnswer again = Start(server().userName, server().password);
    EXPECT_EQ(again.status, HandlerFailure(REQ_SETTLE_START, 1));
    EXPECT_EQ(again.Message(), server::MSG_NOTHING_TO_SETTLE);
  }
}

INSTANTIATE_TEST_SUITE_P(
    , SettlementAfterAFailedSync,
    ::testing::Values(FailedSyncCase{"AYearEndWhoseFolderSyncFailsAfterItsCommitPoint", "2024-12-20", "2025-01-01",
                                     At(2025, 1, 3), SyncOf::kFolderAfterDelete, 1, Told::kDone},
                      FailedSyncCase{"AYearEndWhoseMasterJournalSyncFails", "2024-12-20", "2025-01-01", At(2025, 1, 3),
                                     SyncOf::kMasterJournal, 1, Told::kNotDone},
                      FailedSyncCase{"AYearEndWhoseEveryJournalSyncFails", "2024-12-20", "2025-01-01", At(2025, 1, 3),
                                     SyncOf::kJournal, kEverySync, Told::kNotDone},
                      FailedSyncCase{"AMonthEndWhoseLogSyncFails", "2024-03-28", "2024-04-01", At(2024, 4, 2),
                                     SyncOf::kLog, 1, Told::kNotDone},
                      FailedSyncCase{"AMonthEndWhoseLogSyncFailsAndThenTheOneShuttingItOut", "2024-03-28", "2024-04-01",
                                     At(2024, 4, 2), SyncOf::kLog, 2, Told::kEither}),
    [](const ::testing::TestParamInfo<FailedSyncCase>& info) { return std::string(info.param.name); });

// A query of the test's own that holds its read connection until released.
constexpr int kHeldQuery = 70025;
struct HeldQuery {
  std::atomic<bool> inside{false};
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> let{false};
  void Release() {
    if (!let.exchange(true)) release.set_value();
  }
}* g_held = nullptr;

int HoldTheReader(server::RequestContext&) {
  g_held->inside = true;
  g_held->released.wait();
  return 1;
}

std::atomic<bool> g_shutWaits{false};

bool Eventually(const std::function<bool()>& condition) {
  for (int i = 0; i < 1000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class SettlementBesideAQuery : public SettlementTest, public ::testing::WithParamInterface<int> {
 protected:
  SettlementBesideAQuery() : SettlementTest([](server::HandlerTable& t) { t.Add(kHeldQuery, HoldTheReader); }) {
    g_held = &held_;
    g_shutWaits = false;
    server::detail::SetShutWaitsHook([] { g_shutWaits = true; });
  }
  ~SettlementBesideAQuery() override {
    server::detail::SetShutWaitsHook(nullptr);
    g_held = nullptr;
  }
  HeldQuery held_;
};

// A December settlement must shut the read connections to commit over Current.db and the new
// archive: one that found a query on a reader answered "未知系统错误，请联系软件开发商！", the
// year left open. It waits for the query, without the writers' lock, and closes the year;
// with no read connection opened at the start and with some opened ahead (the parameter).
TEST_P(SettlementBesideAQuery, ADecemberSettlementWaitsForAQueryOnAReaderAndClosesTheYear) {
  if (GetParam() > 0) {
    server().SetReadersAtStart(GetParam());
    server().Restart();
  }
  SetDates("2024-12-20", At(2025, 1, 3));
  std::future<RawAnswer> query = std::async(std::launch::async, [&] { return server().Request(kHeldQuery); });
  // Released on every way out, so that the query's end is never waited for in vain.
  const struct ReleasedAtTheEnd {
    HeldQuery& held;
    ~ReleasedAtTheEnd() { held.Release(); }
  } releasedAtTheEnd{held_};
  ASSERT_TRUE(Eventually([&] { return held_.inside.load(); }));
  const std::string handle = StartOk();
  const bool waited = Eventually([] { return g_shutWaits.load(); });
  // A save is answered meanwhile (queries wait for the readers to open again).
  const RawAnswer saved = SaveVoucher({WireLine(ACTION_DEBIT, LEDGER_CASH, kCash, 10),
                                       WireLine(ACTION_CREDIT, LEDGER_REVENUE, SUBACC_GOODS_SALES, 10)});
  held_.Release();
  EXPECT_EQ(saved.status, 0) << "the save waited for the settlement, which held the writers' lock while it waited";
  EXPECT_TRUE(waited) << "the settlement did not wait for the query";
  Progress last{0};
  EXPECT_EQ(PollToTheEnd(handle, &last), kAllSteps) << last.message;
  EXPECT_EQ(query.get().status, 1);
  EXPECT_EQ(AccDate(), "2025-01-01");
  EXPECT_TRUE(ArchiveExists("2024"));
}

INSTANTIATE_TEST_SUITE_P(, SettlementBesideAQuery, ::testing::Values(0, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "WithReadersAtStart" + std::to_string(info.param);
                         });

// The poll is answered while a request holds the database lock.
TEST_F(SettlementTest, APollIsAnsweredWhileTheDatabaseIsBusy) {
  const auto busy = server().dba().LockDatabase();
  EXPECT_EQ(Poll("12345").status, -3);
}

// Stopping the server right after a start joins the worker before the database closes: the
// books are either settled or untouched, and the server starts again on them.
TEST_F(SettlementTest, StoppingTheServerNeverRacesTheWorker) {
  StartOk();
  server().Restart();
  const std::string date = AccDate();
  EXPECT_TRUE(date == "2024-03-28" || date == "2024-04-01") << date;
  EXPECT_EQ(server().Login(), 1);
  EXPECT_EQ(server().Request(REQ_YEAR_LIST).status, 1);
}

// One poll of a settlement started with an empty user name and password (as the polls then
// carry); percent is the step it reports, when it reports one. False on a failure answer.
bool PollStarter(TestServer& server, const std::string& handle, int& percent) {
  Body poll(sizeof(_SETTLE_PROGRESS_BODY));
  poll.Text(VELK_FIELD(_SETTLE_PROGRESS_BODY, Handle), handle);
  RequestHeaderFields f = server.Header(REQ_SETTLE_PROGRESS);
  f.userName = "";
  f.password = "";
  f.bodyLength = static_cast<long long>(poll.bytes().size());
  const RawAnswer p = RawRequest(server.requestPort(), f, poll);
  EXPECT_GE(p.status, 0) << p.Message();
  if (p.status == 1) percent = static_cast<int>(text::FieldReader(p.body).Int(0, 4));
  return p.status >= 0;
}

// A second start while one runs is refused. The stub starts twice within one request, so
// the first worker is still waiting for the database lock when the second start comes.
std::string g_firstHandle;
int StartTwice(server::RequestContext& ctx) {
  const int first = server::HandleSettleStart(ctx);
  g_firstHandle = first == 1 ? std::string(ctx.reply.body().data(), 12).c_str() : "";
  ctx.reply.Clear();
  return server::HandleSettleStart(ctx);
}
constexpr int kStartTwice = 99990;

TEST(SettlementStart, ASecondStartWhileOneRunsIsRefused) {
  clock::PinClock(At(2024, 4, 2));
  TestServer server({}, [](server::HandlerTable& t) { t.Add(kStartTwice, StartTwice); });
  Exec(server, "update SystemPara set CurrentAccDate='2024-03-28'");
  ASSERT_EQ(server.Login(), 1);
  const RawAnswer a = server.Request(kStartTwice, std::vector<char>(72, 0));
  EXPECT_EQ(a.status, HandlerFailure(REQ_SETTLE_START, 2));
  EXPECT_EQ(a.Message(), server::MSG_SETTLEMENT_RUNNING);
  ASSERT_FALSE(g_firstHandle.empty());
  // The first one goes on and finishes.
  int percent = 0;
  for (int i = 0; i < 20 && percent != 100; ++i) ASSERT_TRUE(PollStarter(server, g_firstHandle, percent));
  EXPECT_EQ(percent, 100);
  EXPECT_EQ(Scalar(server, "select count(*) from SystemPara where CurrentAccDate='2024-04-01'"), 1);
  clock::SetClockForTesting({});
}

// A stop during a settlement used to wait for the whole run, however long: under a
// service manager that ends in SIGKILL. A settlement still at work when the stop's grace
// ends is rolled back (the whole month-end is one transaction) and the stop completes.
// Here the settlement's last write can never finish on its own: a trigger on the financial
// date runs a cross join of 10^12 rows.
TEST(SettlementStop, ASettlementStillRunningWhenTheGraceEndsIsRolledBackAndTheStopCompletes) {
  clock::PinClock(At(2024, 4, 2));
  server::ServerSettings settings;
  settings.stopGraceMs = 200;
  TestServer server(settings);
  Exec(server, "update SystemPara set CurrentAccDate='2024-03-28'");
  Exec(server, "create table Endless(a integer)");
  Exec(server,
       "insert into Endless(a) with recursive c(x) as "
       "(select 1 union all select x+1 from c where x<1000) select x from c");
  Exec(server,
       "create trigger EndlessDate after update of CurrentAccDate on SystemPara begin "
       "select count(*) from Endless a, Endless b, Endless c, Endless d; end");
  ASSERT_EQ(server.Login(), 1);
  const RawAnswer started = server.Request(REQ_SETTLE_START, std::vector<char>(sizeof(_SETTLE_START_BODY), 0));
  ASSERT_EQ(started.status, 1) << started.Message();
  const std::string handle = HandleOf(started);
  // Both steps reached: the worker is in its transaction, at the write of the date.
  int percent = 0;
  while (percent < 66) ASSERT_TRUE(PollStarter(server, handle, percent));

  std::future<void> stopped = std::async(std::launch::async, [&] { server.Stop(); });
  const bool completed = stopped.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  EXPECT_TRUE(completed) << "the stop waited for the settlement";
  if (!completed) {  // let the test end at all
    sqlite3_interrupt(server.dba().current().handle());
    stopped.wait();
  }
  server.Restart();
  EXPECT_EQ(Scalar(server, "select count(*) from SystemPara where CurrentAccDate='2024-03-28'"), 1);
  Exec(server, "drop trigger EndlessDate");
  EXPECT_EQ(server.Login(), 1);
  clock::SetClockForTesting({});
}

}  // namespace
}  // namespace velk::testing
