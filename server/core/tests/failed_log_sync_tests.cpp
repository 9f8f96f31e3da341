// Saves whose commit failed at the sync of the write-ahead log. The commit's frames, commit
// mark included, were in the log already; only the index this process reads was not moved
// on. Every save was answered -2 "disk I/O error", and when nothing was written after it,
// the next start rebuilt the index from the file, found the commit, and the saves were
// there: their clients, told they were not stored, saved them again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/record_reader.h"
#include "server/core/admin_operations.h"
#include "server/core/data_access_error.h"
#include "server/core/schema.h"
#include "server/testing/failing_syncs.h"
#include "server/testing/test_server.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

constexpr int kSaveRequest = wire::REQ_BILL_VERIFY;  // on the writing list: the serial road
constexpr int kFirstYear = 1900;

// Saves the year its body names.
int SaveTheYear(server::RequestContext& ctx) {
  ctx.db.Exec("insert into Years(TheYear,IsCurrent) values(?,0)", ctx.body.Raw(0, 4));
  return 0;
}

void AddSaveHandler(server::HandlerTable& t) { t.Add(kSaveRequest, SaveTheYear); }

enum class Stop {
  kClean,   // as at SIGTERM: the connections closed
  kKilled,  // as at kill -9: the files as they were, the log's index to be rebuilt from the log
};

struct Case {
  const char* name;
  int clients;
  int failingSyncs;  // 1: the save's commit; 2: the commit after it as well
  Stop stop;
  bool answered;  // what the server says: not stored (-2), or nothing, the outcome not known
};

std::string PrintCase(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

class FailedLogSyncServer : public ::testing::Test {
 protected:
  // In place before the server opens its connections, which keep the file system they found.
  const bool failingSyncsInPlace = (FailTheNextSyncs(SyncOf::kLog, 0), true);
  TestServer server{{}, AddSaveHandler};

  // Each client sends its save once the one before waits for the lock that the test holds,
  // so that all of them are served together, in one commit.
  std::vector<RawAnswer> SaveAtOnce(int clients) {
    std::vector<Sent> saves;
    for (int i = 0; i < clients; ++i) {
      const std::string year = std::to_string(kFirstYear + i);
      saves.push_back({kSaveRequest, {year.begin(), year.end()}});
    }
    return SendAtOnce(saves);
  }

  struct Sent {
    int requestNo;
    std::vector<char> body;
    char clientKind = '5';
  };
  std::vector<RawAnswer> SendAtOnce(const std::vector<Sent>& requests) {
    std::vector<RawAnswer> answers(requests.size());
    std::vector<std::thread> sending;
    {
      const auto lock = server.dba().LockDatabase();
      for (std::size_t i = 0; i < requests.size(); ++i) {
        sending.emplace_back(
            [&, i] { answers[i] = server.Request(requests[i].requestNo, requests[i].body, requests[i].clientKind); });
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (server.dba().SerialRequestsWaiting() < i + 1 && std::chrono::steady_clock::now() < giveUp)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    for (std::thread& t : sending) t.join();
    return answers;
  }

  void StopAndStart(Stop stop) {
    if (stop == Stop::kKilled)
      server.RestartAfterAKill();
    else
      server.Restart();
  }

  std::vector<int> SavedYears() {
    const auto lock = server.dba().LockDatabase();
    store::CRecordReader r;
    r.Open(server.dba().current(), "select TheYear from Years where TheYear like '19%'");
    std::vector<int> years;
    for (; !r.IsEOF(); r.MoveNext()) years.push_back(std::stoi(r.GetString("TheYear")));
    return years;
  }

  bool SaidAloud() {
    const std::vector<std::string> lines = server.MonitorLines();
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("may yet be found by the next start") != std::string::npos;
    });
  }
};

class FailedLogSync : public FailedLogSyncServer, public ::testing::WithParamInterface<Case> {};

// A client told "not stored" saves again: the save must not be there after any start. When
// that cannot be made sure, the server tells nothing, and the client looks first.
TEST_P(FailedLogSync, ASaveAnsweredAsNotStoredIsNotThereAfterTheNextStart) {
  const Case& c = GetParam();
  FailTheNextSyncs(SyncOf::kLog, c.failingSyncs);
  const std::vector<RawAnswer> answers = SaveAtOnce(c.clients);
  ASSERT_EQ(SyncFailuresToCome(SyncOf::kLog), 0) << "the saves' commit did not meet the failing sync";
  EXPECT_EQ(SaidAloud(), !c.answered);
  StopAndStart(c.stop);
  const std::vector<int> saved = SavedYears();
  for (int i = 0; i < c.clients; ++i) {
    SCOPED_TRACE(i);
    const RawAnswer& a = answers[static_cast<std::size_t>(i)];
    const bool there = std::find(saved.begin(), saved.end(), kFirstYear + i) != saved.end();
    EXPECT_EQ(a.ok, c.answered);
    if (!a.ok) continue;  // not known: there or not, the client looks before saving again
    EXPECT_EQ(a.status, wire::RESULT_DATA_ACCESS_ERROR) << a.Message();
    // In words first: the database's alone ("disk I/O error") said nothing of what became of it.
    EXPECT_TRUE(a.Message().starts_with(server::MSG_DISK_FAILED_REQUEST)) << a.Message();
    EXPECT_FALSE(there) << "answered as not stored, and there after the start";
  }
}

INSTANTIATE_TEST_SUITE_P(OneSaveOrEight, FailedLogSync,
                         ::testing::Values(Case{"OneSaveStoppedCleanly", 1, 1, Stop::kClean, true},
                                           Case{"OneSaveKilled", 1, 1, Stop::kKilled, true},
                                           Case{"EightSavesStoppedCleanly", 8, 1, Stop::kClean, true},
                                           Case{"EightSavesKilled", 8, 1, Stop::kKilled, true},
                                           Case{"EightSavesKilledWhenTheNextSyncFailsToo", 8, 2, Stop::kKilled, false},
                                           Case{"OneSaveStoppedCleanlyWhenTheNextSyncFailsToo", 1, 2, Stop::kClean,
                                                false}),
                         PrintCase);

// Requests whose clients do not look for what became of one left unanswered met a commit in
// doubt: a query whose clock step stored a new second, served under the lock once its own
// store of the second had failed (a closed year's on a road apart, where its steps commit
// alone), and a login served in one commit with saves. Their connections were closed without
// an answer as the saves' were, their clients told only that the connection closed: reads of
// a disk that failed its syncs (and, before a commit whose write the disk refused for room
// was known not to be in the log, of a full one) went so.
struct NotLookingCase {
  const char* name;
  int requestNo;
  char clientKind;
  const char* dataSet;  // "": the current year; a year: the closed one the saves store
  int saves;            // queued with it, in one commit; none: sent alone, in a new second
  // Those of every commit it meets, and of the commit after each: alone, its store of the
  // second, then the group's commit (on a road apart, one of its savepoint rolled back),
  // then its steps' own.
  int failingSyncs;
};

std::string PrintNotLookingCase(const ::testing::TestParamInfo<NotLookingCase>& info) { return info.param.name; }

class NotLookingInDoubt : public FailedLogSyncServer, public ::testing::WithParamInterface<NotLookingCase> {
 protected:
  // The closed year the first save stores, with an archive of its own to read.
  void MakeTheArchive() {
    const auto lock = server.dba().LockDatabase();
    store::Database& db = server.dba().current();
    const std::string year = std::to_string(kFirstYear);
    db.Attach(server.dba().ArchivePath(year), "y" + year, server.dba().settings().dbPassword);
    server::CreateSchema(db, "y" + year, server::SeedRows::kNone);
    db.Detach("y" + year);
  }

  RawAnswer SendAlone(const NotLookingCase& c) {
    wire::RequestHeaderFields f = server.Header(c.requestNo, c.clientKind);
    f.dataSet = c.dataSet;
    return RawRequest(server.requestPort(), f);
  }
};

TEST_P(NotLookingInDoubt, IsAnsweredInWordsNotClosed) {
  const NotLookingCase& c = GetParam();
  if (c.saves == 0) {
    ASSERT_EQ(SaveAtOnce(1)[0].status, 0);  // a year for the list, and the second it stored
    MakeTheArchive();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  }
  std::vector<Sent> sent;
  for (int i = 0; i < c.saves; ++i) {
    const std::string year = std::to_string(kFirstYear + i);
    sent.push_back({kSaveRequest, {year.begin(), year.end()}});
  }
  sent.push_back({c.requestNo, {}, c.clientKind});
  FailTheNextSyncs(SyncOf::kLog, c.failingSyncs);
  const std::vector<RawAnswer> answers = c.saves == 0 ? std::vector<RawAnswer>{SendAlone(c)} : SendAtOnce(sent);
  ASSERT_EQ(SyncFailuresToCome(SyncOf::kLog), 0) << "the commits did not meet the failing syncs";
  EXPECT_TRUE(SaidAloud());
  for (int i = 0; i < c.saves; ++i) EXPECT_FALSE(answers[static_cast<std::size_t>(i)].ok) << "save " << i;
  const RawAnswer& a = answers.back();
  ASSERT_TRUE(a.ok) << "closed without an answer";
  EXPECT_EQ(a.status, wire::RESULT_DATA_ACCESS_ERROR) << a.Message();
  EXPECT_TRUE(a.Message().starts_with(server::MSG_DISK_FAILED_REQUEST)) << a.Message();
}

INSTANTIATE_TEST_SUITE_P(
    AQueryOrALogin, NotLookingInDoubt,
    ::testing::Values(NotLookingCase{"AQueryStoringANewSecond", wire::REQ_YEAR_LIST, '5', "", 0, 4},
                      NotLookingCase{"AClosedYearsQueryStoringANewSecond", wire::REQ_YEAR_LIST, '5', "1900", 0, 6},
                      NotLookingCase{"ALoginBesideEightSaves", wire::REQ_LOGIN, '4', "", 8, 2}),
    PrintNotLookingCase);

// The server window's administration writes, in a server that keeps running after the
// failure. A commit whose frames may be found by the next start was said as a plain data
// access error, and a crash before the next commit brought back an employee or an
// administrator that the dialog had said was not added.
struct AdminCase {
  const char* name;
  int (*write)(server::AdminOperations& ops, std::string& message);
  bool (*there)(server::AdminOperations& ops);  // what the write adds
  int failingSyncs;
  bool inDoubt;  // what the window can truly be told: not added, or that it may be
};

std::string PrintAdminCase(const ::testing::TestParamInfo<AdminCase>& info) { return info.param.name; }
void PrintTo(const AdminCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kClerk = "周八";
constexpr const char* kNewEmployee = "吴九";

bool Listed(const std::vector<server::_MEMBERNAME_REC>& list, const char* name) {
  return std::any_of(list.begin(), list.end(), [&](const server::_MEMBERNAME_REC& m) { return m.MemberName == name; });
}

int AddTheEmployee(server::AdminOperations& ops, std::string& message) {
  return ops.AddEmployee(kNewEmployee, server::ADMIN_SEX_MALE, message);
}
bool EmployeeThere(server::AdminOperations& ops) {
  std::vector<server::_MEMBERNAME_REC> members;
  std::string message;
  ops.GetMemberList(members, message);
  return Listed(members, kNewEmployee);
}
int MakeTheClerkAdministrator(server::AdminOperations& ops, std::string& message) {
  std::vector<server::_MEMBERNAME_REC> members;
  ops.GetMemberList(members, message);
  const auto clerk = std::find_if(members.begin(), members.end(),
                                  [](const server::_MEMBERNAME_REC& m) { return m.MemberName == kClerk; });
  return clerk == members.end() ? 0 : ops.AddAdministrator(clerk->MemberId, kClerk, message);
}
bool ClerkAdministrator(server::AdminOperations& ops) {
  std::vector<server::_MEMBERNAME_REC> admins;
  std::string message;
  ops.GetAdminList(admins, message);
  return Listed(admins, kClerk);
}

class FailedAdminLogSync : public ::testing::TestWithParam<AdminCase> {
 protected:
  const bool failingSyncsInPlace = (FailTheNextSyncs(SyncOf::kLog, 0), true);
  TestServer server;
  server::AdminOperations Ops() { return server::AdminOperations(server.dba()); }
};

TEST_P(FailedAdminLogSync, TheWindowIsToldNotAddedOnlyWhenNoStartCanFindIt) {
  const AdminCase& c = GetParam();
  std::string message;
  server::AdminOperations ops = Ops();
  ASSERT_EQ(ops.AddEmployee(kClerk, server::ADMIN_SEX_FEMALE, message), 0) << message;
  FailTheNextSyncs(SyncOf::kLog, c.failingSyncs);
  const int status = c.write(ops, message);
  ASSERT_EQ(SyncFailuresToCome(SyncOf::kLog), 0) << "the write's commit did not meet the failing sync";
  EXPECT_EQ(status, wire::RESULT_DATA_ACCESS_ERROR) << message;
  const bool saidInDoubt = message.find(server::kChangeMayBeStoredText) != std::string::npos;
  EXPECT_EQ(saidInDoubt, c.inDoubt) << message;
  server.RestartAfterAKill();
  server::AdminOperations after = Ops();
  if (!saidInDoubt) {
    EXPECT_FALSE(c.there(after)) << "told it failed, and there after a kill and a start";
  }
}

INSTANTIATE_TEST_SUITE_P(
    AnEmployeeOrAnAdministrator, FailedAdminLogSync,
    ::testing::Values(AdminCase{"AnEmployee", AddTheEmployee, EmployeeThere, 1, false},
                      AdminCase{"AnEmployeeWhenTheNextSyncFailsToo", AddTheEmployee, EmployeeThere, 2, true},
                      AdminCase{"AnAdministrator", MakeTheClerkAdministrator, ClerkAdministrator, 1, false},
                      AdminCase{"AnAdministratorWhenTheNextSyncFailsToo", MakeTheClerkAdministrator, ClerkAdministrator,
                                2, true}),
    PrintAdminCase);

}  // namespace
}  // namespace velk::testing
