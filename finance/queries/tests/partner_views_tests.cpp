// The partner views against the real server with the first quarter's books and a few more
// sales: the partner finance query (balances, total, income and cost, both reports in both
// modes, the date rule, the member finance query's with it, what opens from each balance),
// the current-account statistics and the receivable sheet's two pages; and the failures each
// of them shows or keeps quiet.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QTabBar>
#include <QTabWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "clientnet/ui/date_ctrl_ex.h"
#include "finance/queries/account_book_key.h"
#include "finance/queries/browse_acc_detail_dlg.h"
#include "finance/queries/browse_receivable_list_page.h"
#include "finance/queries/cur_account_stat_dlg.h"
#include "finance/queries/date_pair.h"
#include "finance/queries/query_bsrl_finance_dlg.h"
#include "finance/queries/query_memb_finance_dlg.h"
#include "finance/queries/receivable_sheet.h"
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
using Partner = DialogAt<CQueryBsRlFinanceDlg>;
using Stat = DialogAt<CCurAccountStatDlg>;

const QStringList kCustomerInPopup = {"分管目录", "[分管]王五", "长河商行"};
const QStringList kSupplierInPopup = {"分管目录", "北方工厂"};

selectlib::CSelectIdCtrl* Picker(const ui::testing::Controls& d, int id) {
  return static_cast<selectlib::CSelectIdCtrl*>(d.Get<QComboBox>(id));  // the picker's class lives in the library
}

// Chooses in the picker's drop-down tree, as a user does.
void ChooseInPicker(DialogDriver& driver, const ui::testing::Controls& d, int id, const QStringList& path) {
  ChooseInNextPopup(driver, path);
  Picker(d, id)->showPopup();
}

class PartnerViewTest : public QueryBooksClientTest {
 protected:
  void SetUp() override {
    QueryBooksClientTest::SetUp();
    PostMoreSales();
  }
};

// One partner's seven balances with their signs and total, its operating income and cost,
// and its goods sales per goods and per voucher line; the purchases tab of a supplier in
// both modes.
TEST_F(PartnerViewTest, ShowsAPartnersBalancesFiguresAndReports) {
  DialogDriver driver;
  RunDialog<CQueryBsRlFinanceDlg>(driver, [&](Partner& d) {
    // before a partner is chosen: the report's columns, nothing else, nothing asked
    EXPECT_EQ(d.RowCount(IDC_BALANCE_LIST), 0);
    EXPECT_EQ(d.RowCount(IDC_REPORT_LIST), 0);
    EXPECT_EQ(Headings(d.Get<CListCtrlEx>(IDC_REPORT_LIST)),
              "商品名称|规格型号|单位|数量|售价|销售金额|销售成本|销售利润");
    EXPECT_EQ(DateText(d, IDC_START_DATE), "2024-03-01");
    EXPECT_EQ(DateText(d, IDC_END_DATE), "2024-03-15");
    EXPECT_TRUE(d.IsChecked(IDC_MERGE_GOODS));

    ChooseInPicker(driver, d, IDC_PARTNER_PICKER, kCustomerInPopup);
    EXPECT_EQ(
        RowTexts(d.Get<CListCtrlEx>(IDC_BALANCE_LIST)),
        (std::vector<std::string>{"应收帐款|加      3645.00", "预付帐款|加         0.00", "其他应收款|加         0.00",
                                  "融资借款|减         0.00", "应付帐款|减         0.00", "预收帐款|减         0.00",
                                  "其他应付款|减         0.00", "往来帐合计|3645.00"}));
    EXPECT_EQ(d.CellText(IDC_INCOME_FIGURE, 0, 0), "       100.00");
    EXPECT_EQ(d.CellText(IDC_COST_FIGURE, 0, 0), "        40.00");
    EXPECT_EQ(RowTexts(d.Get<CListCtrlEx>(IDC_REPORT_LIST)),
              (std::vector<std::string>{"铜线|2.5mm|卷|5|160.00|800.00|50.00|750.00"}));
    d.Click(IDC_MERGE_GOODS);
    EXPECT_EQ(RowTexts(d.Get<CListCtrlEx>(IDC_REPORT_LIST)),
              (std::vector<std::string>{"铜线|2.5mm|卷|2|150.00|300.00|20.00|280.00",
                                        "铜线|2.5mm|卷|3|166.67|500.00|30.00|470.00"}));

    ChooseInPicker(driver, d, IDC_PARTNER_PICKER, kSupplierInPopup);
    EXPECT_EQ(d.CellText(IDC_BALANCE_LIST, 4, 1), "减      2210.00");
    EXPECT_EQ(d.CellText(IDC_BALANCE_LIST, 7, 1), "-2210.00");
    EXPECT_EQ(d.RowCount(IDC_REPORT_LIST), 0);  // it sold nothing
    d.Get<QTabBar>(IDC_REPORT_TABS)->setCurrentIndex(1);
    EXPECT_EQ(Headings(d.Get<CListCtrlEx>(IDC_REPORT_LIST)), "商品名称|规格型号|单位|数量|单价|采购金额");
    EXPECT_EQ(RowTexts(d.Get<CListCtrlEx>(IDC_REPORT_LIST)), (std::vector<std::string>{"铝线|4mm|卷|10|21.00|210.00"}));
    d.Click(IDC_MERGE_GOODS);
    EXPECT_EQ(RowTexts(d.Get<CListCtrlEx>(IDC_REPORT_LIST)), (std::vector<std::string>{"铝线|4mm|卷|10|21.00|210.00"}));
    ChooseInPicker(driver, d, IDC_PARTNER_PICKER, kCustomerInPopup);
    d.Get<QTabBar>(IDC_REPORT_TABS)->setCurrentIndex(0);
    ASSERT_TRUE(d.IsChecked(IDC_MERGE_GOODS));
    EXPECT_EQ(d.RowCount(IDC_REPORT_LIST), 1);
    d.SaveScreenshot("query_bsrl_finance_dlg");
  });
  EXPECT_EQ(driver.Messages().Count(), 0);
}

// A dated view of this file's books: how it opens, how its partner or member is chosen, and
// how often a date change asks each request again (0: the figures on the financial date).
struct DatedView {
  const char* name;
  void (*run)(DialogDriver&, const std::function<void(ui::testing::Controls&)>&);
  int picker;
  QStringList choice;
  std::vector<std::pair<int, int>> askedOnChange;
};

template <class D>
void RunView(DialogDriver& driver, const std::function<void(ui::testing::Controls&)>& steps) {
  RunDialog<D>(driver, [&](DialogAt<D>& d) { steps(d); });
}

// In the partner and the member view alike: before a choice a date change asks nothing;
// after it, either date's change moves the other when the range would cross a year or
// turn round, then asks once for what lies in the range (income, cost, the report, the
// member's expenses); the balances, on the financial date, are not asked again.
TEST_F(PartnerViewTest, EitherDateMovesTheOtherAndRefillsOnce) {
  const DatedView views[] = {
      {"partner",
       RunView<CQueryBsRlFinanceDlg>,
       IDC_PARTNER_PICKER,
       kCustomerInPopup,
       {{wire::REQ_FINSHEET_SUMS, 2}, {wire::REQ_BSRL_SALES_BY_GOODS, 1}, {wire::REQ_FINSHEET_LATEST, 0}}},
      {"member",
       RunView<CQueryMembFinanceDlg>,
       IDC_MEMBER_PICKER,
       {"企业成员目录", "销售部", "王五"},
       {{wire::REQ_FINSHEET_SUMS, 2},
        {wire::REQ_EXPENSE_SUBACC_SUMS, 1},
        {wire::REQ_MEMBER_SALES_BY_GOODS, 1},
        {wire::REQ_FINSHEET_LATEST, 0},
        {wire::REQ_MEMBER_RECEIVABLE_SUM, 0}}},
  };
  struct Step {
    const char* what;
    int moved;
    QDate to;
    const char* start;
    const char* end;
    int reportRows;
  } const steps[] = {
      {"the start into the year before", IDC_START_DATE, QDate(2023, 12, 10), "2023-12-10", "2023-12-31", 0},
      {"the end back into March", IDC_END_DATE, QDate(2024, 3, 2), "2024-03-01", "2024-03-02", 1},
      {"the end before the start", IDC_END_DATE, QDate(2024, 2, 10), "2024-02-01", "2024-02-10", 0},
      {"the start after the end", IDC_START_DATE, QDate(2024, 3, 3), "2024-03-03", "2024-03-31", 1},
  };
  for (const DatedView& view : views) {
    SCOPED_TRACE(view.name);
    DialogDriver driver;
    view.run(driver, [&](ui::testing::Controls& d) {
      const std::size_t sent = server.MonitorLines().size();
      d.Get<clientui::CDateCtrlEx>(IDC_END_DATE)->setDate(QDate(2024, 2, 10));  // as the user does
      EXPECT_EQ(DateText(d, IDC_START_DATE), "2024-02-01");
      EXPECT_EQ(server.MonitorLines().size(), sent);

      ChooseInPicker(driver, d, view.picker, view.choice);
      for (const Step& s : steps) {
        std::vector<int> before;
        for (const auto& asked : view.askedOnChange) before.push_back(Asked(asked.first));
        d.Get<clientui::CDateCtrlEx>(s.moved)->setDate(s.to);
        EXPECT_EQ(DateText(d, IDC_START_DATE), s.start) << s.what;
        EXPECT_EQ(DateText(d, IDC_END_DATE), s.end) << s.what;
        for (std::size_t i = 0; i < before.size(); ++i)
          EXPECT_EQ(Asked(view.askedOnChange[i].first) - before[i], view.askedOnChange[i].second)
              << s.what << ", request " << view.askedOnChange[i].first;
        EXPECT_EQ(d.RowCount(IDC_REPORT_LIST), s.reportRows) << s.what;
      }
    });
    EXPECT_EQ(driver.Messages().Count(), 0);
  }
}

// Behind each balance: the receivable sheet for 应收帐款, the ledger's detail book for the
// other six, every current account together for the total; a partner without lines on a
// ledger still opens its (empty) book.
TEST_F(PartnerViewTest, OpensTheDetailBehindEachBalance) {
  DialogDriver driver;
  RunDialog<CQueryBsRlFinanceDlg>(driver, [&](Partner& d) {
    ChooseInPicker(driver, d, IDC_PARTNER_PICKER, kSupplierInPopup);
    driver.OnNext<CBrowseAccDetailDlg>([](DialogAt<CBrowseAccDetailDlg>& b) {
      EXPECT_EQ(b->windowTitle(), "[应付帐款-北方工厂]明细帐");
      EXPECT_EQ(Headings(b.Get<CListCtrlEx>(IDC_BOOK_LIST)), "记帐日期|凭证号|摘要|借方金额|贷方金额|余额(贷方)");
      EXPECT_EQ(RowTexts(b.Get<CListCtrlEx>(IDC_BOOK_LIST)),
                (std::vector<std::string>{"||上期结转|||2000.00", "2024-03-08|000003|收到货款||210.00|2210.00"}));
      b.Click(ui::IDCANCEL);
    });
    d.DoubleClickRow(IDC_BALANCE_LIST, 4);
    driver.OnNext<CBrowseAccDetailDlg>([](DialogAt<CBrowseAccDetailDlg>& b) {
      EXPECT_EQ(b->windowTitle(), "[预付帐款-北方工厂]明细帐");
      EXPECT_EQ(b.RowCount(IDC_BOOK_LIST), 0);
      b.Click(ui::IDCANCEL);
    });
    d.DoubleClickRow(IDC_BALANCE_LIST, 1);
    driver.OnNext<CBrowseAccDetailDlg>([](DialogAt<CBrowseAccDetailDlg>& b) {
      EXPECT_EQ(b->windowTitle(), "北方工厂的往来帐目明细合计");
      EXPECT_EQ(Headings(b.Get<CListCtrlEx>(IDC_BOOK_LIST)), "记帐日期|凭证号|摘要|借方金额|贷方金额|余额(借方)");
      EXPECT_EQ(RowTexts(b.Get<CListCtrlEx>(IDC_BOOK_LIST)),
                (std::vector<std::string>{"||上期结转|||-2000.00", "2024-03-08|000003|收到货款||210.00|-2210.00"}));
      b.Click(ui::IDCANCEL);
    });
    d.DoubleClickRow(IDC_BALANCE_LIST, 7);
    ChooseInPicker(driver, d, IDC_PARTNER_PICKER, kCustomerInPopup);
    driver.OnNext<CReceivableSheet>([](DialogAt<CReceivableSheet>& s) {
      EXPECT_EQ(s->windowTitle(), "[应收帐款-长河商行]");
      EXPECT_EQ(s->node().BsRelationId, kCustomer);
      EXPECT_EQ(s->node().LedgerId, 1122);
      EXPECT_EQ(s->tabs()->currentIndex(), 0);
      s.Click(ui::IDCANCEL);
    });
    d.DoubleClickRow(IDC_BALANCE_LIST, 0);
  });
  EXPECT_EQ(driver.Messages().Count(), 0);
}

using FailingPartnerViewTest = FailingQueryBooksTest;

// A balance whose request failed left its cell and the total empty without a word, beside
// the balances that answered: the failure is said, and the balances, the figures and the
// report that read did not fill are left empty and marked unread. A detail whose request
// fails shows the server's text and opens nothing.
TEST_F(FailingPartnerViewTest, SaysAFailedBalanceAndTheServersTextForADetail) {
  DialogDriver driver;
  RunDialog<CQueryBsRlFinanceDlg>(driver, [&](Partner& d) {
    Fail(wire::REQ_FINSHEET_LATEST, 1123);
    ChooseInPicker(driver, d, IDC_PARTNER_PICKER, kCustomerInPopup);
    for (int id : {IDC_BALANCE_LIST, IDC_INCOME_FIGURE, IDC_COST_FIGURE, IDC_REPORT_LIST}) {
      EXPECT_EQ(d.RowCount(id), 0) << id;
      EXPECT_TRUE(d.Get<CListCtrlEx>(id)->IsUnread()) << id;
    }
    Fail(0);
    ChooseInPicker(driver, d, IDC_PARTNER_PICKER, kCustomerInPopup);
    EXPECT_EQ(d.CellText(IDC_BALANCE_LIST, 1, 0), "预付帐款");
    EXPECT_FALSE(d.Get<CListCtrlEx>(IDC_BALANCE_LIST)->IsUnread());
    Fail(wire::REQ_LEDGER_DETAIL_BOOK);
    d.DoubleClickRow(IDC_BALANCE_LIST, 2);
    Fail(wire::REQ_BSRL_ACCOUNT_DETAIL);
    d.DoubleClickRow(IDC_BALANCE_LIST, 7);
  });
  EXPECT_EQ(driver.Messages().Texts(), QStringList({kFailText, kFailText, kFailText}));
  ASSERT_EQ(driver.Messages().Count(), 3);
  EXPECT_EQ(driver.Messages().Messages()[0].caption, "提示");
}

// Every partner of the range with its seven balances (credit side turned) and their
// signed sum; a double-click on a cell opens what lies behind it, on the name nothing.
TEST_F(PartnerViewTest, ListsEveryPartnersCurrentAccountsAndOpensACellsDetail) {
  DialogDriver driver;
  RunDialog<CCurAccountStatDlg>(driver, [&](Stat& d) {
    EXPECT_EQ(Headings(d.Get<CListCtrlEx>(IDC_STAT_LIST)),
              "往来单位|应收帐款|预付帐款|其他应收款|融资借款|应付帐款|预收帐款|其他应付款|往来帐合计");
    ChooseInPicker(driver, d, IDC_PARTNER_PICKER, {"分类目录"});
    EXPECT_EQ(RowTexts(d.Get<CListCtrlEx>(IDC_STAT_LIST)),
              (std::vector<std::string>{"北方工厂|0.00|0.00|0.00|0.00|2210.00|0.00|0.00|-2210.00",
                                        "长河商行|3645.00|0.00|0.00|0.00|0.00|0.00|0.00|3645.00",
                                        "东方公司|160.00|0.00|0.00|0.00|0.00|0.00|0.00|160.00"}));
    d.SaveScreenshot("cur_account_stat_dlg");
    ChooseInPicker(driver, d, IDC_PARTNER_PICKER, {"分类目录", "华东客户"});
    EXPECT_EQ(RowTexts(d.Get<CListCtrlEx>(IDC_STAT_LIST)),
              (std::vector<std::string>{"东方公司|160.00|0.00|0.00|0.00|0.00|0.00|0.00|160.00"}));
    auto* list = d.Get<CListCtrlEx>(IDC_STAT_LIST);
    DoubleClickCell(list, 0, 0);  // the name: nothing
    driver.OnNext<CBrowseAccDetailDlg>([](DialogAt<CBrowseAccDetailDlg>& b) {
      EXPECT_EQ(b->windowTitle(), "[融资借款-东方公司]明细帐");
      EXPECT_EQ(Headings(b.Get<CListCtrlEx>(IDC_BOOK_LIST)), "记帐日期|凭证号|摘要|借方金额|贷方金额|余额(贷方)");
      b.Click(ui::IDCANCEL);
    });
    DoubleClickCell(list, 0, 4);
    driver.OnNext<CBrowseAccDetailDlg>([](DialogAt<CBrowseAccDetailDlg>& b) {
      EXPECT_EQ(b->windowTitle(), "东方公司的往来帐目明细合计");
      EXPECT_EQ(RowTexts(b.Get<CListCtrlEx>(IDC_BOOK_LIST)),
                (std::vector<std::string>{"2024-03-15|000005|收到货款|160.00||160.00"}));
      b.Click(ui::IDCANCEL);
    });
    DoubleClickCell(list, 0, 8);
    driver.OnNext<CReceivableSheet>([](DialogAt<CReceivableSheet>& s) {
      EXPECT_EQ(s->windowTitle(), "[应收帐款-东方公司]");
      s.Click(ui::IDOK);
    });
    DoubleClickCell(list, 0, 1);
  });
  EXPECT_EQ(driver.Messages().Count(), 0);
}

// A failed statistics request used to leave a list that reads "nothing outstanding"; it
// shows the server's text and leaves the list empty.
TEST_F(FailingPartnerViewTest, ShowsTheServersTextWhenTheStatisticsFail) {
  DialogDriver driver;
  RunDialog<CCurAccountStatDlg>(driver, [&](Stat& d) {
    ChooseInPicker(driver, d, IDC_PARTNER_PICKER, {"分类目录"});
    ASSERT_EQ(d.RowCount(IDC_STAT_LIST), 3);
    Fail(wire::REQ_BSRL_BALANCES);
    ChooseInPicker(driver, d, IDC_PARTNER_PICKER, {"分类目录", "长河商行"});
    EXPECT_EQ(d.RowCount(IDC_STAT_LIST), 0);
  });
  EXPECT_EQ(driver.Messages().Texts(), QStringList({kFailText}));
}

// The sheet opens on its detail page, which has asked; the item page asks only when the
// user turns to it, and only once.
TEST_F(PartnerViewTest, TheReceivableSheetAsksForEachPageWhenFirstShown) {
  DialogDriver driver;
  driver.OnNext<CReceivableSheet>([&](DialogAt<CReceivableSheet>& s) {
    EXPECT_EQ(Asked(wire::REQ_LEDGER_DETAIL_BOOK), 1);
    EXPECT_EQ(Asked(wire::REQ_RECEIVABLE_ITEMS), 0);
    EXPECT_EQ(RowTexts(s.Get<CListCtrlEx>(IDC_BOOK_LIST)),
              (std::vector<std::string>{
                  "||上期结转|||3000.00", "2024-03-02|000001|收到货款|500.00||3500.00",
                  "2024-03-05|000002|收到货款||300.00|3200.00", "2024-03-15|000006|收到货款|45.00||3245.00",
                  "2024-03-15|000007|收到货款|100.00||3345.00", "2024-03-15|000008|收到货款|300.00||3645.00"}));
    s->tabs()->setCurrentIndex(1);
    auto* items = s.Get<CListCtrlEx>(IDC_RECEIVABLE_LIST);
    EXPECT_EQ(Headings(items), "款项类别|发生日期|业务负责|未结金额|商品|未结数量|销售单价");
    EXPECT_EQ(RowTexts(items),
              (std::vector<std::string>{"建帐转入|2024-01-01||3000.00|||", "资金借出|2024-03-02|王五|200.00|||",
                                        "未结销售|2024-03-15|王五|45.00|开关[86型][卷]|3|15.00",
                                        "资金借出|2024-03-15|王五|300.00|||"}));
    ui::COLORREF color = 0;
    EXPECT_TRUE(items->GetCellTextColor(3, 0, color));
    EXPECT_EQ(color, ui::RGB(0, 0, 192));
    EXPECT_EQ(items->GetItemData(2), 2);
    s->tabs()->setCurrentIndex(0);
    s->tabs()->setCurrentIndex(1);
    EXPECT_EQ(Asked(wire::REQ_RECEIVABLE_ITEMS), 1);
    EXPECT_EQ(Asked(wire::REQ_LEDGER_DETAIL_BOOK), 1);
    s.Click(ui::IDCANCEL);
  });
  ASSERT_EQ(Asked(wire::REQ_LEDGER_DETAIL_BOOK), 0);
  CReceivableSheet sheet("[应收帐款-长河商行]", nullptr, 0, CurrentAccountNode(kCustomer, 1122));
  sheet.DoModal();
  EXPECT_TRUE(driver.AllDone());
}

}  // namespace
}  // namespace velk::finance::testing
