// The posting engine line by line on a real database: the running balances and their
// invariants over a varied year, the key of each ledger, the registers, the stock-bill
// queue, the moving-average cost, and reversals that change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

#include "server/services/financial_sheet.h"
#include "server/services/posting_engine.h"
#include "server/services/tests/sheet_invariants.h"
#include "server/testing/books_fixture.h"
#include "wire/codes.h"

namespace velk::testing {
namespace {

using server::PostingLine;
using wire::VFLAG_ASSET;
using wire::VFLAG_BILL;
using wire::VFLAG_DEFERRED;
using wire::VFLAG_RECV;

constexpr int kCustomer = 7, kSupplier = 8, kClerk = 5, kGoods = 501;
constexpr const char* kPurchaseBill = "202403000001001";
constexpr const char* kSalesBill = "202403000002001";

// Books with cash, bank, goods in two storage areas and the capital that balances them.
class PostingTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    Opening(1001, 1, 10000.00);
    Opening(1002, 2, 50000.00);
    Opening(1405, 11, 100.00, {.goods = kGoods, .amount = 10});
    Opening(1405, 12, 63.00, {.goods = kGoods, .amount = 7});
    Opening(4001, 0, -60163.00);
    db.Exec("insert into MovAvgCosts(InventoryId,MovAvgCost) values(?,9.59)", kGoods);
    WaitingBill(kPurchaseBill);
    WaitingBill(kSalesBill);
  }

  std::string RecvItemOf(const std::string& voucherSerial) {
    store::CRecordReader rs;
    rs.Open(db, "select RecvItemId from Vouchers where VoucherId=? and RecvItemId<>''", "202403" + voucherSerial);
    return rs.RecordCount() > 0 ? rs.GetString("RecvItemId") : "";
  }

  // The registers and the queue as text, for before/after comparisons.
  std::string Registers() {
    std::ostringstream out;
    for (const char* sql : {"select RecvItemId,Amount,SumofMoney,Style from Receivables order by RecvItemId",
                            "select SubId,MemberId,Amount,SumofMoney,SalvageValue from FixedAssets order by 1,2",
                            "select SubId,MemberId,SumofMoney from DeferredExp order by 1,2",
                            "select BillId,ReverseId,Amount,SumofMoney from AccInvtBills order by BillId",
                            "select InventoryId,MovAvgCost from MovAvgCosts order by 1"}) {
      store::Statement s = db.Prepare(sql);
      while (s.Step()) {
        for (int i = 0; i < s.ColumnCount(); ++i) out << s.Text(i) << '|';
        out << '\n';
      }
    }
    return out.str();
  }

  // Every key's latest closing that is not zero.
  std::map<std::string, std::pair<long long, std::int64_t>> Balances() {
    auto all = LatestClosings(db);
    std::erase_if(all, [](const auto& e) { return e.second.first == 0 && e.second.second == 0; });
    return all;
  }
};

// The whole road of a year in small: receivable items opened and settled, goods bought
// and sold from stock bills, a fixed asset, a deferred item and its amortisation, expenses,
// over three days. Pins every invariant of the running balances at once; a fault in the
// day rows, the key reduction, the sign of a side or the rounding shows as a broken case.
TEST_F(PostingTest, AVariedSetOfVouchersKeepsEveryInvariantOfTheBooks) {
  const std::string d1 = "2024-03-01", d2 = "2024-03-02", d3 = "2024-03-03";
  ASSERT_EQ(Post(d1, {Line(kDebit, 1122, 0, 500.00, {.member = kClerk, .relation = kCustomer, .flag = VFLAG_RECV}),
                      Line(kCredit, 6001, wire::SUBACC_GOODS_SALES, 500.00,
                           {.member = kClerk, .relation = kCustomer, .goods = kGoods})}),
            "");
  const std::string item = RecvItemOf("000001");
  ASSERT_EQ(item, "202400000001");
  EXPECT_EQ(MoneyOf("select SumofMoney from Receivables where Style=4"), 500.00);

  ASSERT_EQ(Post(d1, {Line(kDebit, 1002, 2, 300.00),
                      Line(kCredit, 1122, 0, 300.00, {.relation = kCustomer, .flag = VFLAG_RECV, .recvItem = item})}),
            "");
  EXPECT_EQ(MoneyOf("select SumofMoney from Receivables"), 200.00);

  ASSERT_EQ(Post(d2, {Line(kDebit, 1405, 11, 60.00, {.goods = kGoods, .amount = 5, .bill = kPurchaseBill}),
                      Line(kCredit, 2202, 0, 60.00, {.relation = kSupplier})}),
            "");
  EXPECT_EQ(MoneyOf("select MovAvgCost from MovAvgCosts"), 10.14);  // 223.00 / 22
  ASSERT_EQ(Post(d2, {Line(kDebit, 1601, 9001, 3000.00, {.member = kClerk, .amount = 1, .flag = VFLAG_ASSET}),
                      Line(kCredit, 1002, 2, 3000.00)}),
            "");
  ASSERT_EQ(Post(d2, {Line(kDebit, 1472, 9101, 1200.00, {.member = kClerk, .flag = VFLAG_DEFERRED}),
                      Line(kCredit, 1001, 1, 1200.00)}),
            "");

  ASSERT_EQ(Post(d3, {Line(kDebit, 6401, wire::SUBACC_GOODS_SALES, 32.01,
                           {.member = kClerk, .relation = kCustomer, .goods = kGoods, .amount = 3}),
                      Line(kCredit, 1405, 11, 32.01, {.goods = kGoods, .amount = 3, .bill = kSalesBill})}),
            "");
  EXPECT_EQ(MoneyOf("select MovAvgCost from MovAvgCosts"), 10.05);  // 190.99 / 19
  ASSERT_EQ(
      Post(d3, {Line(kDebit, 6601, wire::SUBACC_BAD_DEBT, 50.00, {.member = kClerk}), Line(kCredit, 1001, 1, 50.00)}),
      "");
  ASSERT_EQ(Post(d3, {Line(kDebit, 6601, wire::SUBACC_AMORTIZATION, 100.00, {.member = kClerk}),
                      Line(kCredit, 1472, 9101, 100.00, {.member = kClerk, .flag = VFLAG_DEFERRED})}),
            "");
  ASSERT_EQ(Post(d3, {Line(kDebit, 1002, 2, 200.00),
                      Line(kCredit, 1122, 0, 200.00, {.relation = kCustomer, .flag = VFLAG_RECV, .recvItem = item})}),
            "");

  EXPECT_EQ(CheckBooks(db, kOpeningDate), std::vector<std::string>{});
  EXPECT_EQ(CountRows("select count(*) from Receivables"), 0);  // settled to zero: gone
  EXPECT_EQ(CountRows("select count(*) from AccInvtBills"), 0);
  EXPECT_EQ(MoneyOf("select SumofMoney from FixedAssets where SubId=9001 and MemberId=5"), 3000.00);
  EXPECT_EQ(MoneyOf("select SalvageValue from FixedAssets where SubId=9001"), 3000.00);
  EXPECT_EQ(MoneyOf("select SumofMoney from DeferredExp where SubId=9101 and MemberId=5"), 1100.00);
  // A credit-side account carries a negative balance.
  EXPECT_EQ(MoneyOf("select CloseSum from FinancialSheet where LedgerId=2202"), -60.00);
  // Two postings of one key on one day share the day's row.
  EXPECT_EQ(CountRows("select count(*) from FinancialSheet where LedgerId=1002 and CountDate='" + d1 + "'"), 1);
  EXPECT_EQ(MoneyOf("select DebitSum from FinancialSheet where LedgerId=1002 and CountDate='" + d3 + "'"), 200.00);
}

// Each ledger keeps only its own dimensions in the key; the journal keeps the line's own.
// A wrong reduction splits or merges balances that statements add up per key.
TEST_F(PostingTest, EachLedgerKeepsOnlyItsOwnDimensionsInTheKey) {
  struct Case {
    int ledger;
    int member, relation, goods;  // what the key keeps of member 5, relation 7, goods 501
  };
  const Case cases[] = {
      {1001, 0, 0, 0},
      {1122, 0, kCustomer, 0},
      {1221, kClerk, kCustomer, 0},
      {1261, 0, kCustomer, kGoods},
      {1405, 0, 0, kGoods},
      {1601, kClerk, 0, 0},
      {2241, kClerk, kCustomer, 0},
      {6601, kClerk, 0, 0},
      {4103, 0, 0, 0},
      {6001, kClerk, kCustomer, kGoods},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ledger);
    ASSERT_EQ(Post("2024-03-04",
                   {Line(kDebit, c.ledger, 3, 1.00, {.member = kClerk, .relation = kCustomer, .goods = kGoods})}),
              "");
    EXPECT_EQ(CountRows("select count(*) from FinancialSheet where IdString='" +
                        wire::FinancialSheetKey(c.ledger, 3, c.member, c.relation, c.goods) + "'"),
              1);
    EXPECT_EQ(CountRows("select count(*) from Vouchers where LedgerId=" + std::to_string(c.ledger) +
                        " and MemberId=5 and BsRelationId=7 and "
                        "InventoryId=501"),
              1);
  }
}

// The first posting of a new day opens with the key's previous closing, not with zero and
// not with the opening of the year.
TEST_F(PostingTest, ANewDayOpensWithThePreviousClosing) {
  ASSERT_EQ(Post("2024-03-02", {Line(kCredit, 1001, 1, 250.00), Line(kDebit, 1002, 2, 250.00)}), "");
  ASSERT_EQ(Post("2024-03-05", {Line(kCredit, 1001, 1, 10.00), Line(kDebit, 1002, 2, 10.00)}), "");
  store::CRecordReader rs;
  rs.Open(db, "select * from FinancialSheet where LedgerId=1001 and CountDate='2024-03-05'");
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs.GetDouble("OpenSum"), 9750.00);
  EXPECT_EQ(rs.GetDouble("CreditSum"), 10.00);
  EXPECT_EQ(rs.GetDouble("CloseSum"), 9740.00);
  EXPECT_EQ(CheckBooks(db, kOpeningDate), std::vector<std::string>{});
}

// The moving-average cost runs over every storage area's latest closing; a total of zero
// pieces keeps the last cost instead of dividing by zero.
TEST_F(PostingTest, TheMovingAverageCostSpansAllStorageAreasAndSurvivesZeroStock) {
  ASSERT_EQ(Post("2024-03-02",
                 {Line(kCredit, 1405, 11, 100.00, {.goods = kGoods, .amount = 10}), Line(kDebit, 1001, 1, 100.00)}),
            "");
  // 3 pieces for 30.00 into area 11 beside 7 pieces worth 63.00 in area 12: 93.00 / 10.
  ASSERT_EQ(Post("2024-03-03",
                 {Line(kDebit, 1405, 11, 30.00, {.goods = kGoods, .amount = 3}), Line(kCredit, 1001, 1, 30.00)}),
            "");
  EXPECT_EQ(MoneyOf("select MovAvgCost from MovAvgCosts"), 9.30);
  ASSERT_EQ(Post("2024-03-04",
                 {Line(kCredit, 1405, 12, 63.00, {.goods = kGoods, .amount = 7}), Line(kDebit, 1001, 1, 63.00)}),
            "");
  EXPECT_EQ(MoneyOf("select MovAvgCost from MovAvgCosts"), 10.00);
  ASSERT_EQ(Post("2024-03-05",
                 {Line(kCredit, 1405, 11, 30.00, {.goods = kGoods, .amount = 3}), Line(kDebit, 1001, 1, 30.00)}),
            "");
  EXPECT_EQ(MoneyOf("select MovAvgCost from MovAvgCosts"), 10.00);
  EXPECT_EQ(CheckBooks(db, kOpeningDate), std::vector<std::string>{});
}

// Every save commits each page it wrote, and this SQLite writes a page for an update even
// when the row's bytes stay the same: a sale at the average cost, the commonest stock line,
// rewrote the goods' cost row with its own value and made every such save pay a page more.
// Pins that the row is rewritten only when the cost moves, and a new goods' row still comes.
TEST_F(PostingTest, AStockLineRewritesTheMovingAverageOnlyWhenItMoves) {
  db.ExecScript(
      "create temp table Rewrites(InventoryId INTEGER);"
      "create temp trigger CountRewrites after update on main.MovAvgCosts "
      "begin insert into Rewrites values(new.InventoryId); end");
  const auto rewrites = [&] { return MoneyOf("select count(*) from Rewrites"); };
  // 163.00 over 17 pieces is 9.59 a piece; selling 3 of them at that cost leaves 134.23 over 14, still 9.59.
  ASSERT_EQ(Post("2024-03-02",
                 {Line(kCredit, 1405, 11, 28.77, {.goods = kGoods, .amount = 3}), Line(kDebit, 1001, 1, 28.77)}),
            "");
  EXPECT_EQ(MoneyOf("select MovAvgCost from MovAvgCosts"), 9.59);
  EXPECT_EQ(rewrites(), 0);
  // Bought dearer, the cost moves: 164.23 over 17.
  ASSERT_EQ(Post("2024-03-03",
                 {Line(kDebit, 1405, 12, 30.00, {.goods = kGoods, .amount = 3}), Line(kCredit, 1001, 1, 30.00)}),
            "");
  EXPECT_EQ(MoneyOf("select MovAvgCost from MovAvgCosts"), 9.66);
  EXPECT_EQ(rewrites(), 1);
  // Goods without a row get one with their first cost.
  db.Exec("delete from MovAvgCosts");
  ASSERT_EQ(
      Post("2024-03-04", {Line(kCredit, 1405, 11, 9.66, {.goods = kGoods, .amount = 1}), Line(kDebit, 1001, 1, 9.66)}),
      "");
  EXPECT_EQ(MoneyOf("select MovAvgCost from MovAvgCosts where InventoryId=" + std::to_string(kGoods)), 9.66);
  EXPECT_EQ(rewrites(), 1);
}

// A unit cost of 8,485.71 for 6 pieces (1,414.285, 1,414.2849999999999 in binary) was kept
// 1,414.28 as the goods' moving average and as a bought holding's salvage per unit. Each unit
// cost is the money divided in whole cents and rounded once, a half cent up, whatever the
// signs of the money and the pieces.
TEST_F(PostingTest, AUnitCostOfHalfACentRoundsUp) {
  const struct {
    const char* name;
    int action;  // of the stock or holding line
    double money;
    int pieces;
    double cost;
  } cases[] = {
      {"6 pieces at 8,485.71", kDebit, 8485.71, 6, 1414.29},
      {"2 pieces at 0.03", kDebit, 0.03, 2, 0.02},
      {"3 pieces at 100.00", kDebit, 100.00, 3, 33.33},
      {"2 pieces at 0.03 taken out before any came in", kCredit, 0.03, 2, 0.02},
  };
  int id = 600;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int other = c.action == kDebit ? kCredit : kDebit;
    ++id;
    ASSERT_EQ(Post("2024-03-02", {Line(c.action, 1405, 11, c.money, {.goods = id, .amount = c.pieces}),
                                  Line(other, 1001, 1, c.money)}),
              "");
    EXPECT_EQ(MoneyOf("select MovAvgCost from MovAvgCosts where InventoryId=" + std::to_string(id)), c.cost);
    ASSERT_EQ(Post("2024-03-02",
                   {Line(c.action, 1601, id, c.money, {.member = kClerk, .amount = c.pieces, .flag = VFLAG_ASSET}),
                    Line(other, 1001, 1, c.money)}),
              "");
    EXPECT_EQ(MoneyOf("select SalvageValue from FixedAssets where SubId=" + std::to_string(id)), c.cost);
  }
}

// A fixed asset goes when both its quantity and its value reach zero, and only then.
TEST_F(PostingTest, AFixedAssetRowGoesOnlyWhenQuantityAndValueReachZero) {
  ASSERT_EQ(Post("2024-03-02", {Line(kDebit, 1601, 9001, 800.00, {.member = kClerk, .amount = 2, .flag = VFLAG_ASSET}),
                                Line(kCredit, 1001, 1, 800.00)}),
            "");
  ASSERT_EQ(Post("2024-03-02", {Line(kCredit, 1601, 9001, 700.00, {.member = kClerk, .amount = 2, .flag = VFLAG_ASSET}),
                                Line(kDebit, 1001, 1, 700.00)}),
            "");
  EXPECT_EQ(CountRows("select count(*) from FixedAssets where Amount=0"), 1);
  EXPECT_EQ(MoneyOf("select SumofMoney from FixedAssets"), 100.00);
  ASSERT_EQ(Post("2024-03-03", {Line(kCredit, 1601, 9001, 100.00, {.member = kClerk, .flag = VFLAG_ASSET}),
                                Line(kDebit, 1001, 1, 100.00)}),
            "");
  EXPECT_EQ(CountRows("select count(*) from FixedAssets"), 0);
}

// The kind of a new receivable memo item and the side that adds to it, per ledger. A wrong
// kind files transit revenue as a customer's debt; a wrong side doubles instead of settles.
// The voucher dialogs flag the transit revenue of a sale or an operating income on account
// (with the handler named, as on every line of theirs), the cash or bank line of funds lent
// and the prepayment line of a prepayment turned receivable.
TEST_F(PostingTest, ANewReceivableItemTakesItsKindAndSignFromTheLine) {
  struct Case {
    int action, ledger, sub, member;
    int style;
    double sum;
  };
  const Case cases[] = {
      {kDebit, 1122, 0, 0, wire::RECVITEM_BSRL, 40.00},
      {kDebit, 1122, 0, kClerk, wire::RECVITEM_MEMBER, 40.00},
      {kCredit, 1122, 0, 0, wire::RECVITEM_BSRL, -40.00},
      {kCredit, 6001, wire::SUBACC_OPERATING_TRANSIT, kClerk, wire::RECVITEM_REVENUE_TRANSIT, 40.00},
      {kCredit, 6001, wire::SUBACC_GOODS_TRANSIT, 0, wire::RECVITEM_SALES_TRANSIT, 40.00},
      {kCredit, 6001, wire::SUBACC_GOODS_TRANSIT, kClerk, wire::RECVITEM_SALES_TRANSIT, 40.00},
      {kCredit, 1001, 1, kClerk, wire::RECVITEM_MEMBER, 40.00},
      {kCredit, 1123, 0, kClerk, wire::RECVITEM_MEMBER, 40.00},
      {kDebit, 2203, 0, 0, wire::RECVITEM_BSRL, -40.00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ledger * 10 + c.action);
    db.Exec("delete from Receivables");
    ASSERT_EQ(Post("2024-03-02", {Line(c.action, c.ledger, c.sub, 40.00,
                                       {.member = c.member, .relation = kCustomer, .flag = VFLAG_RECV})}),
              "");
    store::CRecordReader rs;
    rs.Open(db, "select * from Receivables");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.GetInt("Style"), c.style);
    EXPECT_EQ(rs.GetDouble("SumofMoney"), c.sum);
    EXPECT_EQ(rs.GetString("CountDate"), "2024-03-02");
    EXPECT_EQ(rs.GetString("RecvItemId"), posted[0].RecvItemId);
  }
}

// A new item of zero quantity and money takes a number but leaves no row behind.
TEST_F(PostingTest, AZeroReceivableItemTakesANumberButWritesNoRow) {
  ASSERT_EQ(Post("2024-03-02", {Line(kDebit, 1122, 0, 0.00, {.relation = kCustomer, .flag = VFLAG_RECV})}), "");
  EXPECT_EQ(CountRows("select count(*) from Receivables"), 0);
  EXPECT_EQ(CountRows("select LastAllocRecvItemId from SystemPara"), 1);
  EXPECT_EQ(RecvItemOf("000001"), "202400000001");
}

// A line of an action type other than debit or credit is booked on the credit side and
// leaves the registers as they were.
TEST_F(PostingTest, AnUnknownActionTypeIsACreditThatMovesNoRegister) {
  ASSERT_EQ(Post("2024-03-02", {Line(kDebit, 1601, 9001, 500.00, {.member = kClerk, .amount = 1, .flag = VFLAG_ASSET}),
                                Line(kCredit, 1001, 1, 500.00)}),
            "");
  const std::string before = Registers();
  ASSERT_EQ(
      Post("2024-03-02", {Line(3, 1601, 9001, 100.00,
                               {.member = kClerk, .amount = 1, .flag = VFLAG_ASSET | VFLAG_DEFERRED | VFLAG_RECV})}),
      "");
  EXPECT_EQ(Registers(), before);
  EXPECT_EQ(MoneyOf("select CreditSum from FinancialSheet where LedgerId=1601"), 100.00);
}

// The stock-bill queue: a bill leaves it when a line books it and only then; a second
// booking, a second give-back and a bill that cannot be found are refused with their
// messages, and a refused voucher leaves nothing behind.
TEST_F(PostingTest, TheStockBillQueueRefusesWhatCannotHappen) {
  EXPECT_EQ(Post("2024-03-02", {Line(kDebit, 1405, 11, 60.00, {.goods = kGoods, .amount = 5, .bill = kPurchaseBill}),
                                Line(kDebit, 1405, 11, 60.00, {.goods = kGoods, .amount = 5, .bill = kPurchaseBill})}),
            server::MSG_BILL_NOT_WAITING);
  EXPECT_EQ(CountRows("select count(*) from AccInvtBills"), 2);
  EXPECT_EQ(CountRows("select count(*) from Vouchers"), 0);

  EXPECT_EQ(Post("2024-03-02",
                 {Line(kCredit, 1405, 11, 60.00, {.goods = kGoods, .flag = VFLAG_BILL, .bill = kPurchaseBill})}),
            server::MSG_BILL_ALREADY_WAITING);
  EXPECT_EQ(Post("2024-03-02",
                 {Line(kCredit, 1405, 11, 60.00, {.goods = kGoods, .flag = VFLAG_BILL, .bill = "202403000009001"})}),
            server::MSG_BILL_NOT_RESTORED);
  EXPECT_EQ(Post("2024-03-02", {Line(kDebit, 1405, 11, 60.00, {.goods = kGoods, .bill = "202403000009001"})}),
            server::MSG_BILL_NOT_WAITING);

  // Blanks around a bill number are not part of it.
  EXPECT_EQ(Post("2024-03-02", {Line(kDebit, 1405, 11, 60.00,
                                     {.goods = kGoods, .amount = 5, .bill = std::string(" ") + kPurchaseBill + " "})}),
            "");
  EXPECT_EQ(CountRows(std::string("select count(*) from Vouchers where BillId='") + kPurchaseBill + "'"), 1);
}

// A stock bill and the red-ink bill that reverses it cancel out in the queue when the
// voucher that booked one of them is reversed while the other still waits, in both orders.
TEST_F(PostingTest, AGivenBackBillCancelsAgainstItsWaitingCounterpart) {
  const std::string redInk = "202403000003001";  // reverses the purchase bill
  ASSERT_EQ(Post("2024-03-02", {Line(kDebit, 1405, 11, 60.00, {.goods = kGoods, .amount = 5, .bill = kPurchaseBill}),
                                Line(kCredit, 1001, 1, 60.00)}),
            "");
  WaitingBill(redInk, kPurchaseBill);
  const std::vector<PostingLine> purchase = posted;
  ASSERT_EQ(Post("2024-03-03", {Reversing(purchase[0]), Reversing(purchase[1])}), "");
  EXPECT_EQ(CountRows("select count(*) from AccInvtBills where BillId in ('" + redInk + "','" + kPurchaseBill + "')"),
            0);

  // The other order: the red-ink bill is booked, the bill it reverses is put back to wait.
  db.Exec("delete from AccInvtBills");
  db.Exec("insert into AccInvtBills select * from InvtBills where BillId=?", redInk);
  ASSERT_EQ(Post("2024-03-04", {Line(kCredit, 1405, 11, 60.00, {.goods = kGoods, .amount = 5, .bill = redInk}),
                                Line(kDebit, 1001, 1, 60.00)}),
            "");
  db.Exec("insert into AccInvtBills select * from InvtBills where BillId=?", kPurchaseBill);
  const std::vector<PostingLine> booking = posted;
  ASSERT_EQ(Post("2024-03-05", {Reversing(booking[0]), Reversing(booking[1])}), "");
  EXPECT_EQ(CountRows("select count(*) from AccInvtBills"), 0);
  EXPECT_EQ(CheckBooks(db, kOpeningDate), std::vector<std::string>{});
}

// A voucher and its mirror image leave every balance, register, queue entry and cost as
// they were: the reversal road the finance client takes for each kind of voucher.
TEST_F(PostingTest, AVoucherAndItsReversalTogetherChangeNothing) {
  const std::vector<std::vector<PostingLine>> vouchers = {
      {Line(kDebit, 1122, 0, 500.00, {.member = kClerk, .relation = kCustomer, .flag = VFLAG_RECV}),
       Line(kCredit, 6001, wire::SUBACC_GOODS_SALES, 500.00, {.relation = kCustomer, .goods = kGoods})},
      {Line(kDebit, 1405, 11, 60.00, {.goods = kGoods, .amount = 5, .bill = kPurchaseBill}),
       Line(kCredit, 2202, 0, 60.00, {.relation = kSupplier})},
      {Line(kDebit, 1601, 9001, 3000.00, {.member = kClerk, .amount = 1, .flag = VFLAG_ASSET}),
       Line(kCredit, 1002, 2, 3000.00)},
      {Line(kDebit, 1472, 9101, 1200.00, {.member = kClerk, .flag = VFLAG_DEFERRED}), Line(kCredit, 1001, 1, 1200.00)},
      {Line(kDebit, 6401, wire::SUBACC_GOODS_SALES, 28.77, {.goods = kGoods, .amount = 3}),
       Line(kCredit, 1405, 12, 28.77, {.goods = kGoods, .amount = 3, .bill = kSalesBill})},
  };
  int day = 2;
  for (const auto& lines : vouchers) {
    SCOPED_TRACE(lines[0].LedgerId);
    const auto balances = Balances();
    const std::string registers = Registers();
    const std::string date = "2024-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
    ++day;
    ASSERT_EQ(Post(date, lines), "");
    std::vector<PostingLine> mirror;
    for (const PostingLine& l : posted) mirror.push_back(Reversing(l));
    ASSERT_EQ(Post(date, mirror), "");
    EXPECT_EQ(Balances(), balances);
    EXPECT_EQ(Registers(), registers);
  }
  EXPECT_EQ(CheckBooks(db, kOpeningDate), std::vector<std::string>{});
}

// Vouchers of every kind drawn from a generator, posted and reversed in a shuffled order.
class ShuffledReversalTest : public PostingTest {
 protected:
  static constexpr int kSteps = 50;

  void SetUp() override {
    PostingTest::SetUp();
    for (int b = 1; b <= kSteps; ++b) WaitingBill(BillOf(b));
  }

  static std::string BillOf(int n) {
    char id[16];
    std::snprintf(id, sizeof id, "20240310%04d001", n);
    return id;
  }

  int Pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

  // A sale on account opening an item, a receipt against an open item (now and then the
  // whole of it), a purchase or a sale booking its own stock bill, an asset bought or written
  // down (now and then to no value, its pieces kept or not), a deferred item bought or used
  // up. Odd cents throughout.
  std::vector<PostingLine> NextVoucher(int bill) {
    const double m = (1 + Pick(99999)) / 100.0;
    const int member = kClerk + Pick(2), relation = kCustomer + Pick(2), area = 11 + Pick(2);
    const int asset = 9001 + Pick(2);
    const std::string where = " where SubId=" + std::to_string(asset) + " and MemberId=" + std::to_string(member);
    switch (Pick(items.empty() ? 6 : 7)) {
      case 0:
        return {Line(kDebit, 1122, 0, m, {.member = member, .relation = relation, .flag = VFLAG_RECV}),
                Line(kCredit, 6001, wire::SUBACC_GOODS_SALES, m, {.relation = relation, .goods = kGoods})};
      case 1:
        return {Line(kDebit, 1405, area, m, {.goods = kGoods, .amount = 1 + Pick(5), .bill = BillOf(bill)}),
                Line(kCredit, 2202, 0, m, {.relation = kSupplier})};
      case 2:
        return {Line(kDebit, 6401, wire::SUBACC_GOODS_SALES, m, {.goods = kGoods, .amount = 1}),
                Line(kCredit, 1405, area, m, {.goods = kGoods, .amount = 1 + Pick(3), .bill = BillOf(bill)})};
      case 3:
        return {Line(kDebit, 1601, asset, m, {.member = member, .amount = Pick(3), .flag = VFLAG_ASSET}),
                Line(kCredit, 1002, 2, m)};
      case 4: {
        const bool whole = Pick(2) == 0 && CountRows("select count(*) from FixedAssets" + where) == 1;
        const double value = whole ? MoneyOf("select SumofMoney from FixedAssets" + where) : m;
        // Written down to nothing, with or without its pieces.
        const int pieces = whole && Pick(2) == 0 ? CountRows("select Amount from FixedAssets" + where) : Pick(2);
        return {Line(kCredit, 1601, asset, value, {.member = member, .amount = pieces, .flag = VFLAG_ASSET}),
                Line(kDebit, 6601, wire::SUBACC_DEPRECIATION, value, {.member = member})};
      }
      case 5: {
        const bool bought = Pick(2) == 0;
        const double left =
            MoneyOf("select ifnull(sum(SumofMoney),-1) from DeferredExp where SubId=9101 and MemberId=" +
                    std::to_string(member));
        const double value = !bought && left > 0 && Pick(2) == 0 ? left : m;
        return {Line(bought ? kDebit : kCredit, 1472, 9101, value, {.member = member, .flag = VFLAG_DEFERRED}),
                Line(bought ? kCredit : kDebit, 1001, 1, value)};
      }
      default: {
        const std::size_t k = static_cast<std::size_t>(Pick(static_cast<int>(items.size())));
        const auto& [item, customer] = items[k];
        const double open =
            MoneyOf("select ifnull(sum(SumofMoney),0) from Receivables where RecvItemId='" + item + "'");
        const double value = open > 0 && Pick(2) == 0 ? open : m;
        return {Line(kDebit, 1002, 2, value),
                Line(kCredit, 1122, 0, value, {.relation = customer, .flag = VFLAG_RECV, .recvItem = item})};
      }
    }
  }

  // Every register row agrees with its key's running balance (each line on 1122, 1601 and
  // 1472 here keeps its register): the items of a customer sum to its receivable, an asset's
  // pieces and value and a deferred item's value are its key's closing.
  std::vector<std::string> RegistersAgreeWithTheSheet() {
    std::map<std::string, std::pair<long long, std::int64_t>> registers;
    for (const char* sql : {"select 1122,0,0,BsRelationId,0,sum(Amount),sum(SumofMoney) from Receivables "
                            "group by BsRelationId",
                            "select 1601,SubId,MemberId,0,0,Amount,SumofMoney from FixedAssets",
                            "select 1472,SubId,MemberId,0,0,0,SumofMoney from DeferredExp"}) {
      store::Statement s = db.Prepare(sql);
      while (s.Step()) {
        const auto id = [&](int column) { return static_cast<int>(s.Int(column)); };
        const std::string key = wire::FinancialSheetKey(id(0), id(1), id(2), id(3), 0);
        registers[key] = {s.Int(0) == 1472 ? 0 : s.Int(5), text::ToCents(s.Double(6))};
      }
    }
    std::vector<std::string> broken;
    for (auto [key, closing] : Balances()) {
      if (key.starts_with("1472")) closing.first = 0;
      if (!key.starts_with("1122") && !key.starts_with("1601") && !key.starts_with("1472")) continue;
      if (registers[key] != closing) broken.push_back("register differs from the sheet: " + key);
      registers.erase(key);
    }
    for (const auto& [key, value] : registers)
      if (value != std::pair<long long, std::int64_t>{0, 0}) broken.push_back("register without balance: " + key);
    return broken;
  }

  std::mt19937 rng;
  std::vector<std::pair<std::string, int>> items;  // the memo items so far, their customers
};

// Reversals need not follow their voucher. A receipt drives an item to zero (the row goes)
// before the sale that opened it is reversed (the row comes back, negative); an asset is
// written down to nothing before its purchase is reversed; bills are given back while
// others wait. At every step the registers agree with the running balances, and once every
// voucher is reversed every balance, register entry, waiting stock bill and the moving
// average cost are as they were at the opening.
TEST_F(ShuffledReversalTest, VouchersReversedInAnyOrderLeaveTheBooksAsTheyWere) {
  const auto balances = Balances();
  const std::string registers = Registers();
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    rng.seed(seed);
    items.clear();
    std::vector<std::vector<PostingLine>> standing;  // posted and not reversed yet
    std::string day;                                 // the financial date only moves on: three vouchers a day
    const auto reverse = [&](std::size_t k) {
      std::vector<PostingLine> mirror;
      for (const PostingLine& l : standing[k]) mirror.push_back(Reversing(l));
      standing.erase(standing.begin() + static_cast<std::ptrdiff_t>(k));
      return Post(day, mirror);
    };
    for (int step = 1; step <= kSteps; ++step) {
      char date[16];
      std::snprintf(date, sizeof date, "2024-%02u-%02d", 3 + seed, 10 + step / 3);  // month/seed
      day = date;
      if (!standing.empty() && Pick(3) == 0) {
        ASSERT_EQ(reverse(static_cast<std::size_t>(Pick(static_cast<int>(standing.size())))), "");
      } else {
        ASSERT_EQ(Post(day, NextVoucher(step)), "");
        for (const PostingLine& l : posted)
          if (!l.RecvItemId.empty()) items.emplace_back(l.RecvItemId, l.BsRelationId);
        standing.push_back(posted);
      }
      ASSERT_EQ(RegistersAgreeWithTheSheet(), std::vector<std::string>{}) << "step " << step;
    }
    ASSERT_EQ(CheckBooks(db, kOpeningDate), std::vector<std::string>{});
    std::shuffle(standing.begin(), standing.end(), rng);
    while (!standing.empty()) {
      ASSERT_EQ(reverse(standing.size() - 1), "");
      ASSERT_EQ(RegistersAgreeWithTheSheet(), std::vector<std::string>{});
    }
    EXPECT_EQ(CheckBooks(db, kOpeningDate), std::vector<std::string>{});
    EXPECT_EQ(Balances(), balances);
    EXPECT_EQ(Registers(), registers);
  }
}

}  // namespace
}  // namespace velk::testing
