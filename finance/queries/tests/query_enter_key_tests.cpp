// Enter in a field of a query dialog where the user types a date or a figure. A date typed
// into the balance sheet's 报表截止日期 and Enter closed the whole dialog, as a new user tries
// it (Tab, then the button, worked): the dialogs close only on their "关闭查询", and Enter
// fell through to the dialog, which took it as OK.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientnet/ui/date_ctrl_ex.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "finance/queries/balance_sheet_dlg.h"
#include "finance/queries/consign_stat_dlg.h"
#include "finance/queries/cur_account_stat_dlg.h"
#include "finance/queries/invt_sheet_dlg.h"
#include "finance/queries/invt_stat_dlg.h"
#include "finance/queries/memb_receivable_dlg.h"
#include "finance/queries/profit_sheet_dlg.h"
#include "finance/queries/query_acc_book_dlg.h"
#include "finance/queries/query_bsrl_finance_dlg.h"
#include "finance/queries/query_memb_finance_dlg.h"
#include "finance/queries/receivable_search_dlg.h"
#include "finance/queries/salary_stat_dlg.h"
#include "finance/queries/tests/statement_books.h"
#include "finance/queries/tests/view_steps.h"
#include "server/testing/holding_proxy.h"
#include "wire/requests.h"

namespace velk::finance::testing {
namespace {

using ui::testing::DialogAt;
using ui::testing::DialogDriver;

struct QueryDialog {
  const char* name;
  std::function<std::unique_ptr<ui::CDialog>()> open;
};

template <class D, class... Args>
QueryDialog Query(const char* name, Args... args) {
  return {name, [=] { return std::unique_ptr<ui::CDialog>(std::make_unique<D>(nullptr, args...)); }};
}

// Every query dialog of the finance client's menu, and the one a query opens of its own.
std::vector<QueryDialog> QueryDialogs() {
  return {Query<CBalanceSheetDlg>("balance sheet"),
          Query<CProfitSheetDlg>("income statement"),
          Query<CSalaryStatDlg>("pay statistics"),
          Query<CInvtStatDlg>("stock money view"),
          Query<CInvtSheetDlg>("stock-taking sheet"),
          Query<CConsignInStatDlg>("consignment in"),
          Query<CConsignOutStatDlg>("consignment out"),
          Query<CQueryAccBookDlg>("account books"),
          Query<CCurAccountStatDlg>("current accounts"),
          Query<CQueryBsRlFinanceDlg>("partner finance"),
          Query<CQueryMembFinanceDlg>("member finance"),
          Query<CMembReceivableDlg>("member receivables", kClerkA, std::string("王五")),
          Query<CReceivableSearchDlg>("receivable search")};
}

// Where Enter is pressed in `dialog`: the fields the user types a date or a figure into (the
// date controls and the plain edits, not the edit inside a date control or a combo box), or
// where the focus is in a dialog without one.
std::vector<QWidget*> EnterPlaces(QWidget* dialog) {
  std::vector<QWidget*> fields;
  for (QWidget* w : dialog->findChildren<QWidget*>()) {
    if (w->window() != dialog || !w->isVisible() || !w->isEnabled()) continue;
    QWidget* parent = w->parentWidget();
    const auto* edit = qobject_cast<QLineEdit*>(w);
    const bool inner =
        qobject_cast<QAbstractSpinBox*>(parent) != nullptr || qobject_cast<QComboBox*>(parent) != nullptr;
    if (qobject_cast<QAbstractSpinBox*>(w) != nullptr || (edit != nullptr && !edit->isReadOnly() && !inner))
      fields.push_back(w);
  }
  if (fields.empty()) fields.push_back(dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog);
  return fields;
}

class QueryEnterKeyTest : public StatementBooksTest {};

TEST_F(QueryEnterKeyTest, EnterInADateOrFigureFieldOrWhereverTheFocusIsNeverClosesAQueryDialog) {
  for (const QueryDialog& q : QueryDialogs()) {
    SCOPED_TRACE(q.name);
    DialogDriver driver;
    const std::unique_ptr<ui::CDialog> dlg = q.open();
    driver.OnNext<ui::CDialog>([&](DialogAt<ui::CDialog>& d) {
      for (QWidget* field : EnterPlaces(d.root())) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(d->isVisible()) << "Enter closed the dialog";
      }
      d.Click(ui::IDCANCEL);
    });
    EXPECT_EQ(dlg->DoModal(), ui::IDCANCEL);
    EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  }
}

// The user's road: the date typed over the one shown, then Enter. The balance sheet of that
// day is asked for and shown, and the dialog stays.
TEST_F(QueryEnterKeyTest, EnterAfterADateTypedIntoTheReportDateRunsTheBalanceSheetAndTheDialogStays) {
  velk::testing::HoldingProxy proxy(server.requestPort());
  m_session.para.RequestPort = proxy.port();
  DialogDriver driver;
  CBalanceSheetDlg dlg(nullptr);
  driver.OnNext<CBalanceSheetDlg>([&](DialogAt<CBalanceSheetDlg>& d) {
    auto* date = d.Get<clientui::CDateCtrlEx>(CBalanceSheetDlg::IDC_REPORT_DATE);
    ASSERT_EQ(proxy.Requests(wire::REQ_BALANCE_SHEET), 1);
    date->setFocus();
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(date, "2024-02-29");
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible()) << "Enter closed the dialog";
    EXPECT_EQ(DateText(d, CBalanceSheetDlg::IDC_REPORT_DATE), "2024-02-29");
    EXPECT_GT(proxy.Requests(wire::REQ_BALANCE_SHEET), 1) << "the day typed was not asked for";
    EXPECT_GT(d.Get<clientui::CListCtrlEx>(CBalanceSheetDlg::IDC_ASSET_LIST)->GetItemCount(), 0);
    d.SaveScreenshot("balance_sheet_after_enter_in_its_date");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
}

// The receivable search's figures: Enter after them searches as "条件检索" does.
TEST_F(QueryEnterKeyTest, EnterAfterTheReceivableSearchsDaysSearchesAndTheDialogStays) {
  DialogDriver driver;
  constexpr int kSearchList = 1087;
  CReceivableSearchDlg dlg(nullptr);
  driver.OnNext<CReceivableSearchDlg>([&](DialogAt<CReceivableSearchDlg>& d) {
    ASSERT_EQ(d.RowCount(kSearchList), 0);
    auto* days = d.Get<QLineEdit>(IDC_OVERDUE_DAYS);
    days->setFocus();
    QTest::keyClicks(days, "0");
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible()) << "Enter closed the dialog";
    EXPECT_GT(d.RowCount(kSearchList), 0) << "not searched";
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
}

}  // namespace
}  // namespace velk::finance::testing
