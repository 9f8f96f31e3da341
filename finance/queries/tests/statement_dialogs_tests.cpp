// The balance sheet, the income statement and the pay statistics against the real server
// with the first quarter's books: exact cells, the dates they ask for, and a failed request
// showing the server's text with the lists left empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finance/queries/balance_sheet_dlg.h"
#include "finance/queries/profit_sheet_dlg.h"
#include "finance/queries/salary_stat_dlg.h"
#include "finance/queries/tests/statement_books.h"
#include "finance/queries/tests/view_steps.h"
#include "selectlib/lindqor.h"
#include "selectlib/testing/popup_driver.h"
#include "wire/requests.h"

namespace velk::finance::testing {
namespace {

using clientui::CListCtrlEx;
using Texts = std::vector<std::string>;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;

using StatementsTest = StatementBooksTest;

Texts Lists(const DialogAt<CBalanceSheetDlg>& d, int id) { return RowTexts(d.Get<CListCtrlEx>(id)); }

// The sheet opens on the financial date; a day the user picks asks once for that day; the
// assets add up to liabilities plus owners' equity on both days (no goods held for others).
TEST_F(StatementsTest, TheBalanceSheetShowsTheFinancialDateAndAnyDayPicked) {
  DialogDriver driver;
  RunDialog<CBalanceSheetDlg>(driver, [&](DialogAt<CBalanceSheetDlg>& d) {
    EXPECT_EQ(d->windowTitle(), "查询资产负债表");
    EXPECT_EQ(DateText(d, CBalanceSheetDlg::IDC_REPORT_DATE), "2024-03-15");
    EXPECT_EQ(Headings(d.Get<CListCtrlEx>(CBalanceSheetDlg::IDC_ASSET_LIST)), "资产|金额");
    EXPECT_EQ(Headings(d.Get<CListCtrlEx>(CBalanceSheetDlg::IDC_EQUITY_LIST)), "负债|金额");
    EXPECT_EQ(Lists(d, CBalanceSheetDlg::IDC_ASSET_LIST),
              (Texts{"现金|9800.00", "银行存款|50300.00", "应收帐款与票据|3360.00", "预付帐款|0.00", "其他应收款|0.00",
                     "委托商品|0.00", "库存商品|645.00", "待摊项目|0.00", "固定资产|0.00", "资产合计：|64105.00"}));
    EXPECT_EQ(
        Lists(d, CBalanceSheetDlg::IDC_LIABILITY_LIST),
        (Texts{"融资借款|0.00", "应付帐款与票据|2210.00", "预收帐款|0.00", "其他应付款|0.00", "负债合计：|2210.00"}));
    EXPECT_EQ(
        Lists(d, CBalanceSheetDlg::IDC_EQUITY_LIST),
        (Texts{"实收资本|61545.00", "本年利润|350.00", "在途利润|0.00", "利润分配|0.00", "所有者权益合计：|61895.00"}));
    d.SaveScreenshot("balance_sheet");

    const int asked = Asked(wire::REQ_BALANCE_SHEET);
    UserSetsDate(d, CBalanceSheetDlg::IDC_REPORT_DATE, 2024, 3, 5);
    EXPECT_EQ(Asked(wire::REQ_BALANCE_SHEET), asked + 1);
    EXPECT_EQ(Lists(d, CBalanceSheetDlg::IDC_ASSET_LIST),
              (Texts{"现金|10000.00", "银行存款|50300.00", "应收帐款与票据|3200.00", "预付帐款|0.00", "其他应收款|0.00",
                     "委托商品|0.00", "库存商品|515.00", "待摊项目|0.00", "固定资产|0.00", "资产合计：|64015.00"}));
    EXPECT_EQ(
        Lists(d, CBalanceSheetDlg::IDC_LIABILITY_LIST),
        (Texts{"融资借款|0.00", "应付帐款与票据|2000.00", "预收帐款|0.00", "其他应付款|0.00", "负债合计：|2000.00"}));
    EXPECT_EQ(
        Lists(d, CBalanceSheetDlg::IDC_EQUITY_LIST),
        (Texts{"实收资本|61545.00", "本年利润|470.00", "在途利润|0.00", "利润分配|0.00", "所有者权益合计：|62015.00"}));
  });
  EXPECT_EQ(driver.Messages().Count(), 0);
}

// The picker's first notification refills even on the day shown; a later one on the day
// last notified asks nothing.
TEST_F(StatementsTest, TheBalanceSheetAsksAgainOnlyForANewDay) {
  DialogDriver driver;
  RunDialog<CBalanceSheetDlg>(driver, [&](DialogAt<CBalanceSheetDlg>& d) {
    auto* date = d.Get<clientui::CDateCtrlEx>(CBalanceSheetDlg::IDC_REPORT_DATE);
    const int opened = Asked(wire::REQ_BALANCE_SHEET);
    EXPECT_EQ(opened, 1);
    emit date->DateTimeChange();  // the day picked again in the calendar
    EXPECT_EQ(Asked(wire::REQ_BALANCE_SHEET), 2);
    emit date->DateTimeChange();
    EXPECT_EQ(Asked(wire::REQ_BALANCE_SHEET), 2);
    UserSetsDate(d, CBalanceSheetDlg::IDC_REPORT_DATE, 2024, 3, 14);
    EXPECT_EQ(Asked(wire::REQ_BALANCE_SHEET), 3);
  });
}

// A failed request shows the server's text, and no sheet opens: an empty one after the box
// read as books that hold nothing.
TEST_F(StatementsTest, AFailedBalanceSheetShowsTheServersTextAndDoesNotOpen) {
  Fail(wire::REQ_BALANCE_SHEET);
  DialogDriver driver;
  CBalanceSheetDlg dlg(nullptr);
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_FALSE(dlg.isVisible());
  ASSERT_EQ(driver.Messages().Count(), 1);
  EXPECT_EQ(driver.Messages().Messages()[0].text, kFailText);
  EXPECT_EQ(driver.Messages().Messages()[0].caption, "提示");
}

Texts ProfitRows(const DialogAt<CProfitSheetDlg>& d) {
  return RowTexts(d.Get<CListCtrlEx>(CProfitSheetDlg::IDC_PROFIT_LIST));
}

const Texts kQuarterProfit = {"一、主营业务收入|660.00|660.00",
                              "    其中：商品销售收入|660.00|660.00",
                              "    其中：营业收入（服务与劳务收入）|0.00|0.00",
                              "    减：主营业务成本|110.00|110.00",
                              "    减：税金及附加|0.00|0.00",
                              "二、主营业务利润（亏损为负）|550.00|550.00",
                              "    加：营业外收入|0.00|0.00",
                              "    减：营业外支出|0.00|0.00",
                              "    减：经营和管理费用|200.00|200.00",
                              "    减：财务费用（收入为负）|0.00|0.00",
                              "三、净利润（亏损为负）|350.00|350.00"};

// Nothing is asked before a scope is chosen; then the period column follows the dates and the
// year column runs from January 1 to the financial date; a later period turns a loss; one
// member's scope takes only that member's lines.
TEST_F(StatementsTest, TheIncomeStatementShowsThePeriodAndTheYearOfTheScope) {
  DialogDriver driver;
  driver.OnNext<CProfitSheetDlg>([&](DialogAt<CProfitSheetDlg>& d) {
    EXPECT_EQ(d->windowTitle(), "利润表");
    EXPECT_EQ(Headings(d.Get<CListCtrlEx>(CProfitSheetDlg::IDC_PROFIT_LIST)), "项目名称|区间发生金额|年度金额");
    EXPECT_EQ(DateText(d, 1036), "2024-03-01");
    EXPECT_EQ(DateText(d, 1038), "2024-03-15");
    EXPECT_EQ(d.RowCount(CProfitSheetDlg::IDC_PROFIT_LIST), 0);
    UserSetsDate(d, 1038, 2024, 3, 14);
    EXPECT_EQ(Asked(wire::REQ_INCOME_STATEMENT), 0);

    UserSetsDate(d, 1038, 2024, 3, 15);
    d.Get<selectlib::CSelectIdCtrl>(CProfitSheetDlg::IDC_SCOPE_PICKER)->showPopup();  // the whole enterprise
    EXPECT_EQ(Asked(wire::REQ_INCOME_STATEMENT), 2);
    EXPECT_EQ(ProfitRows(d), kQuarterProfit);
    d.SaveScreenshot("income_statement");

    UserSetsDate(d, 1036, 2024, 3, 6);
    EXPECT_EQ(Asked(wire::REQ_INCOME_STATEMENT), 4);
    EXPECT_EQ(
        ProfitRows(d),
        (Texts{"一、主营业务收入|160.00|660.00", "    其中：商品销售收入|160.00|660.00",
               "    其中：营业收入（服务与劳务收入）|0.00|0.00", "    减：主营业务成本|80.00|110.00",
               "    减：税金及附加|0.00|0.00", "二、主营业务利润（亏损为负）|80.00|550.00",
               "    加：营业外收入|0.00|0.00", "    减：营业外支出|0.00|0.00", "    减：经营和管理费用|200.00|200.00",
               "    减：财务费用（收入为负）|0.00|0.00", "三、净利润（亏损为负）|-120.00|350.00"}));

    d->findChild<selectlib::CSelectIdCtrl*>()->SetCurSelectedId(selectlib::IDTYPE_MEMBER, kClerkA, 33, "王五");
    EXPECT_EQ(ProfitRows(d), (Texts{"一、主营业务收入|0.00|500.00", "    其中：商品销售收入|0.00|500.00",
                                    "    其中：营业收入（服务与劳务收入）|0.00|0.00", "    减：主营业务成本|0.00|30.00",
                                    "    减：税金及附加|0.00|0.00", "二、主营业务利润（亏损为负）|0.00|470.00",
                                    "    加：营业外收入|0.00|0.00", "    减：营业外支出|0.00|0.00",
                                    "    减：经营和管理费用|120.00|120.00", "    减：财务费用（收入为负）|0.00|0.00",
                                    "三、净利润（亏损为负）|-120.00|350.00"}));
    d.Click(ui::IDCANCEL);
  });
  selectlib::testing::ChooseInNextPopup(driver, {"企业成员目录"});
  CProfitSheetDlg dlg(nullptr);
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  EXPECT_EQ(driver.Messages().Count(), 0);
}

// The date rule: an end date moved before the start pulls the start to the first of the
// end's month and the statement is asked for once; the year column still ends on the
// financial date.
TEST_F(StatementsTest, TheIncomeStatementsDateRuleAsksOnce) {
  DialogDriver driver;
  RunDialog<CProfitSheetDlg>(driver, [&](DialogAt<CProfitSheetDlg>& d) {
    d->findChild<selectlib::CSelectIdCtrl*>()->SetCurSelectedId(selectlib::IDTYPE_MEMBER, 0, 0, "企业成员目录");
    const int asked = Asked(wire::REQ_INCOME_STATEMENT);
    UserSetsDate(d, 1038, 2024, 2, 10);
    EXPECT_EQ(DateText(d, 1036), "2024-02-01");
    EXPECT_EQ(Asked(wire::REQ_INCOME_STATEMENT), asked + 2);
    const Texts rows = ProfitRows(d);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0], "一、主营业务收入|0.00|660.00");
    EXPECT_EQ(rows[10], "三、净利润（亏损为负）|0.00|350.00");
  });
}

// Either request failing shows the server's text and leaves the statement empty, marked
// unread.
TEST_F(StatementsTest, AFailedIncomeStatementShowsTheServersTextAndNoRows) {
  Fail(wire::REQ_INCOME_STATEMENT);
  DialogDriver driver;
  RunDialog<CProfitSheetDlg>(driver, [&](DialogAt<CProfitSheetDlg>& d) {
    d->findChild<selectlib::CSelectIdCtrl*>()->SetCurSelectedId(selectlib::IDTYPE_MEMBER, 0, 0, "企业成员目录");
    EXPECT_EQ(d.RowCount(CProfitSheetDlg::IDC_PROFIT_LIST), 0);
    EXPECT_TRUE(d.Get<CListCtrlEx>(CProfitSheetDlg::IDC_PROFIT_LIST)->IsUnread());
  });
  EXPECT_EQ(driver.Messages().Texts(), QStringList({kFailText}));
}

// One row per employee in the server's order (by name), one column per pay item of ledger
// 6601 (ids beginning with 3), each amount in its own item's column.
TEST_F(StatementsTest, ThePayStatisticsShowEachEmployeeOnEachPayItem) {
  DialogDriver driver;
  RunDialog<CSalaryStatDlg>(driver, [&](DialogAt<CSalaryStatDlg>& d) {
    EXPECT_EQ(d->windowTitle(), "职工薪酬统计表");
    EXPECT_EQ(DateText(d, 1036), "2024-03-01");
    EXPECT_EQ(DateText(d, 1038), "2024-03-15");
    auto* list = d.Get<CListCtrlEx>(CSalaryStatDlg::IDC_SALARY_LIST);
    EXPECT_EQ(Headings(list), "员工姓名|差旅费|招待费");
    EXPECT_EQ(RowTexts(list), (Texts{"李四||80.00", "王五|120.00|"}));
    EXPECT_EQ(list->GetItemData(1), kClerkA);

    // The date rule: the end moved before the start pulls the start; asked once.
    const int details = Asked(wire::REQ_EXPENSE_DETAIL);
    const int columns = Asked(wire::REQ_SUBACC_LIST);
    UserSetsDate(d, 1038, 2024, 2, 10);
    EXPECT_EQ(DateText(d, 1036), "2024-02-01");
    EXPECT_EQ(Asked(wire::REQ_EXPENSE_DETAIL), details + 1);
    EXPECT_EQ(Asked(wire::REQ_SUBACC_LIST), columns + 1);
    EXPECT_EQ(Headings(list), "员工姓名|差旅费|招待费");
    EXPECT_EQ(list->GetItemCount(), 0);

    // A start moved after the end pulls the end to the last day of the start's month.
    UserSetsDate(d, 1036, 2024, 3, 11);
    EXPECT_EQ(DateText(d, 1038), "2024-03-31");
    EXPECT_EQ(list->GetItemCount(), 0);
    UserSetsDate(d, 1036, 2024, 3, 10);
    EXPECT_EQ(RowTexts(list), (Texts{"李四||80.00", "王五|120.00|"}));
  });
  EXPECT_EQ(driver.Messages().Count(), 0);
}

// The statistics of a range whose pay could not be read show the server's text over the name
// column alone, marked unread; opened on such a range, they do not open.
TEST_F(StatementsTest, AFailedPayStatisticShowsTheServersTextAndNoRows) {
  DialogDriver driver;
  RunDialog<CSalaryStatDlg>(driver, [&](DialogAt<CSalaryStatDlg>& d) {
    Fail(wire::REQ_EXPENSE_DETAIL);
    UserSetsDate(d, 1038, 2024, 3, 14);
    auto* list = d.Get<CListCtrlEx>(CSalaryStatDlg::IDC_SALARY_LIST);
    EXPECT_EQ(Headings(list), "员工姓名");
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(list->IsUnread());
  });
  EXPECT_EQ(driver.Messages().Texts(), QStringList({kFailText}));
  CSalaryStatDlg dlg(nullptr);
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(driver.Messages().Texts(), QStringList({kFailText, kFailText}));
}

}  // namespace
}  // namespace velk::finance::testing
