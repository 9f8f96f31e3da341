// Establishing the accounts (50202) over the request protocol: the first state of the books
// built from the opening balances, the checks that leave everything as it was, and what
// the clients may do afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/services/establish_accounts.h"
#include "server/services/tests/period_fixture.h"
#include "wire/finsheet_records.h"
#include "wire/relation_balance_records.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

using namespace wire;
using namespace server;

constexpr int kRefused = HandlerFailure(REQ_ESTABLISH_ACCOUNTS, 1);
constexpr int kUnbalanced = HandlerFailure(REQ_ESTABLISH_ACCOUNTS, 2);

class EstablishTest : public PeriodTest {
 protected:
  std::string Sheet(const std::string& where) {
    return Text(
        "select group_concat(r,' ') from (select IdString||':'||CloseAmount||'/'||"
        "printf('%.2f',CloseSum)||'@'||CountDate as r from FinancialSheet where " +
        where + " order by IdString)");
  }
  long long Count(const std::string& table) { return Number("select count(*) from " + table); }
};

// The whole first state: every sheet, register and memo item from the standard opening
// rows, the movement tables emptied (stock detail numbered from 1 again), the books
// balanced, and the accounts marked established with the start date.
TEST_F(EstablishTest, BuildsTheFirstStateOfTheBooksFromTheOpeningRows) {
  Sql("insert into InvtDetail(KeepTime,BillId,SubId,InventoryId,Amount) values('x','1',1,1,1)");
  Sql("insert into Vouchers(VoucherId,LedgerId) values('202312000001',1001)");
  Sql("insert into InvcBills(BillId) values('23123100001001')");
  Sql("insert into FinancialSheet(CountDate,LedgerId,IdString,CloseSum) values('2023-12-31',1001,'x',5)");
  Sql("update SystemPara set LastAllocVchMonth='2023-12',LastAllocVchId=17");
  AddOpenings(StandardOpening());

  const RawAnswer a = Establish("2024-01-02");
  ASSERT_EQ(a.status, 0) << a.Message();
  EXPECT_TRUE(a.body.empty());
  EXPECT_TRUE(server().Notices().empty());

  EXPECT_EQ(Text("select IsAccEstablished||' '||OstrelDate||' '||CurrentAccDate||' '||"
                 "LastAllocVchId||'['||LastAllocVchMonth||']' from SystemPara"),
            "1 2024-01-02 2024-01-02 0[]");
  EXPECT_EQ(Text("select group_concat(TheYear||'/'||IsCurrent) from Years"), "2024/1");
  EXPECT_EQ(Count("Vouchers"), 0);
  EXPECT_EQ(Count("InvcBills"), 0);

  // Assets as they are, liabilities and equity negated; the receivable keeps its relation,
  // stock its goods, goods consigned out their partner and goods; goods held for others
  // without money have no row.
  const std::string day = "@2024-01-02";
  EXPECT_EQ(Sheet("1"), FinancialSheetKey(LEDGER_CASH, kCash, 0, 0, 0) + ":0/10000.00" + day + " " +
                            FinancialSheetKey(LEDGER_BANK, kBank, 0, 0, 0) + ":0/50000.00" + day + " " +
                            FinancialSheetKey(LEDGER_RECEIVABLE, 0, 0, kRelation, 0) + ":0/3000.00" + day + " " +
                            FinancialSheetKey(LEDGER_CONSIGNED_OUT, 0, 0, kRelation, kGoods2) + ":5/50.00" + day + " " +
                            FinancialSheetKey(LEDGER_STOCK, kArea1, 0, 0, kGoods) + ":10/100.00" + day + " " +
                            FinancialSheetKey(LEDGER_STOCK, kArea2, 0, 0, kGoods) + ":30/200.00" + day + " " +
                            FinancialSheetKey(LEDGER_DEFERRED, kRent, kHandler, 0, 0) + ":0/1200.00" + day + " " +
                            FinancialSheetKey(LEDGER_FIXED_ASSET, kTruck, kHandler, 0, 0) + ":1/3600.00" + day + " " +
                            FinancialSheetKey(LEDGER_PAYABLE, 0, 0, kRelation, 0) + ":0/-2000.00" + day + " " +
                            FinancialSheetKey(LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0) + ":0/-66150.00" + day);
  OnCurrent([](store::Database& db) {
    EXPECT_EQ(CheckSheetRows(db), std::vector<std::string>{});
    EXPECT_EQ(CheckClosingsSumToZero(db), std::vector<std::string>{});
  });

  // Stock: own stock in both areas, raised by what is held for others in area 1.
  EXPECT_EQ(InvtSheetAt("2024-01-02", kArea1, kGoods), (InvtSheetRow{13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13}));
  EXPECT_EQ(InvtSheetAt("2024-01-02", kArea2, kGoods), (InvtSheetRow{30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30}));
  EXPECT_EQ(Text("select group_concat(Id||':'||BillId||':'||Amount||':'||KeepTime||':'||Descript,' ') "
                 "from InvtDetail"),
            "1:0:10:2024-01-02 00:00:00:初始建帐期初库存 2:0:30:2024-01-02 00:00:00:初始建帐期初库存");
  EXPECT_EQ(ConsignSheetAt("2024-01-02", kArea1, kGoods2, kRelation), (ConsignSheetRow{0, -5, 0, 0, 0, 0, 0, -5}));
  EXPECT_EQ(ConsignSheetAt("2024-01-02", kArea1, kGoods, kRelation), (ConsignSheetRow{3, 0, 0, 0, 0, 0, 3, 0}));
  EXPECT_EQ(Text("select group_concat(InventoryId||':'||MovAvgCost) from MovAvgCosts"),
            std::to_string(kGoods) + ":7.5");

  EXPECT_EQ(Text("select SumofMoney||'/'||PreciPeriod||'/'||OrgCost||'/'||OrgPeriod from DeferredExp "
                 "where SubId=? and MemberId=?",
                 kRent, kHandler),
            "1200.0/12/1200.0/12");
  EXPECT_EQ(Text("select Amount||'/'||SumofMoney||'/'||SalvageValue||'/'||PreciPeriod||'/'||OrgAmount"
                 "||'/'||OrgCost||'/'||OrgPeriod from FixedAssets where SubId=? and MemberId=?",
                 kTruck, kHandler),
            "1/3600.0/360.0/36/1/3600.0/36");
  EXPECT_EQ(Text("select RecvItemId||'/'||BsRelationId||'/'||Style||'/'||SumofMoney||'/'||Descript"
                 "||'/'||CountDate from Receivables"),
            "202400000001/" + std::to_string(kRelation) + "/1/3000.0/初始建帐转入/2024-01-02");
  // The opening rows stay listable.
  EXPECT_EQ(ListOpening(LEDGER_CASH).status, 1);
}

// Only after establishing may the finance, bill and warehouse clients sign in; changing
// opening rows afterwards no longer touches the books.
TEST_F(EstablishTest, ClientsSignInAfterwardsAndOpeningRowsNoLongerMoveTheBooks) {
  AddOpenings(StandardOpening());
  for (char kind : {'5', '2', '3'}) {
    EXPECT_EQ(server().Login(kind), RESULT_SYSTEM_ERROR) << kind;
  }
  ASSERT_EQ(server().Login('4'), 1);
  ASSERT_EQ(Establish("2024-01-02").status, 0);
  for (char kind : {'5', '2', '3'}) EXPECT_EQ(server().Login(kind), 1) << kind;

  const std::string before = Sheet("1");
  EXPECT_EQ(AddOpening({LEDGER_CASH, kBank + 0, 0, 0, 0, "1.00"}).status, HandlerFailure(REQ_OPENING_ADD, 1));
  EXPECT_EQ(AddOpening({LEDGER_BANK, kBank, 0, 0, 0, "1.00"}).status, HandlerFailure(REQ_OPENING_ADD, 2));
  EXPECT_EQ(DeleteOpening(StandardOpening()[0]).status, 0);
  EXPECT_EQ(AddOpening({LEDGER_CASH, kCash, 0, 0, 0, "99999.00"}).status, 0);
  EXPECT_EQ(Sheet("1"), before);
}

// Every refusal leaves the system as it was: not established, the financial date where it
// was, no sheet rows. The start date must be a real date; the money must balance to the
// cent; the start may not lie after the server's clock; and a second establishing is
// refused once the first has succeeded.
TEST_F(EstablishTest, RefusalsChangeNothing) {
  AddOpenings(StandardOpening());
  const std::string accDate = AccDate();
  struct Case {
    const char* what;
    std::string date;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"no such day", "2024-02-30", kRefused, MSG_BAD_START_DATE},
      {"not the form", "2024/01/02", kRefused, MSG_BAD_START_DATE},
      {"no date", "", kRefused, MSG_BAD_START_DATE},
      {"tomorrow", "2024-01-03", kRefused, MSG_START_AFTER_CLOCK},
  };
  for (const Case& c : cases) {
    const RawAnswer a = Establish(c.date);
    EXPECT_EQ(a.status, c.status) << c.what;
    EXPECT_EQ(a.Message(), c.message) << c.what;
  }
  // One cent short.
  ASSERT_EQ(DeleteOpening({LEDGER_PAID_IN_CAPITAL}).status, 0);
  ASSERT_EQ(AddOpening({LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "66149.99"}).status, 0);
  const RawAnswer unbalanced = Establish("2024-01-02");
  EXPECT_EQ(unbalanced.status, kUnbalanced);
  EXPECT_EQ(unbalanced.Message(), MSG_OPENING_UNBALANCED);

  EXPECT_EQ(Number("select IsAccEstablished from SystemPara"), 0);
  EXPECT_EQ(AccDate(), accDate);
  EXPECT_EQ(Count("FinancialSheet"), 0);
  EXPECT_EQ(Count("Years"), 0);

  ASSERT_EQ(DeleteOpening({LEDGER_PAID_IN_CAPITAL}).status, 0);
  ASSERT_EQ(AddOpening({LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "66150.00"}).status, 0);
  ASSERT_EQ(Establish("2024-01-01").status, 0);  // a day before the clock's passes
  ASSERT_EQ(server().Login('4'), 1);             // the financial date moved
  const std::string sheet = Sheet("1");
  const RawAnswer second = Establish("2024-01-02");
  EXPECT_EQ(second.status, kRefused);
  EXPECT_EQ(second.Message(), MSG_ALREADY_ESTABLISHED);
  EXPECT_EQ(AccDate(), "2024-01-01");
  EXPECT_EQ(Sheet("1"), sheet);
}

// Opening rows that meet on one key of the sheet (a receivable keeps no member) make one
// row with their sum; every receivable row still becomes its own memo item, also one of
// money 0; goods whose quantities sum to 0 get a cost of 0.00 instead of a division by 0.
TEST_F(EstablishTest, RowsOnOneKeyAddUpAndNoCostIsDividedByZero) {
  AddOpenings({{LEDGER_RECEIVABLE, 0, 0, kRelation, 0, "1000.00"},
               {LEDGER_RECEIVABLE, 0, kHandler, kRelation, 0, "500.00"},
               {LEDGER_RECEIVABLE, 0, kOtherMember, kRelation, 0, "0.00"},
               {LEDGER_STOCK, kArea1, 0, 0, kGoods2, "10.00", 5},
               {LEDGER_STOCK, kArea2, 0, 0, kGoods2, "0.00", -5},
               {LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "1510.00"}});
  ASSERT_EQ(Establish("2024-01-02").status, 0);
  EXPECT_EQ(Sheet("LedgerId=1122"), FinancialSheetKey(LEDGER_RECEIVABLE, 0, 0, kRelation, 0) + ":0/1500.00@2024-01-02");
  EXPECT_EQ(Text("select group_concat(RecvItemId||':'||SumofMoney,' ') from "
                 "(select * from Receivables order by RecvItemId)"),
            "202400000001:1000.0 202400000002:500.0 202400000003:0.0");
  EXPECT_EQ(Text("select MovAvgCost from MovAvgCosts where InventoryId=?", kGoods2), "0.0");
  OnCurrent([](store::Database& db) { EXPECT_EQ(CheckClosingsSumToZero(db), std::vector<std::string>{}); });
}

// Goods opened at 8,485.71 for 6 pieces over two storage areas started with a moving average
// of 1,414.28 (1,414.285 in binary is 1,414.2849999999999): the cost is the goods' money
// divided in whole cents and rounded once, a half cent up.
TEST_F(EstablishTest, AnOpeningUnitCostOfHalfACentRoundsUp) {
  AddOpenings({{LEDGER_STOCK, kArea1, 0, 0, kGoods, "4000.00", 4},
               {LEDGER_STOCK, kArea2, 0, 0, kGoods, "4485.71", 2},
               {LEDGER_STOCK, kArea1, 0, 0, kGoods2, "0.03", 2},
               {LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "8485.74"}});
  ASSERT_EQ(Establish("2024-01-02").status, 0);
  EXPECT_EQ(Text("select printf('%.2f',MovAvgCost) from MovAvgCosts where InventoryId=?", kGoods), "1414.29");
  EXPECT_EQ(Text("select printf('%.2f',MovAvgCost) from MovAvgCosts where InventoryId=?", kGoods2), "0.02");
}

// Goods consigned out are booked by the vouchers on the partner and goods alone; establishing
// put each storage area's opening on a key of its own, so the balance that a consignment
// return or a consigned-goods sale asks for (50583, no storage area) was 0 and a return the
// warehouse had verified was refused. The openings of every area now meet on the partner's
// key while ConsignSheet keeps the areas, also on a restarted server, and a return posted as
// the consignment voucher posts it draws that one balance down.
TEST_F(EstablishTest, GoodsConsignedOutOpenOneBalancePerPartnerAndGoodsThatReturnsDrawOn) {
  AddOpenings({{LEDGER_CONSIGNED_OUT, kArea1, 0, kRelation, kGoods2, "50.00", 5},
               {LEDGER_CONSIGNED_OUT, kArea2, 0, kRelation, kGoods2, "36.00", 3},
               {LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "86.00"}});
  ASSERT_EQ(Establish("2024-01-02").status, 0);
  server().Restart();
  ASSERT_EQ(server().Login('5'), 1);

  auto consigned = [&] {
    using B = _FINSHEET_LATEST_BODY;
    Body b(sizeof(B));
    b.Text(VELK_FIELD(B, CountDate), AccDate())
        .Int(VELK_FIELD(B, LedgerId), LEDGER_CONSIGNED_OUT)
        .Int(VELK_FIELD(B, BsRelationId), kRelation)
        .Int(VELK_FIELD(B, InventoryId), kGoods2);
    const RawAnswer a = server().Request(REQ_FINSHEET_LATEST, b);
    EXPECT_EQ(a.status, 1) << a.Message();
    const text::FieldReader f(a.body);
    return Field(f, VELK_FIELD(_SHEET_FIGURES, CloseAmount)) + "/" + Field(f, VELK_FIELD(_SHEET_FIGURES, CloseSum));
  };
  EXPECT_EQ(consigned(), "8/86.00");
  EXPECT_EQ(ConsignSheetAt("2024-01-02", kArea1, kGoods2, kRelation), (ConsignSheetRow{0, -5, 0, 0, 0, 0, 0, -5}));
  EXPECT_EQ(ConsignSheetAt("2024-01-02", kArea2, kGoods2, kRelation), (ConsignSheetRow{0, -3, 0, 0, 0, 0, 0, -3}));

  // Two pieces come back into area 1 at the partner's average, 10.75.
  const std::string bill = MakeAndVerify(BT_CONSIGNOUT, {Row(ACT_IN, kArea1, kGoods2, 2)}).at(0);
  const RawAnswer back = SaveVoucher(
      {WireLine(ACTION_CREDIT, LEDGER_STOCK, kArea1, -21.50, {.goods = kGoods2, .amount = -2, .bill = bill}),
       WireLine(ACTION_DEBIT, LEDGER_CONSIGNED_OUT, 0, -21.50,
                {.relation = kRelation, .goods = kGoods2, .amount = -2})});
  ASSERT_EQ(back.status, 0) << back.Message();
  EXPECT_EQ(consigned(), "6/64.50");
  EXPECT_EQ(Sheet("LedgerId=1261"),
            FinancialSheetKey(LEDGER_CONSIGNED_OUT, 0, 0, kRelation, kGoods2) + ":6/64.50@2024-01-02");
  OnCurrent([](store::Database& db) { EXPECT_EQ(CheckClosingsSumToZero(db), std::vector<std::string>{}); });
}

// Establishing gives the goods of that day their moving-average cost; goods created later
// had none, ever (posting only updated the row), and a sale of them was costed 0.00. Their
// first booked stock movement makes the row with the average the update would write.
TEST_F(EstablishTest, GoodsCreatedAfterwardsGetTheirAverageCostWhenTheirStockFirstMoves) {
  EstablishStandardBooks("2024-01-02");
  constexpr int kWasher = 24300009;
  AddGoods(kWasher, "垫圈", "M4", "盒");
  const std::string bill = MakeAndVerify(BT_PURCHASE, {Row(ACT_IN, kArea1, kWasher, 10, "120.00")}).at(0);
  const RawAnswer booked =
      SaveVoucher({WireLine(ACTION_DEBIT, LEDGER_STOCK, kArea1, 120, {.goods = kWasher, .amount = 10, .bill = bill}),
                   WireLine(ACTION_CREDIT, LEDGER_CASH, kCash, 120)});
  ASSERT_EQ(booked.status, 0) << booked.Message();

  using Avg = _GOODS_AVG_COST_BODY;
  Body avg(sizeof(Avg) + sizeof(_GOODS_AVG_COST_ITEM));
  avg.Int(VELK_FIELD(Avg, Count), 1).Int({sizeof(Avg), sizeof(_GOODS_AVG_COST_ITEM)}, kWasher);
  const RawAnswer average = server().Request(REQ_GOODS_AVG_COST, avg);
  ASSERT_EQ(average.status, 1) << average.Message();
  const text::FieldReader row(average.body);
  EXPECT_EQ(row.Text(offsetof(_GOODS_COST_ROW, Cost), sizeof(_GOODS_COST_ROW::Cost)), "12.00");
  EXPECT_EQ(row.Int(offsetof(_GOODS_COST_ROW, Found), sizeof(_GOODS_COST_ROW::Found)), 1);

  // A sale from an area that holds none of them is costed at the average.
  Body cost(sizeof(_GOODS_COST_BODY));
  cost.Int(VELK_FIELD(_GOODS_COST_BODY, SubId), kArea2).Int(VELK_FIELD(_GOODS_COST_BODY, InventoryId), kWasher);
  const RawAnswer sale = server().Request(REQ_GOODS_COST, cost);
  ASSERT_EQ(sale.status, 1) << sale.Message();
  const text::FieldReader saleRow(sale.body);
  EXPECT_EQ(saleRow.Text(offsetof(_GOODS_COST_ROW, Cost), sizeof(_GOODS_COST_ROW::Cost)), "12.00");
  EXPECT_EQ(saleRow.Int(offsetof(_GOODS_COST_ROW, Found), sizeof(_GOODS_COST_ROW::Found)), 1);
}

}  // namespace
}  // namespace velk::testing
