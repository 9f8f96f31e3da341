// The figures of the partner and member views without widgets: receivable items, the
// balances of the current accounts with their total, the statistics rows, the internal
// debt, the expense rows and the trade reports; unit prices of a quantity 0, "-0.00"
// and totals made of part of their terms are what these pin.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "finance/queries/current_account_rows.h"
#include "finance/queries/member_finance_rows.h"
#include "finance/queries/receivable_rows.h"
#include "finance/queries/trade_report_rows.h"

namespace velk::finance {
namespace {

std::string Joined(const ReportRow& row) {
  std::string s;
  for (std::size_t i = 0; i < row.size(); ++i) s += (i ? "|" : "") + row[i];
  return s;
}

clientnet::_RECEIVABLE_ITEM Item(int style, std::int64_t amount, double money) {
  clientnet::_RECEIVABLE_ITEM i;
  i.CountDate = "2024-03-02";
  i.BsRelationName = "长河商行";
  i.MemberName = "王五";
  i.InventoryName = "铜线";
  i.Model = "2.5mm";
  i.Unit = "卷";
  i.Style = static_cast<std::uint8_t>(style);
  i.Amount = amount;
  i.SumofMoney = money;
  return i;
}

// Goods, quantity and price belong to an open goods sale only; its price is money /
// quantity, empty for a quantity of 0 (the division the screens would make by zero).
TEST(ReceivableRows, ShowGoodsAndPriceOnlyForAnOpenGoodsSale) {
  struct Case {
    clientnet::_RECEIVABLE_ITEM item;
    const char* sheet;   // one partner's page
    const char* search;  // many partners
  } cases[] = {
      {Item(3, 3, 45.00), "未结销售|2024-03-02|王五|45.00|铜线[2.5mm][卷]|3|15.00",
       "长河商行|未结销售|2024-03-02|王五|45.00|铜线[2.5mm][卷]|3|15.00"},
      {Item(2, 3, 45.00), "未结收入|2024-03-02|王五|45.00|||", "长河商行|未结收入|2024-03-02|王五|45.00|||"},
      {Item(3, 0, 45.00), "未结销售|2024-03-02|王五|45.00|铜线[2.5mm][卷]|0|",
       "长河商行|未结销售|2024-03-02|王五|45.00|铜线[2.5mm][卷]|0|"},
      {Item(1, 0, 3000.00), "建帐转入|2024-03-02|王五|3000.00|||", "长河商行|建帐转入|2024-03-02|王五|3000.00|||"},
      {Item(4, 0, 10.00), "资金借出|2024-03-02|王五|10.00|||", "长河商行|资金借出|2024-03-02|王五|10.00|||"},
      {Item(9, 0, 10.00), "|2024-03-02|王五|10.00|||", "长河商行||2024-03-02|王五|10.00|||"},
      {Item(3, 3, 10.00), "未结销售|2024-03-02|王五|10.00|铜线[2.5mm][卷]|3|3.33",
       "长河商行|未结销售|2024-03-02|王五|10.00|铜线[2.5mm][卷]|3|3.33"},
      {Item(3, 3, -0.001), "未结销售|2024-03-02|王五|0.00|铜线[2.5mm][卷]|3|0.00",
       "长河商行|未结销售|2024-03-02|王五|0.00|铜线[2.5mm][卷]|3|0.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Joined(ReceivableRow(c.item, PartnerReceivableColumns())), c.sheet);
    EXPECT_EQ(Joined(ReceivableRow(c.item, SearchReceivableColumns())), c.search);
    EXPECT_EQ(Joined(ReceivableRow(c.item, MemberReceivableColumns())), c.search);
  }
  EXPECT_EQ(MemberReceivableColumns()[5].column.width, 160);
  EXPECT_EQ(SearchReceivableColumns()[5].column.width, 190);
  EXPECT_EQ(PartnerReceivableColumns()[2].column.format, kAlignCenter);
}

LedgerBalanceAnswer Found(double close) { return {1, close}; }

std::vector<std::string> Rows(const std::vector<ReportRow>& rows) {
  std::vector<std::string> out;
  for (const ReportRow& r : rows) out.push_back(Joined(r));
  return out;
}

// Debit-side balances show "加", credit-side ones "减" with the sign turned, in 13
// characters; the total is the plain signed sum; a ledger without a line leaves its cell
// empty; a failed request leaves the total empty rather than a sum of the others.
TEST(PartnerBalanceRows, SignEachBalanceAndTotalThemAllOrNone) {
  std::array<LedgerBalanceAnswer, kCurrentAccountLedgers> answers = {Found(3200.00),  Found(0), {0, 0},  Found(0),
                                                                     Found(-1200.50), Found(0), Found(0)};
  EXPECT_EQ(Rows(PartnerBalanceRows(answers)),
            (std::vector<std::string>{"应收帐款|加      3200.00", "预付帐款|加         0.00", "其他应收款|",
                                      "融资借款|减         0.00", "应付帐款|减      1200.50",
                                      "预收帐款|减         0.00", "其他应付款|减         0.00", "往来帐合计|1999.50"}));
  answers[1] = {-1, 0};
  const std::vector<ReportRow> failed = PartnerBalanceRows(answers);
  EXPECT_EQ(Joined(failed[1]), "预付帐款|");
  EXPECT_EQ(Joined(failed[kTotalRow]), "往来帐合计|");
  std::array<LedgerBalanceAnswer, kCurrentAccountLedgers> nothing{};
  for (auto& a : nothing) a = {0, 0};
  EXPECT_EQ(Joined(PartnerBalanceRows(nothing)[kTotalRow]), "往来帐合计|0.00");
}

TEST(CurrentAccountStatRow, TurnsCreditSideBalancesAndSumsTheSignedOnes) {
  clientnet::_BSRLBALANCE_ITEM b;
  b.BsRelationName = "北方工厂";
  b.Receivables = 100.00;
  b.Payables = -2210.00;
  b.OtherPayables = 0.0;
  EXPECT_EQ(Joined(CurrentAccountStatRow(b)), "北方工厂|100.00|0.00|0.00|0.00|2210.00|0.00|0.00|-2110.00");
  const ReportColumns columns = CurrentAccountStatColumns();
  ASSERT_EQ(columns.size(), 9u);
  EXPECT_STREQ(columns[1].heading, "应收帐款");
  EXPECT_STREQ(columns[kTotalColumn].heading, "往来帐合计");
}

TEST(InternalDebt, NetsBothBalancesOrShowsNothing) {
  EXPECT_EQ(InternalDebtText(Found(300.00), Found(-500.00)), std::optional<std::string>("      -200.00"));
  EXPECT_EQ(InternalDebtText({0, 0}, Found(0)), std::optional<std::string>("         0.00"));
  EXPECT_EQ(InternalDebtText(Found(300.00), {-1, 0}), std::nullopt);
  EXPECT_EQ(InternalDebtText({-1, 0}, Found(1.00)), std::nullopt);
}

clientnet::_FINSHEETLINE Expense(int sub, const char* name, double money) {
  clientnet::_FINSHEETLINE l;
  l.SubId = sub;
  l.SubName = name;
  l.DebitSum = money;
  return l;
}

// Pay items (ids not beginning with 1 or 2) fold into "工资"; the others keep a row each;
// the total edit has no leading blanks.
TEST(MemberExpenseRows, FoldPayItemsIntoTheWagesRow) {
  const MemberExpenses e = MemberExpenseRows({Expense(30000001, "差旅费", 120.00), Expense(20000001, "折旧费", 50.00),
                                              Expense(30000002, "招待费", 80.00), Expense(10000001, "办公费", 0.0)});
  EXPECT_EQ(Rows(e.rows),
            (std::vector<std::string>{"工资|       200.00", "折旧费|        50.00", "办公费|         0.00"}));
  EXPECT_EQ(e.itemData, (std::vector<int>{3, 20000001, 10000001}));
  EXPECT_EQ(e.total, "250.00");
  const MemberExpenses none = MemberExpenseRows({});
  EXPECT_EQ(Rows(none.rows), (std::vector<std::string>{"工资|         0.00"}));
  EXPECT_EQ(none.total, "0.00");
}

TEST(TradeReportRows, PriceProfitAndAnEmptyPriceForQuantityZero) {
  clientnet::_GOODSSALES_ITEM sale{30000501, "铜线", "2.5mm", "卷", 3, 500.00, 30.00};
  EXPECT_EQ(Joined(GoodsSalesRow(sale)), "铜线|2.5mm|卷|3|166.67|500.00|30.00|470.00");
  clientnet::_GOODSSALES_ITEM returned{30000501, "铜线", "2.5mm", "卷", 0, 12.00, 12.00};
  EXPECT_EQ(Joined(GoodsSalesRow(returned)), "铜线|2.5mm|卷|0||12.00|12.00|0.00");
  clientnet::_GOODSSALES_ITEM bought{30000502, "铝线", "4mm", "卷", 10, 210.00, 0};
  EXPECT_EQ(Joined(GoodsPurchaseRow(bought)), "铝线|4mm|卷|10|21.00|210.00");
  clientnet::_CUSTOMERSALES_ITEM customer{20000007, "长河商行", 500.00, 30.00};
  EXPECT_EQ(Joined(CustomerSalesRow(customer)), "长河商行|500.00|30.00|470.00");
  EXPECT_EQ(GoodsSalesColumns().size(), 8u);
  EXPECT_EQ(GoodsPurchaseColumns().size(), 6u);
}

}  // namespace
}  // namespace velk::finance
