// The id allocator on SystemPara: every kind's format and period, the restart of a counter
// in a new period, the largest counters, and numbers given back by a rollback.
#include "server/core/id_allocator.h"

#include <gtest/gtest.h>

#include "platform/clock/clock.h"
#include "server/core/tests/data_folder_fixture.h"
#include "server/testing/test_server.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

struct IdCase {
  int kind;
  const char* periodColumn;
  const char* counterColumn;
  const char* storedPeriod;
  int storedCounter;
  const char* systemTime;  // S
  const char* finDate;     // F
  const char* id;          // expected
  const char* newPeriod;   // expected in the period column afterwards
};

// S = 2024-03-05 09:00:00 unless a row says otherwise; F = 2024-07-31.
constexpr const char* S = "2024-03-05 09:00:00";
constexpr const char* F = "2024-07-31";

const IdCase kCases[] = {
    // Same period: the next number; another period: 1 again.
    {IDKIND_MEMB, "LastAllocMembYear", "LastAllocMembId", "2024", 41, S, F, "24000042", "2024"},
    {IDKIND_MEMB, "LastAllocMembYear", "LastAllocMembId", "2023", 41, S, F, "24000001", "2024"},
    {IDKIND_BSRL, "LastAllocBsRlYear", "LastAllocBsRlId", "2024", 7, S, F, "24000008", "2024"},
    {IDKIND_BSRL, "LastAllocBsRlYear", "LastAllocBsRlId", "", 7, S, F, "24000001", "2024"},
    {IDKIND_INVT, "LastAllocInvtYear", "LastAllocInvtId", "2024", 99, S, F, "24000100", "2024"},
    {IDKIND_INVT, "LastAllocInvtYear", "LastAllocInvtId", "2025", 99, S, F, "24000001", "2024"},
    {IDKIND_ASSET, "LastAllocAssetYear", "LastAllocAssetId", "2024", 1, S, F, "24000002", "2024"},
    {IDKIND_ASSET, "LastAllocAssetYear", "LastAllocAssetId", "2023", 1, S, F, "24000001", "2024"},
    {IDKIND_INVCBILL, "LastAllocInvcBillDate", "LastAllocInvcBillId", "2024-03-05", 41, S, F, "24030500042",
     "2024-03-05"},
    {IDKIND_INVCBILL, "LastAllocInvcBillDate", "LastAllocInvcBillId", "2024-03-04", 41, S, F, "24030500001",
     "2024-03-05"},
    {IDKIND_INVTBILL, "LastAllocInvtBillMonth", "LastAllocInvtBillId", "2024-03", 7, S, F, "202403000008", "2024-03"},
    {IDKIND_INVTBILL, "LastAllocInvtBillMonth", "LastAllocInvtBillId", "2024-02", 7, S, F, "202403000001", "2024-03"},
    // Vouchers follow the financial date, not the server's clock.
    {IDKIND_VCH, "LastAllocVchMonth", "LastAllocVchId", "2024-07", 5, S, F, "202407000006", "2024-07"},
    {IDKIND_VCH, "LastAllocVchMonth", "LastAllocVchId", "2024-07", 999998, S, "2024-08-01", "202408000001", "2024-08"},
    {IDKIND_SALACC, "LastAllocSalAccYear", "LastAllocSalAccId", "2024", 12, "2025-01-01 00:00:00", F, "32500001",
     "2025"},
    {IDKIND_SALACC, "LastAllocSalAccYear", "LastAllocSalAccId", "2024", 12, S, F, "32400013", "2024"},
    // Receivable items count in the financial year even when the clock is in the next one.
    {IDKIND_RECVITEM, "LastAllocRecvItemYear", "LastAllocRecvItemId", "2024", 9, "2025-01-02 10:00:00", "2024-12-31",
     "202400000010", "2024"},
    {IDKIND_RECVITEM, "LastAllocRecvItemYear", "LastAllocRecvItemId", "2023", 9, S, F, "202400000001", "2024"},
    {IDKIND_STORAGE, "LastAllocStorageYear", "LastAllocStorageId", "2024", 3, S, F, "24000004", "2024"},
    {IDKIND_STORAGE, "LastAllocStorageYear", "LastAllocStorageId", "2023", 3, S, F, "24000001", "2024"},
};

class IdAllocatorTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    Start();
  }
  // Column names come from the test's own table, never from outside.
  void SetPara(const std::string& column, const std::string& value) {
    db().Exec("update SystemPara set " + column + "=?", value);
  }
  void SetPara(const std::string& column, int value) { db().Exec("update SystemPara set " + column + "=?", value); }
  void SetDates(const std::string& s, const std::string& f) {
    SetPara("CurrentSystemTime", s);
    SetPara("CurrentAccDate", f);
  }
  std::string Para(const std::string& column) { return Text("select " + column + " from SystemPara"); }
};

TEST_F(IdAllocatorTest, EveryKindFormatsItsIdAndRestartsInANewPeriod) {
  for (const IdCase& c : kCases) {
    SetDates(c.systemTime, c.finDate);
    SetPara(c.periodColumn, std::string(c.storedPeriod));
    SetPara(c.counterColumn, c.storedCounter);
    std::string id;
    ASSERT_EQ(AllocateId(db(), c.kind, id), 1) << c.kind << " " << c.storedPeriod;
    EXPECT_EQ(id, c.id) << c.kind << " " << c.storedPeriod;
    EXPECT_EQ(Para(c.periodColumn), c.newPeriod) << c.kind;
    const bool samePeriod = std::string(c.storedPeriod) == c.newPeriod;
    EXPECT_EQ(Int("select " + std::string(c.counterColumn) + " from SystemPara"), samePeriod ? c.storedCounter + 1 : 1)
        << c.kind;
  }
}

// At its largest value within the period a counter gives nothing and nothing changes; the
// next period starts again at 1.
TEST_F(IdAllocatorTest, ACounterAtItsLargestGivesNoIdAndChangesNothing) {
  struct Full {
    int kind;
    const char* periodColumn;
    const char* counterColumn;
    const char* period;
    int largest;
  };
  const Full fulls[] = {
      {IDKIND_MEMB, "LastAllocMembYear", "LastAllocMembId", "2024", 999999},
      {IDKIND_INVCBILL, "LastAllocInvcBillDate", "LastAllocInvcBillId", "2024-03-05", 99999},
      {IDKIND_VCH, "LastAllocVchMonth", "LastAllocVchId", "2024-07", 999999},
      {IDKIND_SALACC, "LastAllocSalAccYear", "LastAllocSalAccId", "2024", 99999},
      {IDKIND_RECVITEM, "LastAllocRecvItemYear", "LastAllocRecvItemId", "2024", 99999999},
  };
  SetDates(S, F);
  for (const Full& f : fulls) {
    SetPara(f.periodColumn, std::string(f.period));
    SetPara(f.counterColumn, f.largest);
    std::string id = "untouched";
    EXPECT_EQ(AllocateId(db(), f.kind, id), 0) << f.kind;
    EXPECT_EQ(id, "untouched");
    EXPECT_EQ(Int("select " + std::string(f.counterColumn) + " from SystemPara"), f.largest);
    EXPECT_EQ(Para(f.periodColumn), f.period);
  }
  SetDates(S, "2024-08-01");
  std::string id;
  ASSERT_EQ(AllocateId(db(), IDKIND_VCH, id), 1);
  EXPECT_EQ(id, "202408000001");
}

TEST_F(IdAllocatorTest, AKindOutsideOneToTenGivesNothing) {
  std::string id = "untouched";
  EXPECT_EQ(AllocateId(db(), 0, id), 0);
  EXPECT_EQ(AllocateId(db(), 11, id), 0);
  EXPECT_EQ(id, "untouched");
}

// Allocations run in the caller's transaction: consecutive inside one, given back when it
// is rolled back.
TEST_F(IdAllocatorTest, NumbersAreConsecutiveInATransactionAndGivenBackOnRollback) {
  SetDates(S, F);
  std::string a, b;
  {
    store::Transaction tx(db());
    ASSERT_EQ(AllocateId(db(), IDKIND_BSRL, a), 1);
    ASSERT_EQ(AllocateId(db(), IDKIND_BSRL, b), 1);
  }  // rolled back
  EXPECT_EQ(a, "24000001");
  EXPECT_EQ(b, "24000002");
  std::string again;
  ASSERT_EQ(AllocateId(db(), IDKIND_BSRL, again), 1);
  EXPECT_EQ(again, "24000001");
}

TEST_F(IdAllocatorTest, AMissingSystemParaRowIsADatabaseError) {
  db().Exec("delete from SystemPara");
  std::string id;
  EXPECT_THROW(AllocateId(db(), IDKIND_MEMB, id), store::DbError);
}

// Requests that allocate a member id: one answers it, one answers it and then fails (stand-ins
// of writing requests, which allocate under the lock).
constexpr int kAllocRequest = wire::REQ_MEMBER_CREATE;
constexpr int kAllocThenFailRequest = wire::REQ_MEMBER_DELETE;

int AnswerNewId(RequestContext& ctx) {
  std::string id;
  if (AllocateId(ctx.db, IDKIND_MEMB, id) != 1) return -1;
  ctx.reply.AppendReplyField(16, id);
  return 1;
}

int AllocateThenFail(RequestContext& ctx) {
  AnswerNewId(ctx);
  ctx.reply.SetReplyMessage("failed after allocating");
  return wire::HandlerFailure(kAllocThenFailRequest, 1);
}

void AddAllocHandlers(HandlerTable& t) {
  t.Add(kAllocRequest, AnswerNewId);
  t.Add(kAllocThenFailRequest, AllocateThenFail);
}

class IdAllocatorRequests : public ::testing::Test {
 protected:
  void TearDown() override {
    server.reset();
    clock::SetClockForTesting({});
  }
  std::string NewId() {
    const testing::RawAnswer a = server->Request(kAllocRequest);
    EXPECT_EQ(a.status, 1) << a.Message();
    return text::FieldReader(a.body).Raw(0, 16);
  }
  std::unique_ptr<testing::TestServer> server;
};

// A request that fails after allocating is rolled back with its number, and the period
// follows the server's clock as the clock step stores it: the first request of a new year
// counts from 1 again.
TEST_F(IdAllocatorRequests, AFailedRequestGivesItsNumberBackAndANewYearRestartsTheCount) {
  clock::DateTime t;
  clock::MakeDate(2024, 12, 31, t);
  t.hour = 23;
  t.minute = 59;
  clock::PinClock(t);
  server = std::make_unique<testing::TestServer>(ServerSettings{}, AddAllocHandlers);
  const std::string first = NewId();  // the signed-in "admin" took 24000001
  EXPECT_EQ(first, "24000002");
  EXPECT_EQ(server->Request(kAllocThenFailRequest).status, wire::HandlerFailure(kAllocThenFailRequest, 1));
  EXPECT_EQ(NewId(), "24000003");

  clock::DateTime next;
  clock::MakeDate(2025, 1, 1, next);
  clock::PinClock(next);
  EXPECT_EQ(NewId(), "25000001");                        // still on the old session: the day changed just now
  EXPECT_EQ(server->Request(kAllocRequest).status, -5);  // and now that session is stale
}

}  // namespace
}  // namespace velk::server
