// Every query dialog of quorvel when its read fails, the server silent or refusing, its
// requests through the answer holder: the balance sheet opened empty after its failure's box
// (or without one), and the statements and statistics showed empty lists as if the books
// held nothing. A dialog whose opening read fails says the failure once and does not open;
// a list that an open dialog refills through a failing read is left without rows and marked
// unread, the failure said once, and an export of it writes nothing.
#include <gtest/gtest.h>

#include <QEvent>
#include <QTabWidget>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "clientnet/net_transact.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "finance/queries/account_book_key.h"
#include "finance/queries/balance_sheet_dlg.h"
#include "finance/queries/browse_acc_detail_dlg.h"
#include "finance/queries/browse_receivable_list_page.h"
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
#include "finance/queries/receivable_sheet.h"
#include "finance/queries/salary_stat_dlg.h"
#include "finance/queries/tests/statement_books.h"
#include "finance/queries/tests/view_steps.h"
#include "finance/shell/select_bill_dlg.h"
#include "platform/sheet/testing/export_folder.h"
#include "platform/ui/sheet_export.h"
#include "selectlib/lindqor.h"
#include "server/testing/holding_proxy.h"
#include "wire/requests.h"

namespace velk::finance::testing {
namespace {

using clientui::CListCtrlEx;
using ui::testing::Controls;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using velk::testing::HoldingProxy;

using Step = std::function<void(const Controls&)>;

// One case of the table: how to open a dialog, which requests its read sends, and what must be
// true after that read fails.
struct QueryRead {
  const char* name;
  std::function<std::unique_ptr<ui::CDialog>()> open;
  // This set is what the refusing failure refuses. A case whose read is its opening is refused at
  // one of these requests at a time; any other case is refused at all of them at once.
  std::set<int> requests;            // what the read sends
  Step prepare;                      // in the open dialog, before the read (the server answering)
  // When this is empty, the failure is armed before DoModal, so the read that fails is the
  // dialog's own opening.
  Step read;                         // the read in the open dialog; none: the read is the dialog's opening
  // Each list here must end with zero rows, be marked unread, and have unread text that ends with
  // the failure's text.
  std::vector<int> lists;            // what the read fills
  // At 0, no export is tried, and no nothing-to-export message is expected.
  int exportButton = 0;              // the dialog's "导出到Excel", if it has one
  const char* screenshot = nullptr;  // of the dialog after its read found the server silent
};

// The arguments are captured by value, so each call of the returned function builds a new dialog
// with a null parent.
template <class D, class... Args>
std::function<std::unique_ptr<ui::CDialog>()> Opens(Args... args) {
  return [=] { return std::unique_ptr<ui::CDialog>(std::make_unique<D>(nullptr, args...)); };
}

// This sets the picker's current selection directly, with the given type, id, style and name, as
// if the user had picked it.
Step Pick(int picker, std::uint8_t type, int id, int style, const char* name) {
  return [=](const Controls& d) { d.Get<selectlib::CSelectIdCtrl>(picker)->SetCurSelectedId(type, id, style, name); };
}

// In the stock cases, kAllGoods is the prepare step and kAllAreas is the read. The goods are
// chosen while the server still answers, and choosing area 0 sends the request that fails.
const Step kAllGoods = Pick(CStockReportDlg::IDC_GOODS_PICKER, selectlib::IDTYPE_GOODS, 0, 0, "所有商品");
const Step kAllAreas = [](const Controls& d) { d.Choose(CStockReportDlg::IDC_STORAGE_AREA, 0); };
const Step kConsignGoods = Pick(CConsignStatDlg::IDC_GOODS_PICKER, selectlib::IDTYPE_GOODS, 0, 0, "所有商品");
const Step kConsignPartners =
    Pick(CConsignStatDlg::IDC_PARTNER_PICKER, selectlib::IDTYPE_BSRELATION, 0, 0, "所有业务关系");

// CSelectBillDlg gets a pointer to this vector. It lives at namespace scope so it outlives every
// dialog that Opens builds.
std::vector<clientnet::_SAS_STOCKBILLREC> g_chosenBills;

std::vector<QueryRead> QueryReads() {
  using namespace wire;
  // This selects the account tree's first top-level item. It is the read for both account-book
  // cases.
  const Step firstTreeItem = [](const Controls& d) {
    auto* tree = d.Get<QTreeWidget>(IDC_ACC_TREE);
    tree->setCurrentItem(tree->topLevelItem(0));
  };
  // Both receivable-sheet cases build the same sheet on 长河商行's receivable. One fails its opening
  // read, the other the read of its items tab.
  const std::function<std::unique_ptr<ui::CDialog>()> receivableSheet = [] {
    return std::unique_ptr<ui::CDialog>(std::make_unique<CReceivableSheet>(
        "[应收帐款-长河商行]", nullptr, 0, CurrentAccountNode(kCustomer, LEDGER_RECEIVABLE)));
  };
  return {
      {"balance sheet, opening", Opens<CBalanceSheetDlg>(), {REQ_BALANCE_SHEET}, {}, {}, {}},
      {"balance sheet, another day",
       Opens<CBalanceSheetDlg>(),
       {REQ_BALANCE_SHEET},
       {},
       [](const Controls& d) { UserSetsDate(d, CBalanceSheetDlg::IDC_REPORT_DATE, 2024, 3, 5); },
       {CBalanceSheetDlg::IDC_ASSET_LIST, CBalanceSheetDlg::IDC_LIABILITY_LIST, CBalanceSheetDlg::IDC_EQUITY_LIST},
       0,
       "balance_sheet_unread"},
      {"income statement",
       Opens<CProfitSheetDlg>(),
       {REQ_INCOME_STATEMENT},
       {},
       Pick(CProfitSheetDlg::IDC_SCOPE_PICKER, selectlib::IDTYPE_MEMBER, 0, 0, "企业成员目录"),
       {CProfitSheetDlg::IDC_PROFIT_LIST}},
      {"pay statistics, opening", Opens<CSalaryStatDlg>(), {REQ_SUBACC_LIST, REQ_EXPENSE_DETAIL}, {}, {}, {}},
      {"pay statistics, another range",
       Opens<CSalaryStatDlg>(),
       {REQ_SUBACC_LIST, REQ_EXPENSE_DETAIL},
       {},
       [](const Controls& d) { UserSetsDate(d, 1038, 2024, 2, 10); },
       {CSalaryStatDlg::IDC_SALARY_LIST}},
      {"stock money view, opening", Opens<CInvtStatDlg>(), {REQ_SUBACC_LIST}, {}, {}, {}},
      {"stock money view",
       Opens<CInvtStatDlg>(),
       {REQ_GOODS_MONEY_SUMMARY},
       kAllGoods,
       kAllAreas,
       {CStockReportDlg::IDC_STOCK_LIST},
       CStockReportDlg::IDC_EXPORT},
      {"stock-taking sheet, opening", Opens<CInvtSheetDlg>(), {REQ_SUBACC_LIST}, {}, {}, {}},
      {"stock-taking sheet",
       Opens<CInvtSheetDlg>(),
       {REQ_STOCK_SUMMARY},
       kAllGoods,
       kAllAreas,
       {CStockReportDlg::IDC_STOCK_LIST},
       CStockReportDlg::IDC_EXPORT},
      {"consignment in",
       Opens<CConsignInStatDlg>(),
       {REQ_CONSIGN_IN_SUMMARY},
       kConsignGoods,
       kConsignPartners,
       {CConsignStatDlg::IDC_CONSIGN_LIST},
       CConsignStatDlg::IDC_EXPORT},
      {"consignment out",
       Opens<CConsignOutStatDlg>(),
       {REQ_CONSIGN_OUT_SUMMARY},
       kConsignGoods,
       kConsignPartners,
       {CConsignStatDlg::IDC_CONSIGN_LIST},
       CConsignStatDlg::IDC_EXPORT},
      {"account books, opening",
       Opens<CQueryAccBookDlg>(),
       {REQ_YEAR_LIST, REQ_LEDGER_LIST, REQ_SUBACC_LIST, REQ_ID_TREE},
       {},
       {},
       {}},
      {"account books, a summary book",
       Opens<CQueryAccBookDlg>(),
       {REQ_LEDGER_SUMMARY_BOOK},
       {},
       firstTreeItem,
       {IDC_BOOK_LIST}},
      {"account books, a detail book",
       Opens<CQueryAccBookDlg>(),
       {REQ_LEDGER_DETAIL_BOOK},
       [](const Controls& d) { d.Click(IDC_DETAIL_BOOK); },
       firstTreeItem,
       {IDC_BOOK_LIST}},
      {"current accounts",
       Opens<CCurAccountStatDlg>(),
       {REQ_BSRL_BALANCES},
       {},
       Pick(IDC_PARTNER_PICKER, selectlib::IDTYPE_BSRELATION, 0, 0, "所有业务关系"),
       {IDC_STAT_LIST},
       IDC_EXPORT_EXCEL},
      {"partner finance",
       Opens<CQueryBsRlFinanceDlg>(),
       {REQ_FINSHEET_LATEST, REQ_FINSHEET_SUMS, REQ_BSRL_SALES_BY_GOODS},
       {},
       Pick(IDC_PARTNER_PICKER, selectlib::IDTYPE_BSRELATION, kCustomer, 32, "长河商行"),
       {IDC_BALANCE_LIST, IDC_INCOME_FIGURE, IDC_COST_FIGURE, IDC_REPORT_LIST},
       IDC_EXPORT_EXCEL,
       "partner_finance_unread"},
      {"member finance",
       Opens<CQueryMembFinanceDlg>(),
       {REQ_MEMBER_RECEIVABLE_SUM, REQ_FINSHEET_LATEST, REQ_FINSHEET_SUMS, REQ_EXPENSE_SUBACC_SUMS,
        REQ_MEMBER_SALES_BY_GOODS},
       {},
       Pick(IDC_MEMBER_PICKER, selectlib::IDTYPE_MEMBER, kClerkA, 33, "王五"),
       {IDC_MEMBER_RECEIVABLES, IDC_INTERNAL_DEBT, IDC_INCOME_FIGURE, IDC_COST_FIGURE, IDC_EXPENSE_LIST,
        IDC_REPORT_LIST},
       IDC_EXPORT_EXCEL},
      {"member receivables, opening",
       Opens<CMembReceivableDlg>(kClerkA, std::string("王五")),
       {REQ_MEMBER_RECEIVABLE_ITEMS},
       {},
       {},
       {}},
      {"receivable search",
       Opens<CReceivableSearchDlg>(),
       {REQ_OVERDUE_RECEIVABLES},
       {},
       [](const Controls& d) { d.Click(IDC_SEARCH); },
       {IDC_RECEIVABLE_LIST}},
      {"receivable sheet, opening", receivableSheet, {REQ_LEDGER_DETAIL_BOOK}, {}, {}, {}},
      {"receivable sheet, its items",
       receivableSheet,
       {REQ_RECEIVABLE_ITEMS},
       {},
       [](const Controls& d) { static_cast<CReceivableSheet*>(d.root())->tabs()->setCurrentIndex(1); },
       {IDC_RECEIVABLE_LIST}},
      {"bill selection, opening",
       Opens<CSelectBillDlg>(std::uint8_t{1}, &g_chosenBills),
       {REQ_STOCKBILL_DETAIL},
       {},
       {},
       {}},
  };
}

// How the read fails: the server silent to every request from the moment it is armed, or
// refusing those named.
struct Failure {
  // The name given to SCOPED_TRACE.
  const char* name;
  // This is called with the proxy and the request set. The silent failure ignores the set.
  std::function<void(HoldingProxy&, const std::set<int>&)> arm;
  // The text that the one message box, and the end of each list's unread text, must show.
  const char* said;
};

// Freezing leaves every request unanswered from this point on. With the short TimeOut set in
// SetUp, the client gives up and says MSG_NO_RESPONSE.
const Failure kSilent{"server silent", [](HoldingProxy& p, const std::set<int>&) { p.Freeze(true); },
                      clientnet::MSG_NO_RESPONSE};
// Only the request numbers in the set are refused. Every other request still reaches the server.
const Failure kRefused{"refused", [](HoldingProxy& p, const std::set<int>& r) { p.RefuseRequestsOf(r); },
                       HoldingProxy::kRefusalText};

class QueryReadFailureTest : public StatementBooksTest {
 protected:
  // Every request of the dialogs goes through the proxy, because the session's request port is
  // switched to it. That lets a test freeze the proxy or make it refuse requests.
  void SetUp() override {
    StatementBooksTest::SetUp();
    proxy = std::make_unique<HoldingProxy>(server.requestPort());
    m_session.para.RequestPort = proxy->port();
    m_session.para.TimeOut = 1;
  }
  // The proxy is destroyed before the base tear-down runs.
  void TearDown() override {
    proxy.reset();
    StatementBooksTest::TearDown();
  }
  // This clears both the freeze and the refused set, so a later read or a later Check finds the
  // server answering.
  void Heal() {
    proxy->Freeze(false);
    proxy->RefuseRequestsOf({});
  }

  // The read of `c` failing as `f` fails it with `requests`.
  void Check(const QueryRead& c, const Failure& f, const std::set<int>& requests);

  std::unique_ptr<HoldingProxy> proxy;
};

// There are two paths. For an opening read, the failure is armed before DoModal and the dialog
// must never show. Otherwise the dialog opens healthy, runs prepare, is armed, runs the read, and
// its lists and export are checked. Both paths end by checking the exact messages said.
void QueryReadFailureTest::Check(const QueryRead& c, const Failure& f, const std::set<int>& requests) {
  // Any export writes into this folder. An empty folder afterwards means nothing was exported.
  sheet::testing::ExportFolder folder;
  DialogDriver driver;
  const std::unique_ptr<ui::CDialog> dlg = c.open();
  if (!c.read) {
    // The watch records whether the dialog was ever shown, which is how a refused opening is told
    // apart from a dialog that opened empty.
    ui::testing::ShowWatch watch(dlg.get());
    f.arm(*proxy, requests);
    // The connections are counted after arming. Against the silent server, exactly one more
    // connection must follow: the client sends the request once and does not retry.
    const int connections = proxy->Connections();
    EXPECT_EQ(dlg->DoModal(), ui::IDCANCEL);
    EXPECT_FALSE(watch.shown) << "it opened after its read failed";
    if (&f == &kSilent) {
      EXPECT_EQ(proxy->Connections(), connections + 1) << "one request to the silent server";
    }
  } else {
    driver.OnNext<ui::CDialog>([&](DialogAt<ui::CDialog>& d) {
      // The prepare step runs while the server still answers. No message may have been said yet,
      // so that any message that follows comes from the read alone.
      if (c.prepare) c.prepare(d);
      ASSERT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
      // The failure is armed only after prepare, so only the read under test meets it.
      f.arm(*proxy, requests);
      const int connections = proxy->Connections();
      c.read(d);
      if (&f == &kSilent) {
        EXPECT_EQ(proxy->Connections(), connections + 1) << "one request to the silent server";
      }
      for (int id : c.lists) {
        SCOPED_TRACE(id);
        auto* list = d.Get<CListCtrlEx>(id);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetItemCount(), 0);
        EXPECT_TRUE(list->IsUnread());
        EXPECT_TRUE(list->UnreadText().endsWith(QString::fromUtf8(f.said))) << list->UnreadText().toStdString();
      }
      // The screenshot is saved only for the silent failure, so the refused run of the same case
      // does not overwrite it.
      if (c.screenshot != nullptr && &f == &kSilent) d.SaveScreenshot(c.screenshot);
      if (c.exportButton != 0) {
        // Exporting lists that were marked unread must write no file. The dialog says
        // kNothingToExportText instead, which is added to the expected messages below.
        d.Click(c.exportButton);
        EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "a file of what was not read";
      }
      // Healing before closing keeps the close from meeting a failing server.
      Heal();
      d.Click(ui::IDCANCEL);
    });
    dlg->DoModal();
    EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  }
  // This also heals after the opening path, where the dialog never showed.
  Heal();
  // The messages must match exactly: the failure's text once, followed by kNothingToExportText
  // when the case has an export button. A message said twice, or an extra one, fails the check.
  QStringList said = {QString::fromUtf8(f.said)};
  if (c.exportButton != 0) said << ui::kNothingToExportText;
  EXPECT_EQ(driver.Messages().Texts(), said);
}

// A dialog's opening is refused at each of its requests in turn (whichever fails, it does
// not open); a read in the open dialog at all of them, the first it sends failing it.
TEST_F(QueryReadFailureTest, AReadThatFailsIsSaidOnceAndLeavesNothingShownAsTheBooks) {
  // Each case runs against the silent server first. Its empty request set does not matter, because
  // freezing ignores the set.
  for (const QueryRead& c : QueryReads()) {
    SCOPED_TRACE(c.name);
    {
      SCOPED_TRACE(kSilent.name);
      Check(c, kSilent, {});
    }
    SCOPED_TRACE(kRefused.name);
    // A case with a read is refused at all of its requests together, and whichever it sends first
    // fails it.
    if (c.read) {
      Check(c, kRefused, c.requests);
      continue;
    }
    // An opening read is refused at one request at a time, each time on a new dialog. For example,
    // the account books' opening has four requests, so it runs four refused checks after its
    // silent one.
    for (int request : c.requests) {
      SCOPED_TRACE(request);
      Check(c, kRefused, {request});
    }
  }
}

}  // namespace
}  // namespace velk::finance::testing
