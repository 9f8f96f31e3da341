// The next financial day (99998) over the request protocol: the day-by-day road with its
// answer and notice, the month-end's vouchers, the year-end's archive and carried
// balances, year-ends that fail without leaving an archive behind, and year-ends whose
// commit met a failing sync, answered as the books stand after a kill.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "server/core/dispatcher_test_hooks.h"
#include "server/services/archive_prefix.h"
#include "server/services/financial_sheet.h"
#include "server/services/next_financial_day.h"
#include "server/services/tests/period_fixture.h"
#include "server/services/year_end.h"
#include "server/testing/failing_syncs.h"
#include "wire/notices.h"
#include "wire/status.h"
#include "wire/voucher_records.h"

namespace velk::testing {
namespace {

using namespace wire;
using server::SheetKey;

class NextDayTest : public PeriodTest {
 protected:
  void SetUp() override { EstablishStandardBooks("2024-01-02"); }

  // Puts the financial date on the day and the clock on 08:00 of the next, signed in anew.
  void StandOn(const std::string& day) {
    clock::DateTime d;
    ASSERT_TRUE(clock::ParseDate(day, d));
    const clock::DateTime next = clock::AddDays(d, 1);
    SetDates(day, At(next.year, next.month, next.day, 8));
  }
  // A voucher of two lines on the current financial date.
  void Book(int debitLedger, int debitSub, int creditLedger, int creditSub, double money,
            const LineParts& debitParts = {}, const LineParts& creditParts = {}) {
    const RawAnswer a = SaveVoucher({WireLine(ACTION_DEBIT, debitLedger, debitSub, money, debitParts),
                                     WireLine(ACTION_CREDIT, creditLedger, creditSub, money, creditParts)});
    ASSERT_EQ(a.status, 0) << a.Message();
  }
  std::string Closing(const std::string& idString, const std::string& onOrBefore) {
    return Text(
        "select printf('%.2f',CloseSum) from FinancialSheet where IdString=? and "
        "CountDate<=? order by CountDate desc limit 1",
        idString, onOrBefore);
  }
  long long Count(const std::string& sql) { return Number(sql); }
};

// Day by day: each advance answers the stored system date, the new financial date and a
// timestamp of the two, posts notice 998, and retires the old session timestamp.
TEST_F(NextDayTest, AdvancesDayByDayWithNewDatesTimestampAndNotice) {
  MoveClockTo(At(2024, 1, 10));  // the books run behind the clock
  for (const char* expected : {"2024-01-03", "2024-01-04", "2024-01-05"}) {
    const std::string oldTimestamp = server().timestamp;
    server().ClearNotices();
    const RawAnswer a = NextDay();
    ASSERT_EQ(a.status, 1) << a.Message();
    ASSERT_EQ(a.body.size(), sizeof(_NEXT_FIN_DAY_ANSWER));
    using A = _NEXT_FIN_DAY_ANSWER;
    const text::FieldReader r(a.body);
    EXPECT_EQ(r.Text(offsetof(A, SystemDate), sizeof(A::SystemDate)), "2024-01-10");
    EXPECT_EQ(r.Text(offsetof(A, AccDate), sizeof(A::AccDate)), expected);
    const std::string stamp = r.Raw(offsetof(A, Timestamp), sizeof(A::Timestamp));
    EXPECT_EQ(stamp.size(), 16u);
    EXPECT_EQ(server::DecodeTimestamp(stamp), "20240110" + DigitsOf(expected));
    EXPECT_EQ(server().Notices(), std::vector<int>{NOTICE_SESSION});
    EXPECT_EQ(AccDate(), expected);

    std::string fresh = server().timestamp;
    server().timestamp = oldTimestamp;
    EXPECT_EQ(server().Request(REQ_YEAR_LIST).status, RESULT_STALE_TIMESTAMP);
    server().timestamp = fresh;
    EXPECT_EQ(server().Request(REQ_YEAR_LIST).status, 1);
  }
  EXPECT_EQ(Count("select count(*) from Vouchers"), 0);
}

// The financial date never passes the server's clock: refused, nothing moves, no notice.
TEST_F(NextDayTest, NeverPassesTheServersClock) {
  server().ClearNotices();
  const RawAnswer a = NextDay();
  EXPECT_EQ(a.status, HandlerFailure(REQ_NEXT_FIN_DAY, 1));
  EXPECT_EQ(a.Message(), server::MSG_DATE_AFTER_CLOCK);
  EXPECT_EQ(AccDate(), "2024-01-02");
  EXPECT_TRUE(server().Notices().empty());
}

// A month end books depreciation, amortisation and one closing voucher per profit-and-loss
// key with a balance, all dated the month's last day and made by the signed-in member; the
// closed keys end at 0, the profit of the year takes the month's result, and the books'
// invariants hold.
TEST_F(NextDayTest, AMonthEndBooksDepreciationAmortisationAndClosingTransfers) {
  StandOn("2024-01-31");
  const LineParts handler{kHandler};
  Book(LEDGER_CASH, kCash, LEDGER_REVENUE, SUBACC_OPERATING, 500);
  Book(LEDGER_COST, SUBACC_OPERATING, LEDGER_CASH, kCash, 200);
  Book(LEDGER_CASH, kCash, LEDGER_REVENUE, SUBACC_GOODS_SALES, 300);
  Book(LEDGER_COST, SUBACC_GOODS_SALES, LEDGER_CASH, kCash, 120);
  Book(LEDGER_EXPENSE, SUBACC_BAD_DEBT, LEDGER_CASH, kCash, 50, handler);
  Book(LEDGER_TAXES, 0, LEDGER_CASH, kCash, 30);
  Book(LEDGER_FINANCE_COST, SUBACC_GOODS_SALES, LEDGER_CASH, kCash, 20);
  Book(LEDGER_CASH, kCash, LEDGER_NONOP_INCOME, 0, 40);
  Book(LEDGER_NONOP_EXPENSE, 0, LEDGER_CASH, kCash, 10);
  Book(LEDGER_CASH, kCash, LEDGER_REVENUE, SUBACC_OPERATING_TRANSIT, 70);  // never closed
  const long long before = Count("select count(distinct VoucherId) from Vouchers");

  const RawAnswer a = NextDay();
  ASSERT_EQ(a.status, 1) << a.Message();
  EXPECT_EQ(AccDate(), "2024-02-01");

  // 2 register vouchers and 11 closing ones (6601 has three keys: depreciation,
  // amortisation and the bad debt), two lines each, on January 31, made by the admin.
  EXPECT_EQ(Count("select count(distinct VoucherId) from Vouchers") - before, 13);
  EXPECT_EQ(Count("select count(*) from Vouchers where (Descript like '月末结转%' or "
                  "Descript in ('固定资产自动折旧','待摊项目摊销','税金及附加')) and "
                  "AccDate='2024-01-31' and ServiceDate='2024-01-31' and Amount=0 and MakerId=" +
                  std::to_string(admin()) + " and VoucherId like '202401%'"),
            26);

  EXPECT_EQ(Text("select SumofMoney||'/'||PreciPeriod from FixedAssets"), "3510.0/35");
  EXPECT_EQ(Text("select SumofMoney||'/'||PreciPeriod from DeferredExp"), "1100.0/11");
  EXPECT_EQ(Text("select group_concat(LedgerId||':'||ActionType||':'||SumofMoney,' ') from "
                 "(select * from Vouchers where Descript='月末结转营业收入' order by LineId)"),
            "6001:1:500.0 4103:2:500.0");

  const std::string day = "2024-01-31";
  for (const SheetKey& closed :
       {SheetKey{LEDGER_REVENUE, SUBACC_OPERATING}, SheetKey{LEDGER_REVENUE, SUBACC_GOODS_SALES},
        SheetKey{LEDGER_COST, SUBACC_OPERATING}, SheetKey{LEDGER_COST, SUBACC_GOODS_SALES},
        SheetKey{LEDGER_EXPENSE, SUBACC_DEPRECIATION, kHandler},
        SheetKey{LEDGER_EXPENSE, SUBACC_AMORTIZATION, kHandler}, SheetKey{LEDGER_EXPENSE, SUBACC_BAD_DEBT, kHandler},
        SheetKey{LEDGER_TAXES}, SheetKey{LEDGER_FINANCE_COST, SUBACC_GOODS_SALES}, SheetKey{LEDGER_NONOP_INCOME},
        SheetKey{LEDGER_NONOP_EXPENSE}})
    EXPECT_EQ(Closing(closed.IdString(), day), "0.00") << closed.IdString();
  EXPECT_EQ(Closing(SheetKey{LEDGER_REVENUE, SUBACC_OPERATING_TRANSIT}.IdString(), day), "-70.00");
  // 840.00 of income against 430.00 of costs and 190.00 of depreciation and amortisation.
  EXPECT_EQ(Closing(SheetKey{LEDGER_CURRENT_PROFIT}.IdString(), day), "-220.00");
  EXPECT_EQ(Closing(SheetKey{LEDGER_FIXED_ASSET, kTruck, kHandler}.IdString(), day), "3510.00");
  OnCurrent([](store::Database& db) { EXPECT_EQ(CheckBooks(db, "2024-01-02"), std::vector<std::string>{}); });
}

// A month end that cannot book its vouchers fails as a whole: nothing is posted, no
// register moves, the date stays.
TEST_F(NextDayTest, AMonthEndThatCannotBookChangesNothing) {
  StandOn("2024-01-31");
  Sql("update SystemPara set LastAllocVchMonth='2024-01',LastAllocVchId=999999");
  server().ClearNotices();
  const RawAnswer a = NextDay();
  EXPECT_EQ(a.status, HandlerFailure(REQ_VOUCHER_SAVE, 1));
  EXPECT_EQ(a.Message(), "分配凭证号失败！");
  EXPECT_EQ(AccDate(), "2024-01-31");
  EXPECT_EQ(Count("select count(*) from Vouchers"), 0);
  EXPECT_EQ(Text("select SumofMoney||'/'||PreciPeriod from FixedAssets"), "3600.0/36");
  EXPECT_TRUE(server().Notices().empty());
}

// The tests that cross a year end run twice: on the server's first start, and on a server
// stopped and started on its data folder after the accounts were established, as every
// real server is (its first login needs a restart). A restarted server opens Current.db
// without create, and the year-end must still make its archive.
class YearCrossingTest : public NextDayTest, public ::testing::WithParamInterface<bool> {
 protected:
  void RestartIfAsked() {
    if (GetParam()) server().Restart();
  }
};

std::string StartName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "OnARestartedServer" : "OnTheFirstStart";
}

// A December voucher that booked a stock bill of the year and opened a receivable item is
// reversed in the new year, against the archive the year-end wrote: the archive's voucher
// is marked, the bill waits again (copied from the archive), the item is gone, and the
// carried balances of the two keys and the moving-average cost are what they were before
// the voucher. A reversal that missed one of them would leave money behind in the new year.
TEST_P(YearCrossingTest, AVoucherOfTheClosedYearIsReversedInTheNewYear) {
  SetDates("2024-12-31", At(2024, 12, 31, 10));
  const std::string bill = MakeAndVerify(BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 4, "40.00")}).at(0);
  const std::string stock = SheetKey{LEDGER_STOCK, kArea1, 0, 0, kGoods}.IdString();
  const std::string receivable = SheetKey{LEDGER_RECEIVABLE, 0, 0, kRelation}.IdString();
  const std::string registers =
      "select (select group_concat(RecvItemId||':'||SumofMoney) from Receivables),"
      "(select group_concat(BillId) from AccInvtBills),(select MovAvgCost from MovAvgCosts)";
  const std::string before = Text(registers);
  const std::string stockBefore = Closing(stock, "9999");
  const std::string receivableBefore = Closing(receivable, "9999");

  std::vector<VoucherLineFields> lines = {
      WireLine(ACTION_DEBIT, LEDGER_STOCK, kArea1, 40, {.goods = kGoods, .amount = 4, .bill = bill}),
      WireLine(ACTION_CREDIT, LEDGER_RECEIVABLE, 0, 40, {.relation = kRelation, .flag = VFLAG_RECV})};
  ASSERT_EQ(SaveVoucher(lines).status, 0);
  const std::string voucher = Text("select max(VoucherId) from Vouchers");
  lines[1].RecvItemId = Text("select RecvItemId from Vouchers where VoucherId=? and LineId=2", voucher);
  EXPECT_NE(Text(registers), before);
  RestartIfAsked();
  MoveClockTo(At(2025, 1, 1, 9));
  ASSERT_EQ(NextDay().status, 1);
  EXPECT_EQ(Closing(stock, "9999"), "140.00");  // carried into the new year

  for (VoucherLineFields& l : lines) {
    l.ActionType = l.ActionType == ACTION_DEBIT ? ACTION_CREDIT : ACTION_DEBIT;
    if (!l.BillId.empty()) l.Flag |= VFLAG_BILL;
  }
  const RawAnswer a = server().Request(REQ_VOUCHER_SAVE, MakeVoucherBody(Voucher(lines, voucher)).value());
  ASSERT_EQ(a.status, 0) << a.Message();
  EXPECT_EQ(Text(registers), before);
  EXPECT_EQ(Closing(stock, "9999"), stockBefore);
  EXPECT_EQ(Closing(receivable, "9999"), receivableBefore);
  OnArchive("2024", [&](store::Database& db) {
    store::Statement s = db.Prepare("select min(IsReversed) from Vouchers where VoucherId=?");
    s.BindAll(voucher);
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.Int(0), 1);
  });
  OnCurrent([](store::Database& db) {
    EXPECT_EQ(CheckSheetRows(db), std::vector<std::string>{});
    EXPECT_EQ(CheckClosingsSumToZero(db), std::vector<std::string>{});
  });
}

INSTANTIATE_TEST_SUITE_P(, YearCrossingTest, ::testing::Bool(), StartName);

class YearEndTest : public YearCrossingTest {
 protected:
  // December 31 with a sale in the books and, on a clock already in the new year, a
  // purchase verified into area 1 before the financial year ends.
  void SetUp() override {
    NextDayTest::SetUp();
    StandOn("2024-12-31");
    Book(LEDGER_CASH, kCash, LEDGER_REVENUE, SUBACC_GOODS_SALES, 300);
    saleVoucher_ = Text("select max(VoucherId) from Vouchers");
    const std::vector<std::string> bill = MakeAndVerify(BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 4, "30.00")});
    ASSERT_EQ(bill.size(), 1u);
    newYearBill_ = bill[0];
    MoveClockTo(At(2025, 1, 1, 9));
    RestartIfAsked();
  }

  // What a year end killed before its commit leaves at `path`: pages written into the new
  // file and, beside it, the rollback journal that takes them out again. Made by copying a
  // scratch file and its journal while a transaction that spilled pages is open.
  void LeaveInterruptedArchive(const std::string& path) {
    const std::string scratch = server().dataDir() + "/scratch.db";
    store::Database db;
    db.Open(scratch, server().dba().settings().dbPassword, true);
    db.ExecScript("PRAGMA cache_size=10");
    db.Begin();
    db.ExecScript("CREATE TABLE Vouchers(Descript TEXT)");
    for (int i = 0; i < 400; ++i) db.Exec("INSERT INTO Vouchers VALUES(?)", std::string(600, 'x'));
    namespace fs = std::filesystem;
    fs::copy_file(scratch, path, fs::copy_options::overwrite_existing);
    fs::copy_file(scratch + "-journal", path + "-journal", fs::copy_options::overwrite_existing);
    db.Rollback();
    db.Close();
    fs::remove(scratch);
  }

  std::string saleVoucher_, newYearBill_;
};

// The year end writes the closing year into a new archive (December's settlement
// included), opens the new year in Years, and starts the current database from the carried
// balances: one January 1 row per key with a balance, stock and consignments carried, the
// new year's stock rows and bills kept, and nothing else of the old year.
TEST_P(YearEndTest, WritesTheArchiveAndCarriesEveryBalance) {
  server().ClearNotices();
  const RawAnswer a = NextDay();
  ASSERT_EQ(a.status, 1) << a.Message();
  EXPECT_EQ(server().Notices(), std::vector<int>{NOTICE_SESSION});
  EXPECT_EQ(AccDate(), "2025-01-01");
  ASSERT_TRUE(ArchiveExists("2024"));
  EXPECT_EQ(Text("select group_concat(TheYear||'/'||IsCurrent) from (select * from Years order by TheYear)"),
            "2024/0,2025/1");

  // The current database: no vouchers, only carried balances of January 1.
  EXPECT_EQ(Count("select count(*) from Vouchers"), 0);
  EXPECT_EQ(Count("select count(*) from FinancialSheet where CountDate<>'2025-01-01' or "
                  "OpenSum<>CloseSum or DebitSum<>0 or CreditSum<>0"),
            0);
  std::map<std::string, std::pair<long long, std::int64_t>> archived;
  OnArchive("2024", [&](store::Database& db) {
    archived = LatestClosings(db);
    EXPECT_EQ(CheckBooks(db, "2024-01-02"), std::vector<std::string>{});
    store::Statement s = db.Prepare(
        "select (select CurrentAccDate from SystemPara),(select count(*) from Vouchers where "
        "Descript='月末结转销售收入'),(select count(*) from InvtSheet where TakeDate>='2025'),"
        "(select count(*) from InvtBills where BillId like '2025%')");
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.Text(0), "2024-12-31");
    EXPECT_EQ(s.Int(1), 2);  // December's closing went into the archive
    EXPECT_EQ(s.Int(2), 0);  // the new year's stock rows came back
    EXPECT_EQ(s.Int(3), 0);
  });
  std::erase_if(archived, [](const auto& e) { return e.second.first == 0 && e.second.second == 0; });
  OnCurrent([&](store::Database& db) {
    EXPECT_EQ(LatestClosings(db), archived);
    EXPECT_EQ(CheckSheetRows(db), std::vector<std::string>{});
    EXPECT_EQ(CheckClosingsSumToZero(db), std::vector<std::string>{});
  });

  // Stock: the key verified on January 1 keeps its own row (no second one); the other
  // keys open the year with their closing.
  EXPECT_EQ(Count("select count(*) from InvtSheet where SubId=" + std::to_string(kArea1) +
                  " and InventoryId=" + std::to_string(kGoods)),
            1);
  EXPECT_EQ(InvtSheetAt("2025-01-01", kArea1, kGoods)[11], 17);
  EXPECT_EQ(InvtSheetAt("2025-01-01", kArea2, kGoods), (InvtSheetRow{30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30}));
  EXPECT_EQ(ConsignSheetAt("2025-01-01", kArea1, kGoods2, kRelation), (ConsignSheetRow{0, -5, 0, 0, 0, 0, 0, -5}));
  EXPECT_EQ(Text("select group_concat(BillId) from InvtBills"), newYearBill_);
  // The archive was attached for the year-end request only, which committed both files on
  // the rollback journal; the current database is back on the write-ahead log.
  OnCurrent([](store::Database& db) {
    EXPECT_EQ(server::ArchivePrefix(db, "2024"), "");
    EXPECT_EQ(db.journalMode(), store::Database::JournalMode::kWriteAheadLog);
  });
}

// Goods taken in on consignment on a clock already in the new year have their own row of
// January 1 in the consignment sheet: the year-end carries that key no second time (a
// second row would count the consignor's goods twice), and carries every other key.
TEST_P(YearEndTest, AConsignmentThatMovedInTheNewYearKeepsOnlyItsOwnRow) {
  MakeAndVerify(BT_CONSIGNIN, {Row(ACT_IN, kArea1, kGoods, 2)});
  ASSERT_EQ(NextDay().status, 1);
  EXPECT_EQ(Count("select count(*) from ConsignSheet where SubId=" + std::to_string(kArea1) +
                  " and InventoryId=" + std::to_string(kGoods)),
            1);
  EXPECT_EQ(ConsignSheetAt("2025-01-01", kArea1, kGoods, kRelation), (ConsignSheetRow{3, 0, 2, 0, 0, 0, 5, 0}));
  EXPECT_EQ(ConsignSheetAt("2025-01-01", kArea1, kGoods2, kRelation), (ConsignSheetRow{0, -5, 0, 0, 0, 0, 0, -5}));
}

// The closed year stays reachable through the data-set selector: its vouchers answer from
// the archive, while the current year holds none of them.
TEST_P(YearEndTest, TheClosedYearIsReachableThroughTheDataSetSelector) {
  Body query(sizeof(_VOUCHER_QUERY_BODY));
  query.Text(VELK_FIELD(_VOUCHER_QUERY_BODY, VoucherId), saleVoucher_);
  const RawAnswer before = RequestIn("", REQ_VOUCHER_QUERY, query);
  ASSERT_EQ(before.status, 2);
  ASSERT_EQ(NextDay().status, 1);
  const RawAnswer archived = RequestIn("2024", REQ_VOUCHER_QUERY, query);
  EXPECT_EQ(archived.status, 2);
  EXPECT_EQ(archived.body, before.body);
  EXPECT_EQ(RequestIn("", REQ_VOUCHER_QUERY, query).status, 0);
}

// A voucher sent with the closed year in the selector would post into the archive, whose
// balances were already carried into the new year: refused, and neither file changes. The
// same voucher with the current year's selector posts.
TEST_P(YearEndTest, AVoucherForTheClosedYearIsRefusedAndTheCurrentYearTakesIt) {
  ASSERT_EQ(NextDay().status, 1);
  const std::vector<char> body =
      MakeVoucherBody(Voucher({WireLine(ACTION_DEBIT, LEDGER_CASH, kCash, 10),
                               WireLine(ACTION_CREDIT, LEDGER_REVENUE, SUBACC_OPERATING, 10)}))
          .value();
  const std::string archived =
      "select (select count(*) from Vouchers)||'/'||(select LastAllocVchId from SystemPara)||'/'||"
      "(select count(*) from FinancialSheet)";
  std::string archiveBefore;
  OnArchive("2024", [&](store::Database& db) {
    store::Statement s = db.Prepare(archived);
    ASSERT_TRUE(s.Step());
    archiveBefore = s.Text(0);
  });
  const std::string currentBefore = Text(archived);

  const RawAnswer refused = RequestIn("2024", REQ_VOUCHER_SAVE, body);
  EXPECT_EQ(refused.status, -5050199);
  EXPECT_EQ(refused.Message(), "已结转年度的数据只能查询，不能修改！");
  EXPECT_EQ(Text(archived), currentBefore);
  OnArchive("2024", [&](store::Database& db) {
    store::Statement s = db.Prepare(archived);
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.Text(0), archiveBefore);
  });

  const RawAnswer posted = RequestIn("2025", REQ_VOUCHER_SAVE, body);
  ASSERT_EQ(posted.status, 0) << posted.Message();
  EXPECT_EQ(Count("select count(*) from Vouchers where VoucherId like '202501%'"), 2);
}

// An existing file of the closing year that is no leftover of an interrupted year-end is
// never overwritten: a file that is no archive, and an archive with tables (a folder put
// back from a copy, say, whose Current.db still has the year open). The year end is refused
// and the file keeps its bytes.
TEST_P(YearEndTest, AnExistingArchiveFileIsNeverOverwritten) {
  { std::ofstream(ArchivePath("2024")) << "keep me"; }
  const RawAnswer a = NextDay();
  EXPECT_EQ(a.status, HandlerFailure(REQ_NEXT_FIN_DAY, 2));
  EXPECT_EQ(a.Message(), server::MSG_ARCHIVE_EXISTS);
  EXPECT_EQ(AccDate(), "2024-12-31");
  {
    std::ifstream in(ArchivePath("2024"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
  }

  std::filesystem::remove(ArchivePath("2024"));
  {
    store::Database archive;
    archive.Open(ArchivePath("2024"), server().dba().settings().dbPassword, true);
    archive.ExecScript("CREATE TABLE Vouchers(VoucherId TEXT)");
    archive.Exec("INSERT INTO Vouchers VALUES('202406000001')");
  }
  EXPECT_EQ(NextDay().status, HandlerFailure(REQ_NEXT_FIN_DAY, 2));
  EXPECT_EQ(AccDate(), "2024-12-31");
  OnArchive("2024", [](store::Database& db) {
    store::Statement s = db.Prepare("select group_concat(VoucherId) from Vouchers");
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.Text(0), "202406000001");
  });
}

// A year end killed before its commit (power lost, the service manager's SIGKILL) leaves
// the new archive behind with the journal that undoes it, while Years still has the year
// open. The next year end takes the file over: without that, every later one answered that
// the archive exists, and the books stayed on December 31 for ever.
TEST_P(YearEndTest, AYearEndKilledBeforeItsCommitDoesNotBlockTheNext) {
  LeaveInterruptedArchive(ArchivePath("2024"));
  ASSERT_TRUE(std::filesystem::exists(ArchivePath("2024") + "-journal"));
  ASSERT_GT(std::filesystem::file_size(ArchivePath("2024")), 0u);

  const RawAnswer a = NextDay();
  ASSERT_EQ(a.status, 1) << a.Message();
  EXPECT_EQ(AccDate(), "2025-01-01");
  EXPECT_FALSE(std::filesystem::exists(ArchivePath("2024") + "-journal"));
  OnArchive("2024", [&](store::Database& db) {
    store::Statement s = db.Prepare(
        "select (select CurrentAccDate from SystemPara),(select count(*) from Vouchers where "
        "VoucherId=?)");
    s.BindAll(saleVoucher_);
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.Text(0), "2024-12-31");
    EXPECT_EQ(s.Int(1), 2);  // its two lines
  });
}

// A year end that fails, refused by the month-end or stopped by a database error half way
// through the copy, leaves no archive file, no journal and no trace in Years.
TEST_P(YearEndTest, AnAbortedYearEndLeavesNoArchiveBehind) {
  Sql("update SystemPara set LastAllocVchMonth='2024-12',LastAllocVchId=999999");
  EXPECT_EQ(NextDay().status, HandlerFailure(REQ_VOUCHER_SAVE, 1));
  EXPECT_FALSE(ArchiveExists("2024"));

  Sql("update SystemPara set LastAllocVchId=0");
  Sql("drop table OstrelData");  // the copy of every table fails on it
  const RawAnswer broken = NextDay();
  EXPECT_EQ(broken.status, RESULT_DATA_ACCESS_ERROR);
  EXPECT_FALSE(ArchiveExists("2024"));
  EXPECT_FALSE(std::filesystem::exists(ArchivePath("2024") + "-journal"));
  EXPECT_EQ(AccDate(), "2024-12-31");
  EXPECT_EQ(Text("select group_concat(TheYear||'/'||IsCurrent) from Years"), "2024/1");
  EXPECT_EQ(Count("select count(*) from Vouchers where Descript like '月末结转%'"), 0);
}

INSTANTIATE_TEST_SUITE_P(, YearEndTest, ::testing::Bool(), StartName);

// The lines of the voucher in the file db has open.
long long VoucherLines(store::Database& db, const std::string& voucher) {
  store::Statement s = db.Prepare("select count(*) from Vouchers where VoucherId=?");
  s.BindAll(voucher);
  return s.Step() ? s.Int(0) : -1;
}

// What a client was told of a change: done, not done, or nothing (the connection closed
// without an answer: it may be either, and the client looks before it asks again).
enum class Told { kDone, kNotDone, kNothing };

struct FailedSyncCase {
  const char* name;
  SyncOf sync;
  Told told;         // what the server can truly say after that sync failed
  int passing = 0;   // syncs of that kind that succeed before the one that fails
  int failures = 1;  // syncs that fail from there on (many: the disk refuses every one)
};

constexpr int kEverySync = 1000;

std::string CaseName(const ::testing::TestParamInfo<FailedSyncCase>& info) { return info.param.name; }
void PrintTo(const FailedSyncCase& c, std::ostream* os) { *os << c.name; }

// A year-end and a reversal of a closed year's voucher commit over Current.db and the
// archive on the rollback journal: the master journal's deletion is the commit point, and
// the sync of the folder right after it can fail with the commit made. Such a year-end was
// answered -2 while the running server already stood in the new year; the client, told it
// had failed, pressed again and moved the day once more, which cannot be undone.
class FailedSyncTest : private FailingSyncsInPlace, public NextDayTest {
 protected:
  void SetUp() override {
    NextDayTest::SetUp();
    StandOn("2024-12-31");
  }
  static Told TellOf(const RawAnswer& a, int done) {
    if (!a.ok) return Told::kNothing;
    return a.status == done ? Told::kDone : Told::kNotDone;
  }
  bool SaidAloud() {
    for (const std::string& line : server().MonitorLines())
      if (line.find("may yet be found by the next start") != std::string::npos) return true;
    return false;
  }
  // The books after a kill and a start hold the year-end (true) or hold nothing of it.
  bool YearClosedAfterAKill() {
    server().RestartAfterAKill();
    return YearClosedInTheBooks();
  }
  // The same, for the books as a kill at the moment of `kept` (TestServer::CopyOfTheFolder)
  // left them.
  bool YearClosedAfterAKillAt(const std::string& kept) {
    server().RestartOn(kept);
    std::filesystem::remove_all(kept);
    return YearClosedInTheBooks();
  }
  bool YearClosedInTheBooks() {
    const std::string years =
        Text("select group_concat(TheYear||'/'||IsCurrent) from (select * from Years order by TheYear)");
    if (years == "2024/0,2025/1") {
      EXPECT_EQ(AccDate(), "2025-01-01");
      EXPECT_TRUE(ArchiveExists("2024"));
      return true;
    }
    EXPECT_EQ(years, "2024/1");
    EXPECT_EQ(AccDate(), "2024-12-31");
    EXPECT_FALSE(ArchiveExists("2024"));
    return false;
  }
};

class YearEndAfterAFailedSync : public FailedSyncTest, public ::testing::WithParamInterface<FailedSyncCase> {
 protected:
  // December's voucher, acknowledged before the year-end, in the archive or still current.
  void ExpectDecembersVoucherIn(const std::string& voucher, bool closed) {
    long long lines = 0;
    if (closed)
      OnArchive("2024", [&](store::Database& db) { lines = VoucherLines(db, voucher); });
    else
      OnCurrent([&](store::Database& db) { lines = VoucherLines(db, voucher); });
    EXPECT_EQ(lines, 2) << (closed ? "in the archive" : "in the current year");
  }
};

// What the client was told is what a kill at that moment leaves in the files. A year-end not
// made leaves the running server where the files stand: pressed again once the disk takes
// syncs, it closes the year with December's vouchers.
TEST_P(YearEndAfterAFailedSync, IsAnsweredAsTheBooksHoldItAfterAKill) {
  const FailedSyncCase& c = GetParam();
  Book(LEDGER_CASH, kCash, LEDGER_REVENUE, SUBACC_GOODS_SALES, 300);
  const std::string voucher = Text("select max(VoucherId) from Vouchers");
  FailTheNextSyncs(c.sync, c.failures, c.passing);
  const RawAnswer a = NextDay();
  const bool met = SyncFailuresToCome(c.sync) < c.failures;
  FailTheNextSyncs(c.sync, 0);
  ASSERT_TRUE(met) << "the year-end did not meet the failing sync";
  const Told told = TellOf(a, 1);
  EXPECT_EQ(told, c.told) << a.status << " " << a.Message();
  EXPECT_EQ(SaidAloud(), told == Told::kNothing);
  const std::string atTheAnswer = server().CopyOfTheFolder();
  if (told == Told::kNotDone) {
    const RawAnswer again = NextDay();
    EXPECT_EQ(again.status, 1) << again.Message();
    EXPECT_TRUE(YearClosedAfterAKill()) << "pressed again";
    ExpectDecembersVoucherIn(voucher, true);
  }
  const bool closed = YearClosedAfterAKillAt(atTheAnswer);
  if (told != Told::kNothing) {
    EXPECT_EQ(closed, told == Told::kDone) << a.Message();
  }
  ExpectDecembersVoucherIn(voucher, closed);
}

// The year-end's syncs in their order: two of Current.db's journal as the file leaves the
// write-ahead log, the master journal's, two of each file's journal and the archive's own in
// the commit's first phase, the folder's after the master journal's deletion (the commit
// point), two of the journal as the file goes back on the log.
INSTANTIATE_TEST_SUITE_P(
    , YearEndAfterAFailedSync,
    ::testing::Values(
        FailedSyncCase{"WhenTheFolderSyncAfterItsCommitPointFails", SyncOf::kFolderAfterDelete, Told::kDone},
        FailedSyncCase{"WhenTheMasterJournalsSyncBeforeItsCommitPointFails", SyncOf::kMasterJournal, Told::kNotDone},
        FailedSyncCase{"WhenTheJournalOfLeavingTheLogFailsItsFirstSync", SyncOf::kJournal, Told::kNotDone, 0},
        FailedSyncCase{"WhenTheJournalOfLeavingTheLogFailsItsSecondSync", SyncOf::kJournal, Told::kNotDone, 1},
        FailedSyncCase{"WhenTheCurrentJournalFailsItsFirstSync", SyncOf::kJournal, Told::kNotDone, 2},
        FailedSyncCase{"WhenTheCurrentJournalFailsItsSecondSync", SyncOf::kJournal, Told::kNotDone, 3},
        FailedSyncCase{"WhenTheArchivesJournalFailsItsFirstSync", SyncOf::kJournal, Told::kNotDone, 4},
        FailedSyncCase{"WhenTheArchivesJournalFailsItsSecondSync", SyncOf::kJournal, Told::kNotDone, 5},
        FailedSyncCase{"WhenTheArchivesSyncFails", SyncOf::kArchive, Told::kNotDone},
        FailedSyncCase{"WhenTheJournalOfGoingBackOnTheLogFailsItsFirstSync", SyncOf::kJournal, Told::kDone, 6},
        FailedSyncCase{"WhenTheJournalOfGoingBackOnTheLogFailsItsSecondSync", SyncOf::kJournal, Told::kDone, 7},
        FailedSyncCase{"WhenEveryJournalSyncFails", SyncOf::kJournal, Told::kNotDone, 0, kEverySync},
        FailedSyncCase{"WhenEveryJournalSyncFailsFromTheCommitOn", SyncOf::kJournal, Told::kNotDone, 2, kEverySync}),
    CaseName);

// A reversal that marks the closed year's voucher cannot read back whether its commit
// landed: it is answered as a save whose commit is in doubt, with no answer at all.
TEST_F(FailedSyncTest, AReversalOfAClosedYearWhoseCommitMayHaveLandedIsNotAnsweredAsFailed) {
  Book(LEDGER_CASH, kCash, LEDGER_REVENUE, SUBACC_GOODS_SALES, 300);
  const std::string voucher = Text("select max(VoucherId) from Vouchers");
  MoveClockTo(At(2025, 1, 1, 9));
  ASSERT_EQ(NextDay().status, 1);
  std::vector<VoucherLineFields> lines = {WireLine(ACTION_CREDIT, LEDGER_CASH, kCash, 300),
                                          WireLine(ACTION_DEBIT, LEDGER_REVENUE, SUBACC_GOODS_SALES, 300)};
  FailTheNextSyncs(SyncOf::kFolderAfterDelete, 1);
  const RawAnswer a = server().Request(REQ_VOUCHER_SAVE, MakeVoucherBody(Voucher(lines, voucher)).value());
  ASSERT_EQ(SyncFailuresToCome(SyncOf::kFolderAfterDelete), 0) << "the reversal's commit did not meet the failing sync";
  const Told told = TellOf(a, 0);
  EXPECT_EQ(told, Told::kNothing) << a.status << " " << a.Message();
  EXPECT_TRUE(SaidAloud());
  server().RestartAfterAKill();
  long long reversed = -1;
  OnArchive("2024", [&](store::Database& db) {
    store::Statement s = db.Prepare("select min(IsReversed) from Vouchers where VoucherId=?");
    s.BindAll(voucher);
    ASSERT_TRUE(s.Step());
    reversed = s.Int(0);
  });
  if (told != Told::kNothing) {
    EXPECT_EQ(reversed == 1, told == Told::kDone) << a.Message();
  }
}

// A reversal of a closed year's voucher whose sync failed: the archive's voucher marked and
// the reversing voucher posted, or neither, on the running server as after a kill. One whose
// journal's syncs all failed put the reversing voucher into Current.db while the archive
// stayed unmarked, and the next press reversed the voucher a second time.
class ArchivedVoucherReversalTest : public FailedSyncTest {
 protected:
  // The closed year's voucher, and the voucher of the new year that reverses it.
  struct Books {
    std::string voucher;
    std::vector<char> reversal;
  };
  Books CloseAYearWithAVoucher() {
    Book(LEDGER_CASH, kCash, LEDGER_REVENUE, SUBACC_GOODS_SALES, 300);
    Books b;
    b.voucher = Text("select max(VoucherId) from Vouchers");
    MoveClockTo(At(2025, 1, 1, 9));
    EXPECT_EQ(NextDay().status, 1);
    const std::vector<VoucherLineFields> lines = {WireLine(ACTION_CREDIT, LEDGER_CASH, kCash, 300),
                                                  WireLine(ACTION_DEBIT, LEDGER_REVENUE, SUBACC_GOODS_SALES, 300)};
    b.reversal = MakeVoucherBody(Voucher(lines, b.voucher)).value();
    return b;
  }
  long long Reversals(const std::string& voucher) {
    return Number("select count(distinct VoucherId) from Vouchers where ReverseId=?", voucher);
  }
  long long MarkedInTheArchive(const std::string& voucher) {
    long long marked = -1;
    OnArchive("2024", [&](store::Database& db) {
      store::Statement s = db.Prepare("select max(IsReversed) from Vouchers where VoucherId=?");
      s.BindAll(voucher);
      if (s.Step()) marked = s.Int(0);
    });
    return marked;
  }
};

class ReversalAfterAFailedSync : public ArchivedVoucherReversalTest,
                                 public ::testing::WithParamInterface<FailedSyncCase> {};

TEST_P(ReversalAfterAFailedSync, IsStoredOnceAtMostAndAnsweredAsStored) {
  const FailedSyncCase& c = GetParam();
  const Books b = CloseAYearWithAVoucher();
  FailTheNextSyncs(c.sync, c.failures, c.passing);
  const RawAnswer a = server().Request(REQ_VOUCHER_SAVE, b.reversal);
  const bool met = SyncFailuresToCome(c.sync) < c.failures;
  FailTheNextSyncs(c.sync, 0);
  ASSERT_TRUE(met) << "the reversal did not meet the failing sync";
  const Told told = TellOf(a, 0);
  EXPECT_EQ(told, c.told) << a.status << " " << a.Message();
  const long long stored = Reversals(b.voucher);
  EXPECT_EQ(MarkedInTheArchive(b.voucher), stored) << "the two files disagree on the running server";
  if (told != Told::kNothing) {
    EXPECT_EQ(stored, told == Told::kDone ? 1 : 0);
  }
  // Pressed again: refused once stored, stored otherwise.
  const RawAnswer again = server().Request(REQ_VOUCHER_SAVE, b.reversal);
  EXPECT_EQ(again.status, stored == 1 ? HandlerFailure(REQ_VOUCHER_SAVE, 1) : 0) << again.Message();
  server().RestartAfterAKill();
  EXPECT_EQ(Reversals(b.voucher), 1);
  EXPECT_EQ(MarkedInTheArchive(b.voucher), 1);
}

// The reversal's syncs come in the year-end's order (YearEndAfterAFailedSync). Before the
// commit point its outcome cannot be read back: the client is told nothing and looks.
INSTANTIATE_TEST_SUITE_P(
    , ReversalAfterAFailedSync,
    ::testing::Values(
        FailedSyncCase{"WhenTheJournalOfLeavingTheLogFailsItsFirstSync", SyncOf::kJournal, Told::kNotDone, 0},
        FailedSyncCase{"WhenTheMasterJournalsSyncFails", SyncOf::kMasterJournal, Told::kNothing},
        FailedSyncCase{"WhenTheCurrentJournalFailsItsFirstSync", SyncOf::kJournal, Told::kNothing, 2},
        FailedSyncCase{"WhenTheArchivesJournalFailsItsSecondSync", SyncOf::kJournal, Told::kNothing, 5},
        FailedSyncCase{"WhenTheArchivesSyncFails", SyncOf::kArchive, Told::kNothing},
        FailedSyncCase{"WhenTheFolderSyncAfterItsCommitPointFails", SyncOf::kFolderAfterDelete, Told::kNothing},
        FailedSyncCase{"WhenTheJournalOfGoingBackOnTheLogFailsItsFirstSync", SyncOf::kJournal, Told::kDone, 6},
        FailedSyncCase{"WhenEveryJournalSyncFails", SyncOf::kJournal, Told::kNotDone, 0, kEverySync},
        FailedSyncCase{"WhenEveryJournalSyncFailsFromTheCommitOn", SyncOf::kJournal, Told::kNothing, 2, kEverySync}),
    CaseName);

// A closed year that SQLite would not detach from the writer's connection after a reversal
// stayed attached, and every later request that attached it (the next reversal of that year)
// answered -2 until a restart. The connection is opened again, and the next press is
// answered: refused, the voucher being reversed already.
TEST_F(ArchivedVoucherReversalTest, AYearLeftAttachedToTheWriterDoesNotFailTheNextReversal) {
  const Books b = CloseAYearWithAVoucher();
  static std::atomic<bool> refuse{false};
  refuse = true;
  server::detail::SetWriterDetachRefusedHook([] { return refuse.exchange(false); });
  const RawAnswer a = server().Request(REQ_VOUCHER_SAVE, b.reversal);
  server::detail::SetWriterDetachRefusedHook(nullptr);
  ASSERT_EQ(a.status, 0) << a.Message();
  ASSERT_FALSE(refuse) << "the reversal detached no year";
  const RawAnswer again = server().Request(REQ_VOUCHER_SAVE, b.reversal);
  EXPECT_EQ(again.status, HandlerFailure(REQ_VOUCHER_SAVE, 1)) << again.Message();
  EXPECT_EQ(Reversals(b.voucher), 1);
}

}  // namespace
}  // namespace velk::testing
