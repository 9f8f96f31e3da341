// The statements' and statistics' lists worked out without widgets: the balance sheet's and
// the income statement's rows from ledger lines, the pay statistics' columns and rows, the
// consignment rows of either side, and the stock reports' shown rows, shades and totals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientnet/money_text.h"
#include "finance/queries/balance_sheet_rows.h"
#include "finance/queries/consign_stat_rows.h"
#include "finance/queries/profit_sheet_rows.h"
#include "finance/queries/salary_stat_rows.h"
#include "finance/queries/stock_report_rows.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using clientnet::_FINSHEETLINE;
using Lines = std::vector<_FINSHEETLINE>;
using Rows = std::vector<ReportRow>;

_FINSHEETLINE Closing(int ledger, int sub, double closeSum) {
  _FINSHEETLINE l;
  l.LedgerId = ledger;
  l.SubId = sub;
  l.CloseSum = closeSum;
  return l;
}

_FINSHEETLINE Sums(int ledger, int sub, double debit, double credit) {
  _FINSHEETLINE l;
  l.LedgerId = ledger;
  l.SubId = sub;
  l.DebitSum = debit;
  l.CreditSum = credit;
  return l;
}

std::vector<std::string> Amounts(const Rows& rows) {
  std::vector<std::string> amounts;
  for (const ReportRow& row : rows) amounts.push_back(row.at(1));
  return amounts;
}

// The three lists carry their fixed captions in order, liabilities and equity turned, and
// each total equals the sum of its rows to the cent (0.10 + 0.20 is 0.30, not 0.30000000000000004
// rounded down); the profit rows take revenue and cost only from the sub-accounts they name.
TEST(BalanceSheetRowsTest, FillsTheFixedRowsFromTheClosingBalances) {
  const BalanceSheetRows sheet =
      BalanceSheetOf({Closing(1001, 0, 0.10),
                      Closing(1002, 0, 0.20),
                      Closing(1122, 0, 3360.00),
                      Closing(1261, 0, 5.00),
                      Closing(1405, 0, 645.00),
                      Closing(1472, 0, 12.00),
                      Closing(1601, 0, 1000.00),
                      Closing(1271, 0, 77.00),
                      Closing(2001, 0, -100.00),
                      Closing(2202, 0, -2210.00),
                      Closing(2203, 0, -1.50),
                      Closing(2241, 0, 30.00),
                      Closing(4001, 0, -61545.00),
                      Closing(4103, 0, -10.00),
                      Closing(4104, 0, 4.00),
                      Closing(6001, 0, -9999.00),  // the ledger's own line: not a profit term
                      Closing(6001, wire::SUBACC_OPERATING, -100.00),
                      Closing(6001, wire::SUBACC_GOODS_SALES, -660.00),
                      Closing(6401, wire::SUBACC_OPERATING, 40.00),
                      Closing(6401, wire::SUBACC_GOODS_SALES, 110.00),
                      Closing(6301, 0, -7.00),
                      Closing(6403, 0, 3.00),
                      Closing(6601, 0, 200.00),
                      Closing(6603, 0, 1.00),
                      Closing(6711, 0, 2.00),
                      Closing(6001, wire::SUBACC_GOODS_TRANSIT, -45.00),
                      Closing(6401, wire::SUBACC_GOODS_TRANSIT, 30.00),
                      Closing(6001, wire::SUBACC_OPERATING_TRANSIT, -8.00),
                      Closing(6401, wire::SUBACC_OPERATING_TRANSIT, 1.00)});
  EXPECT_EQ(sheet.assets, (Rows{{"现金", "0.10"},
                                {"银行存款", "0.20"},
                                {"应收帐款与票据", "3360.00"},
                                {"预付帐款", "0.00"},
                                {"其他应收款", "0.00"},
                                {"委托商品", "5.00"},
                                {"库存商品", "645.00"},
                                {"待摊项目", "12.00"},
                                {"固定资产", "1000.00"},
                                {"资产合计：", "5022.30"}}));
  // A liability with a debit balance shows negative and lowers the total.
  EXPECT_EQ(sheet.liabilities, (Rows{{"融资借款", "100.00"},
                                     {"应付帐款与票据", "2210.00"},
                                     {"预收帐款", "1.50"},
                                     {"其他应付款", "-30.00"},
                                     {"负债合计：", "2281.50"}}));
  // 本年利润: 10 + 100 + 660 - 40 - 110 + 7 - 3 - 200 - 1 - 2; 在途利润: 45 + 8 - 30 - 1.
  EXPECT_EQ(sheet.equity, (Rows{{"实收资本", "61545.00"},
                                {"本年利润", "421.00"},
                                {"在途利润", "22.00"},
                                {"利润分配", "-4.00"},
                                {"所有者权益合计：", "61984.00"}}));
}

// An answer without a ledger's line shows the row with a zero amount, and a turned zero is
// never "-0.00"; of two lines with one key the first in the answer counts.
TEST(BalanceSheetRowsTest, AMissingLineIsZeroAndTheFirstOfTwoLinesCounts) {
  const BalanceSheetRows empty = BalanceSheetOf({});
  EXPECT_EQ(Amounts(empty.liabilities), (std::vector<std::string>(5, "0.00")));
  EXPECT_EQ(Amounts(empty.equity), (std::vector<std::string>(5, "0.00")));
  EXPECT_EQ(Amounts(empty.assets), (std::vector<std::string>(10, "0.00")));

  const BalanceSheetRows twice = BalanceSheetOf({Closing(1001, 0, 7.00), Closing(1001, 0, 900.00)});
  EXPECT_EQ(twice.assets[0], (ReportRow{"现金", "7.00"}));
  EXPECT_EQ(twice.assets[9], (ReportRow{"资产合计：", "7.00"}));
  EXPECT_EQ(FindSheetLine({Closing(1001, 1, 5.00)}, 1001, 0).CloseSum, 0);
}

// A balance the answer could not hold is no amount: its row and the total it enters show
// "######", never a total of the readable rows.
TEST(BalanceSheetRowsTest, AnUnreadableBalanceSpoilsItsRowAndTotalOnly) {
  const BalanceSheetRows sheet =
      BalanceSheetOf({Closing(1002, 0, clientnet::kMoneyOverflow), Closing(1001, 0, 1.00), Closing(2202, 0, -5.00)});
  EXPECT_EQ(sheet.assets[1][1], "######");
  EXPECT_EQ(sheet.assets[9][1], "######");
  EXPECT_EQ(sheet.liabilities[4][1], "5.00");
}

TEST(BalanceSheetRowsTest, TheEquityListIsHeadedAsTheLiabilityList) {
  EXPECT_STREQ(AssetColumns()[0].heading, "资产");
  EXPECT_STREQ(LiabilityColumns()[0].heading, "负债");
  EXPECT_EQ(LiabilityColumns()[1].width, 74);
}

// The eleven items in order, revenue and non-operating income by their credit sums, costs
// and expenses by their debit sums; the in-transit sub-accounts and the other side's sums do
// not enter; a net loss is negative in both profit rows.
TEST(ProfitSheetRowsTest, WorksOutTheElevenItemsAndALoss) {
  const Lines lines = {Sums(6001, wire::SUBACC_GOODS_SALES, 9.00, 160.00),
                       Sums(6001, wire::SUBACC_GOODS_SALES, 0, 5000.00),  // a second line: ignored
                       Sums(6001, wire::SUBACC_OPERATING, 0, 100.00),
                       Sums(6001, wire::SUBACC_GOODS_TRANSIT, 0, 45.00),
                       Sums(6401, wire::SUBACC_GOODS_SALES, 80.00, 1.00),
                       Sums(6401, wire::SUBACC_OPERATING, 40.00, 0),
                       Sums(6401, wire::SUBACC_OPERATING_TRANSIT, 30.00, 0),
                       Sums(6403, 0, 10.00, 0),
                       Sums(6301, 0, 0, 0.30),
                       Sums(6711, 0, 0.20, 0),
                       Sums(6601, 0, 200.00, 0),
                       Sums(6603, 0, -2.00, 0)};  // interest received: a negative finance cost
  EXPECT_EQ(ProfitSheetColumn(lines),
            (std::vector<std::string>{"260.00", "160.00", "100.00", "120.00", "10.00", "130.00", "0.30", "0.20",
                                      "200.00", "-2.00", "-67.90"}));
  EXPECT_EQ(
      ProfitSheetCaptions(),
      (std::vector<std::string>{"一、主营业务收入", "    其中：商品销售收入", "    其中：营业收入（服务与劳务收入）",
                                "    减：主营业务成本", "    减：税金及附加", "二、主营业务利润（亏损为负）",
                                "    加：营业外收入", "    减：营业外支出", "    减：经营和管理费用",
                                "    减：财务费用（收入为负）", "三、净利润（亏损为负）"}));
  EXPECT_EQ(ProfitSheetColumn({}), (std::vector<std::string>(kProfitSheetRows, "0.00")));
  EXPECT_EQ(GetSheetLineSum(6601, 0, 3, lines), 0);
}

clientnet::_SUBACCOUNT_ITEM SubAccount(int id, const char* name) { return {wire::LEDGER_EXPENSE, id, name, ""}; }
clientnet::_EXPENSE_ITEM Paid(int member, const char* name, int sub, double money) {
  return {member, name, sub, "", money};
}

// Only sub-accounts whose decimal id begins with 3 are pay items; an employee paid on two
// items has one row with two cells; an element of a sub-account without a column still
// makes its employee's row, with that cell left out.
TEST(SalaryStatRowsTest, OneRowPerEmployeeAndOneColumnPerPayItem) {
  const auto columns =
      SalaryColumnsOf({SubAccount(wire::SUBACC_DEPRECIATION, "折旧费"), SubAccount(30000001, "基本工资"),
                       SubAccount(3, "奖金"), SubAccount(13000001, "办公费"), SubAccount(30000002, "津贴")});
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(columns[0].AccountName, "基本工资");
  EXPECT_EQ(columns[1].AccountName, "奖金");
  const std::vector<SalaryRow> rows =
      SalaryRowsOf(columns, {Paid(7, "李四", 30000002, 80.00), Paid(5, "王五", 30000001, 1200.00),
                             Paid(9, "赵六", 13000001, 55.00), Paid(5, "王五", 3, 300.50)});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].memberId, 7);
  EXPECT_EQ(rows[0].cells, (ReportRow{"李四", "", "", "80.00"}));
  EXPECT_EQ(rows[1].cells, (ReportRow{"王五", "1200.00", "300.50", ""}));
  EXPECT_EQ(rows[2].cells, (ReportRow{"赵六", "", "", ""}));
}

// Refilled for a year whose pay items differ, each amount lands in its own sub-account's
// column, wherever that column now stands.
TEST(SalaryStatRowsTest, AmountsFollowTheirSubAccountsColumns) {
  const auto columns = SalaryColumnsOf({SubAccount(30000002, "津贴"), SubAccount(30000001, "基本工资")});
  const std::vector<SalaryRow> rows =
      SalaryRowsOf(columns, {Paid(5, "王五", 30000001, 1200.00), Paid(5, "王五", 30000002, 50.00)});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].cells, (ReportRow{"王五", "50.00", "1200.00"}));
}

ReportRow ConsignRow(const ConsignStatKind& kind, const clientnet::_CONSIGNSUMMARY_ITEM& item) {
  return clientnet::ConsignLines(kind.side, {item}).at(0).cells;
}

// Each twin reads its own side of the record under its own headings; goods given out are the
// credit movement of the consignees' negative balance, returns the debit one.
TEST(ConsignStatRowsTest, EachTwinShowsItsSideOfTheRecord) {
  clientnet::_CONSIGNSUMMARY_ITEM item;
  item.BsRelationName = "北方工厂";
  item.InventoryName = "开关";
  item.Model = "86型";
  item.Unit = "卷";
  item.OpenReceived = 1, item.DebitReceived = 6, item.CreditReceived = 2, item.CloseReceived = 5;
  item.OpenConsigned = 10, item.DebitConsigned = 20, item.CreditConsigned = 30, item.CloseConsigned = 40;
  EXPECT_EQ(ConsignRow(ConsignInStat(), item), (ReportRow{"北方工厂", "开关", "86型", "卷", "1", "6", "2", "5"}));
  EXPECT_EQ(ConsignRow(ConsignOutStat(), item), (ReportRow{"北方工厂", "开关", "86型", "卷", "10", "30", "20", "40"}));
  EXPECT_STREQ(ConsignStatColumns(ConsignInStat())[0].heading, "委托单位");
  EXPECT_STREQ(ConsignStatColumns(ConsignInStat())[5].heading, "受托数量");
  EXPECT_STREQ(ConsignStatColumns(ConsignOutStat())[0].heading, "受托单位");
  EXPECT_STREQ(ConsignStatColumns(ConsignOutStat())[5].heading, "委托数量");
}

clientnet::_STOCKSUMMARY_ITEM Stock(const char* name, std::vector<std::int64_t> q) {
  clientnet::_STOCKSUMMARY_ITEM i;
  i.InventoryName = name;
  i.Model = "M";
  i.Unit = "个";
  std::int64_t* fields[] = {&i.SOpen, &i.SPurchase,       &i.SSell,          &i.SMerge,   &i.SSplit,    &i.SGain,
                            &i.SLost, &i.SConsignmentOut, &i.SConsignmentIn, &i.SAllocIn, &i.SAllocOut, &i.SClose};
  for (std::size_t k = 0; k < q.size(); ++k) *fields[k] = q[k];
  return i;
}

Rows CellsOf(const std::vector<clientnet::ReportLine>& lines) {
  Rows rows;
  for (const clientnet::ReportLine& line : lines) rows.push_back(line.cells);
  return rows;
}

// The stock-taking sheet puts the consignment pair in caption order (taken in before given
// out, the record the other way round); with zero rows hidden a hidden record counts in no
// total and the shades follow the shown rows.
TEST(StockReportRowsTest, HiddenZeroRowsCountNowhere) {
  const std::vector<clientnet::_STOCKSUMMARY_ITEM> records = {Stock("甲", {5, 1, 0, 0, 0, 0, 0, 7, 3, 0, 0, 2}),
                                                              Stock("乙", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                                                              Stock("丙", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})};
  const Rows all = CellsOf(clientnet::StockTakingLines(records, false));
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0], (ReportRow{"甲", "M", "个", "5", "1", "0", "0", "0", "0", "0", "3", "7", "0", "0", "2"}));
  const Rows shown = CellsOf(clientnet::StockTakingLines(records, true));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1][0], "丙");
  EXPECT_EQ(shown.back(),
            (ReportRow{"【合  计】", "", "", "6", "1", "0", "0", "0", "0", "0", "3", "7", "0", "0", "3"}));
  EXPECT_EQ(StockReportColumns(StockView::StockTaking).size(), 15u);
  EXPECT_STREQ(StockReportColumns(StockView::StockTaking)[11].heading, "委托出库");
}

// Amounts add up in cents; an answer with no records shows the totals row alone, zeros in
// the money view's own formats.
TEST(StockReportRowsTest, TheMoneyViewTotalsInCentsAndAnEmptyAnswerShowsZeros) {
  _FINSHEETLINE a;
  a.InventoryName = "铜线";
  a.OpenAmount = 10, a.OpenSum = 0.10, a.CloseAmount = 10, a.CloseSum = 0.10;
  _FINSHEETLINE b = a;
  b.OpenSum = 0.20, b.CloseSum = 0.20;
  const Rows report = CellsOf(InvtStatLines({a, b}));
  EXPECT_EQ(report.back(), (ReportRow{"【合  计】", "", "", "20", "0.30", "0", "0.00", "0", "0.00", "20", "0.30"}));
  const Rows empty = CellsOf(InvtStatLines({}));
  EXPECT_EQ(empty, (Rows{{"【合  计】", "", "", "0", "0.00", "0", "0.00", "0", "0.00", "0", "0.00"}}));
  EXPECT_EQ(clientnet::StockTakingLines({}, true).back().cells.size(), 15u);
}

TEST(StockReportRowsTest, RowsAreShadedByTheirIndexModuloThree) {
  EXPECT_EQ(ui::GetRValue(clientnet::StockLineShade(0)), 235);
  EXPECT_EQ(ui::GetGValue(clientnet::StockLineShade(1)), 245);
  EXPECT_EQ(ui::GetBValue(clientnet::StockLineShade(2)), 255);
  EXPECT_EQ(ui::GetRValue(clientnet::StockLineShade(4)), 245);
}

}  // namespace
}  // namespace velk::finance
