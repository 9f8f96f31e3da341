// The member finance query and the member receivables against the real server with the
// first quarter's books and a few more sales: the member's receivables, internal debt,
// income and cost, expenses with the "工资" row, the goods and customer reports, and the
// figures that stay empty when a request fails.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabBar>

#include <string>
#include <vector>

#include "finance/queries/memb_receivable_dlg.h"
#include "finance/queries/query_bsrl_finance_dlg.h"
#include "finance/queries/query_memb_finance_dlg.h"
#include "finance/queries/tests/query_books_client.h"
#include "finance/queries/tests/view_steps.h"
#include "platform/ui/testing/dialog_driver.h"
#include "selectlib/lindqor.h"
#include "selectlib/testing/popup_driver.h"
#include "wire/requests.h"

namespace velk::finance::testing {
namespace {

using clientui::CListCtrlEx;
using selectlib::testing::ChooseInNextPopup;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using Member = DialogAt<CQueryMembFinanceDlg>;

const QStringList kClerkAInPopup = {"企业成员目录", "销售部", "王五"};
const QStringList kClerkCInPopup = {"企业成员目录", "赵六"};

void ChooseMember(DialogDriver& driver, Member& d, const QStringList& path) {
  ChooseInNextPopup(driver, path);
  static_cast<selectlib::CSelectIdCtrl*>(d.Get<QComboBox>(IDC_MEMBER_PICKER))->showPopup();
}

class MemberViewTest : public QueryBooksClientTest {
 protected:
  void SetUp() override {
    QueryBooksClientTest::SetUp();
    PostMoreSales();
    // 赵六 owes the firm 300.00 and is owed 500.00
    using velk::testing::WireLine;
    PostOn("2024-03-15", {WireLine(velk::testing::kDebit, 1221, 0, 300.00, {.member = velk::testing::kClerkC}),
                          WireLine(velk::testing::kCredit, 1001, 1, 300.00)});
    PostOn("2024-03-15", {WireLine(velk::testing::kDebit, 1001, 1, 500.00),
                          WireLine(velk::testing::kCredit, 2241, 0, 500.00, {.member = velk::testing::kClerkC})});
  }
};

// A member's receivables, internal debt, income and cost, its expenses with the pay items
// under "工资", and its sales per goods, per voucher line and per customer.
TEST_F(MemberViewTest, ShowsAMembersFinanceFigures) {
  DialogDriver driver;
  RunDialog<CQueryMembFinanceDlg>(driver, [&](Member& d) {
    EXPECT_EQ(d.RowCount(IDC_EXPENSE_LIST), 0);
    EXPECT_EQ(Headings(d.Get<CListCtrlEx>(IDC_EXPENSE_LIST)), "费用名称|发生金额");
    EXPECT_EQ(DateText(d, 1036), "2024-03-01");
    ChooseMember(driver, d, kClerkAInPopup);
    EXPECT_EQ(d.CellText(IDC_MEMBER_RECEIVABLES, 0, 0), "       545.00");
    EXPECT_EQ(d.CellText(IDC_INTERNAL_DEBT, 0, 0), "         0.00");
    EXPECT_EQ(d.CellText(IDC_INCOME_FIGURE, 0, 0), "         0.00");
    EXPECT_EQ(d.CellText(IDC_COST_FIGURE, 0, 0), "         0.00");
    // every expense sub-account comes, the unused ones with 0; the pay items fold into "工资"
    EXPECT_EQ(RowTexts(d.Get<CListCtrlEx>(IDC_EXPENSE_LIST)),
              (std::vector<std::string>{"工资|       120.00", "固定资产折旧|         0.00", "待摊摊销|         0.00",
                                        "坏帐计提|         0.00"}));
    EXPECT_EQ(d.Get<CListCtrlEx>(IDC_EXPENSE_LIST)->GetItemData(0), 3);
    EXPECT_EQ(d.Text(IDC_EXPENSE_TOTAL), "120.00");
    EXPECT_EQ(RowTexts(d.Get<CListCtrlEx>(IDC_REPORT_LIST)),
              (std::vector<std::string>{"铜线|2.5mm|卷|5|160.00|800.00|50.00|750.00"}));
    d.SaveScreenshot("query_memb_finance_dlg");
    d.Click(IDC_MERGE_GOODS);
    EXPECT_EQ(d.RowCount(IDC_REPORT_LIST), 2);
    d.Get<QTabBar>(IDC_REPORT_TABS)->setCurrentIndex(1);
    EXPECT_EQ(Headings(d.Get<CListCtrlEx>(IDC_REPORT_LIST)), "客户名称|销售金额|销售成本|销售利润");
    EXPECT_EQ(RowTexts(d.Get<CListCtrlEx>(IDC_REPORT_LIST)),
              (std::vector<std::string>{"长河商行|800.00|50.00|750.00"}));
    d.Click(IDC_MERGE_GOODS);  // the customer report ignores it
    EXPECT_EQ(RowTexts(d.Get<CListCtrlEx>(IDC_REPORT_LIST)),
              (std::vector<std::string>{"长河商行|800.00|50.00|750.00"}));

    ChooseMember(driver, d, kClerkCInPopup);
    EXPECT_EQ(d.CellText(IDC_INTERNAL_DEBT, 0, 0), "      -200.00");
    EXPECT_EQ(d.CellText(IDC_MEMBER_RECEIVABLES, 0, 0), "         0.00");  // nothing in its charge
    EXPECT_EQ(d.CellText(IDC_EXPENSE_LIST, 0, 1), "         0.00");
    EXPECT_EQ(d.Text(IDC_EXPENSE_TOTAL), "0.00");
  });
  EXPECT_EQ(driver.Messages().Count(), 0);
}

// A double-click on the receivables figure lists the items in the member's charge, across
// partners; before a member is chosen it opens nothing.
TEST_F(MemberViewTest, OpensTheReceivablesInTheMembersCharge) {
  DialogDriver driver;
  RunDialog<CQueryMembFinanceDlg>(driver, [&](Member& d) {
    DoubleClickAt(d.Get<CListCtrlEx>(IDC_MEMBER_RECEIVABLES), {5, 5});  // no member: nothing opens
    ChooseMember(driver, d, kClerkAInPopup);
    driver.OnNext<CMembReceivableDlg>([](DialogAt<CMembReceivableDlg>& r) {
      EXPECT_EQ(r->windowTitle(), "王五负责的应收帐款业务明细");
      EXPECT_EQ(Headings(r.Get<CListCtrlEx>(1087)),
                "单位名称|款项类别|发生日期|业务负责|未结金额|商品|未结数量|销售单价");
      EXPECT_EQ(RowTexts(r.Get<CListCtrlEx>(1087)),
                (std::vector<std::string>{"长河商行|资金借出|2024-03-02|王五|200.00|||",
                                          "长河商行|未结销售|2024-03-15|王五|45.00|开关[86型][卷]|3|15.00",
                                          "长河商行|资金借出|2024-03-15|王五|300.00|||"}));
      r.Click(ui::IDCANCEL);
    });
    DoubleClickAt(d.Get<CListCtrlEx>(IDC_MEMBER_RECEIVABLES), {150, 8});  // beside the entry
  });
}

class FailingMemberViewTest : public FailingQueryBooksTest {};

// The internal debt is made of both balances or is not shown, and the failure is said: a
// debt of one balance, or a list left empty without a word, read as the member's figures.
// What the failed read did not fill is marked unread, the expenses' total left empty rather
// than "工资 0.00".
TEST_F(FailingMemberViewTest, SaysAFailedFigureAndLeavesWhatItsReadDidNotFillUnread) {
  DialogDriver driver;
  RunDialog<CQueryMembFinanceDlg>(driver, [&](Member& d) {
    Fail(wire::REQ_FINSHEET_LATEST, 2241);
    ChooseMember(driver, d, kClerkAInPopup);
    EXPECT_EQ(d.RowCount(IDC_MEMBER_RECEIVABLES), 1);
    for (int id : {IDC_INTERNAL_DEBT, IDC_INCOME_FIGURE, IDC_COST_FIGURE, IDC_EXPENSE_LIST}) {
      EXPECT_EQ(d.RowCount(id), 0) << id;
      EXPECT_TRUE(d.Get<CListCtrlEx>(id)->IsUnread()) << id;
    }
    EXPECT_EQ(d.Text(IDC_EXPENSE_TOTAL), "");
    Fail(wire::REQ_EXPENSE_SUBACC_SUMS);
    ChooseMember(driver, d, kClerkAInPopup);
    EXPECT_EQ(d.CellText(IDC_INTERNAL_DEBT, 0, 0), "         0.00");
    EXPECT_FALSE(d.Get<CListCtrlEx>(IDC_INTERNAL_DEBT)->IsUnread());
    EXPECT_EQ(d.RowCount(IDC_EXPENSE_LIST), 0);
    EXPECT_TRUE(d.Get<CListCtrlEx>(IDC_EXPENSE_LIST)->IsUnread());
    EXPECT_EQ(d.Text(IDC_EXPENSE_TOTAL), "");
  });
  EXPECT_EQ(driver.Messages().Texts(), QStringList({kFailText, kFailText}));
}

}  // namespace
}  // namespace velk::finance::testing
