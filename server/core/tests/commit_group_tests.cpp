// The serial road's queue: requests that waited for the database lock together are served
// in one transaction with one commit, in the order they came, each one's failure undoing its
// own work only, and one that needs a road of its own served on it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/record_reader.h"
#include "server/core/schema.h"
#include "server/core/tests/attached_count.h"
#include "server/core/tests/failing_allocation.h"
#include "server/testing/test_server.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

constexpr int kWriteRequest = wire::REQ_BILL_VERIFY;                 // writes the next year of the 1900s
constexpr int kDbErrorRequest = wire::REQ_BILL_DELETE;               // writes 1999, then a database error
constexpr int kThrowRequest = wire::REQ_MEMBER_CREATE;               // writes 1999, then an exception
constexpr int kRefusedRequest = wire::REQ_BILL_MAKE;                 // writes 1999, then refuses
constexpr int kOwnRoadRequest = wire::REQ_VOUCHER_SAVE;              // names a closed year: attached
constexpr int kEndsTheTransactionRequest = wire::REQ_MEMBER_RENAME;  // rolls back the whole transaction
constexpr int kNoMemoryRequest = wire::REQ_MEMBER_MOVE;              // writes 1999, fails with no memory left
constexpr int kNoMemoryApartRequest = wire::REQ_MEMBER_DELETE;       // the same on a road of its own

std::atomic<int> g_nextYear{1900};

int WriteNextYear(server::RequestContext& ctx) {
  ctx.db.Exec("insert into Years(TheYear,IsCurrent) values(?,0)", std::to_string(g_nextYear++));
  return 0;
}

void WriteMarkerYear(server::RequestContext& ctx) {
  ctx.db.Exec("insert into Years(TheYear,IsCurrent) values('1999',0)");
}

int FailWithDbError(server::RequestContext& ctx) {
  WriteMarkerYear(ctx);
  ctx.db.Exec("select * from NoSuchTable");
  return 0;
}

int FailWithException(server::RequestContext& ctx) {
  WriteMarkerYear(ctx);
  throw std::runtime_error("boom");
}

int Refuse(server::RequestContext& ctx) {
  WriteMarkerYear(ctx);
  ctx.reply.SetReplyMessage("单据保存失败");
  return wire::HandlerFailure(kRefusedRequest, 1);
}

// As SQLite does on some errors (a full disk, an interrupt): the whole transaction is gone.
int EndTheTransaction(server::RequestContext& ctx) {
  ctx.db.Exec("rollback");
  return 0;
}

// A failure whose answer cannot even be written: memory runs out as the text is made.
int FailWithNoMemoryLeft(server::RequestContext& ctx) {
  WriteMarkerYear(ctx);
  const std::runtime_error failure("boom");
  FailTheNextAllocationOfThisThread();
  throw failure;
}

// Work that stays done whatever becomes of the transaction, as a settlement's thread or a
// password in the credential store's file.
std::atomic<int> g_doneBeyondTheTransaction{0};

int DoBeyondTheTransaction(server::RequestContext&) {
  ++g_doneBeyondTheTransaction;
  return 1;
}

std::vector<std::string> ClosedYearPlan(const text::FieldReader&) { return {"2023"}; }

// A preparation, which takes the request out of the group.
void PrepareNothing(server::CDBAccess&, store::Database&, const text::FieldReader&, server::PreparedFiles&) {}

void AddGroupHandlers(server::HandlerTable& t) {
  t.Add(kWriteRequest, WriteNextYear);
  t.Add(kDbErrorRequest, FailWithDbError);
  t.Add(kThrowRequest, FailWithException);
  t.Add(kRefusedRequest, Refuse);
  t.Add(kOwnRoadRequest, CountAttached, ClosedYearPlan);
  t.Add(kEndsTheTransactionRequest, EndTheTransaction);
  t.Add(kNoMemoryRequest, FailWithNoMemoryLeft);
  t.Add(kNoMemoryApartRequest, FailWithNoMemoryLeft, PrepareNothing);
  t.Add(wire::REQ_SETTLE_START, DoBeyondTheTransaction);
  t.Add(wire::REQ_CHANGE_PASSWORD, DoBeyondTheTransaction);
}

int CountCommit(void* commits) {
  ++*static_cast<std::atomic<int>*>(commits);
  return 0;
}

class CommitGroup : public ::testing::Test {
 protected:
  TestServer server{{}, AddGroupHandlers};
  std::atomic<int> commits{0};

  void SetUp() override {
    g_nextYear = 1900;
    g_doneBeyondTheTransaction = 0;
  }

  // Sends the requests one after another, each once the one before waits for the lock that
  // the test holds, then lets them all in and returns their answers in the same order; the
  // commits of the writer's connection meanwhile are counted.
  std::vector<RawAnswer> QueuedBehindTheLock(const std::vector<int>& requests) {
    std::vector<RawAnswer> answers(requests.size());
    std::vector<std::thread> clients;
    {
      auto lock = server.dba().LockDatabase();
      sqlite3_commit_hook(server.dba().current().handle(), CountCommit, &commits);
      for (std::size_t i = 0; i < requests.size(); ++i) {
        clients.emplace_back([&, i] { answers[i] = server.Request(requests[i]); });
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (server.dba().SerialRequestsWaiting() < i + 1 && std::chrono::steady_clock::now() < giveUp)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    for (std::thread& t : clients) t.join();
    const auto lock = server.dba().LockDatabase();
    sqlite3_commit_hook(server.dba().current().handle(), nullptr, nullptr);
    return answers;
  }

  std::vector<std::string> YearsOfThe1900s() {
    const auto lock = server.dba().LockDatabase();
    store::CRecordReader r;
    r.Open(server.dba().current(), "select TheYear from Years where TheYear like '19%' order by rowid");
    std::vector<std::string> years;
    for (; !r.IsEOF(); r.MoveNext()) years.push_back(r.GetString("TheYear"));
    return years;
  }
};

// Saves that queued behind a long hold of the lock waited for the disk one commit each: at
// 64 clients the queue was 50 deep and each waited for every sync before it.
TEST_F(CommitGroup, WritesThatQueuedBehindTheLockAreCommittedOnceInTheOrderTheyCame) {
  const std::vector<RawAnswer> answers = QueuedBehindTheLock(std::vector<int>(6, kWriteRequest));
  for (const RawAnswer& a : answers) {
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.status, 0) << a.Message();
  }
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(YearsOfThe1900s(), (std::vector<std::string>{"1900", "1901", "1902", "1903", "1904", "1905"}));
}

// A member's failure of any kind must undo its own work and nothing of the others', and
// answer as it would alone; the others' work is committed with the group.
TEST_F(CommitGroup, AFailureInAGroupUndoesItsOwnWorkOnly) {
  const std::vector<RawAnswer> answers =
      QueuedBehindTheLock({kWriteRequest, kDbErrorRequest, kThrowRequest, kRefusedRequest, kWriteRequest});
  const struct {
    int status;
    std::string message;
  } kExpected[] = {
      {0, ""},
      {wire::RESULT_DATA_ACCESS_ERROR,
       std::string("< 数据访问错误:1>< 信息:") + sqlite3_errstr(SQLITE_ERROR) + ">< 描述:no such table: NoSuchTable>"},
      {wire::RESULT_SYSTEM_ERROR, "未知系统错误，请联系软件开发商！"},
      {wire::HandlerFailure(kRefusedRequest, 1), "单据保存失败"},
      {0, ""},
  };
  for (std::size_t i = 0; i < answers.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(answers[i].ok);
    EXPECT_EQ(answers[i].status, kExpected[i].status);
    if (!kExpected[i].message.empty()) {
      EXPECT_EQ(answers[i].Message(), kExpected[i].message);
    }
  }
  EXPECT_EQ(YearsOfThe1900s(), (std::vector<std::string>{"1900", "1901"}));
}

// Memory that ran out while a group was served left its transaction open when the lock was
// given back: the members were answered -1, and the next group committed their work with its
// own. The group's transaction is rolled back before the lock is given back; once the group
// has committed, memory that runs out on a road apart fails that request alone, not the
// members whose work was committed.
TEST_F(CommitGroup, MemoryThatRunsOutFailsOnlyTheWorkItUndoes) {
  const struct {
    const char* name;
    std::vector<int> group;
    std::vector<int> statuses;
    std::vector<std::string> yearsAfterTheNextWrite;
  } kCases[] = {
      {"in the group's transaction",
       {kWriteRequest, kNoMemoryRequest, kWriteRequest},
       {wire::RESULT_SYSTEM_ERROR, wire::RESULT_SYSTEM_ERROR, wire::RESULT_SYSTEM_ERROR},
       {"1901"}},
      {"on a road apart", {kWriteRequest, kNoMemoryApartRequest}, {0, wire::RESULT_SYSTEM_ERROR}, {"1900", "1901"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    g_nextYear = 1900;
    const std::vector<RawAnswer> answers = QueuedBehindTheLock(c.group);
    for (std::size_t i = 0; i < answers.size(); ++i) {
      ASSERT_TRUE(answers[i].ok);
      EXPECT_EQ(answers[i].status, c.statuses[i]) << i << ": " << answers[i].Message();
    }
    ASSERT_EQ(server.Request(kWriteRequest).status, 0);
    EXPECT_EQ(YearsOfThe1900s(), c.yearsAfterTheNextWrite);
    const auto lock = server.dba().LockDatabase();
    server.dba().current().Exec("delete from Years where TheYear like '19%'");
  }
}

// A request that attaches a closed year cannot share the group's transaction: it is served
// on its own road (the year attached) and the group's work around it is kept.
TEST_F(CommitGroup, ARequestThatAttachesAClosedYearIsServedOnItsOwnRoad) {
  {
    const auto lock = server.dba().LockDatabase();
    server.dba().current().Exec("insert into Years(TheYear,IsCurrent) values('2023',0)");
  }
  store::Database archive;
  archive.Open(server.dba().ArchivePath("2023"), server.dba().settings().dbPassword, true);
  server::CreateSchema(archive);
  archive.Close();
  const std::vector<RawAnswer> answers = QueuedBehindTheLock({kWriteRequest, kOwnRoadRequest, kWriteRequest});
  EXPECT_EQ(answers[0].status, 0);
  EXPECT_EQ(answers[1].status, 1) << answers[1].Message();  // y2023 attached
  EXPECT_EQ(answers[2].status, 0);
  EXPECT_EQ(YearsOfThe1900s(), (std::vector<std::string>{"1900", "1901"}));
}

// A settlement started in a group went on on its own thread, and a changed password stayed in
// the credential store's file, when a later member's error ended the group's transaction:
// the client was told -2 for work that was done (and a settlement start it was told failed
// then said one runs). Such a request is answered by what it did, as when it was served alone.
TEST_F(CommitGroup, ARequestWhoseWorkOutlivesTheTransactionIsAnsweredByWhatItDid) {
  for (const int request : {wire::REQ_SETTLE_START, wire::REQ_CHANGE_PASSWORD}) {
    SCOPED_TRACE(request);
    g_doneBeyondTheTransaction = 0;
    const std::vector<RawAnswer> answers = QueuedBehindTheLock({kWriteRequest, request, kEndsTheTransactionRequest});
    ASSERT_TRUE(answers[1].ok);
    EXPECT_EQ(g_doneBeyondTheTransaction, 1);
    EXPECT_EQ(answers[1].status, 1) << answers[1].Message();
    EXPECT_EQ(answers[0].status, wire::RESULT_DATA_ACCESS_ERROR);  // its work went with the transaction
  }
}

}  // namespace
}  // namespace velk::testing
