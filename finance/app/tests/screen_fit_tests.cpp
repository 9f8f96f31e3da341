// Every dialog of quorvel at the size it opens with, on the smallest screen the programs are
// made for (the test application's 1366x768): each list shows all its columns.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clientnet/ui/client_startup.h"
#include "clientnet/ui/testing/installed_program.h"
#include "finance/queries/browse_acc_detail_dlg.h"
#include "finance/queries/memb_receivable_dlg.h"
#include "finance/queries/query_dialogs.h"
#include "finance/shell/about_dlg.h"
#include "finance/shell/command_registry.h"
#include "finance/shell/frame_commands.h"
#include "finance/shell/make_voucher_dlg.h"
#include "finance/shell/query_voucher_dlg.h"
#include "finance/shell/quorvel_startup.h"
#include "finance/shell/select_bill_dlg.h"
#include "finance/shell/voucher_commands.h"
#include "finance/testing/finance_books.h"
#include "finance/vouchers/voucher_dialogs.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "platform/ui/testing/screen_fit.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using ui::testing::UnfitListsWhenShown;

// The account detail browser opened 640 px wide for 662 px of columns, the running balance
// behind the scroll bar with only "余" of its heading showing; the voucher list cut "备注说明".
// Every dialog of the frame's and the make-voucher dialog's command tables (as quorvel
// registers them, so a new one is covered), and the dialogs the frame and other dialogs open
// themselves.
TEST(QuorvelScreenFitTest, EveryDialogShowsAllItsListsColumnsAtItsOpeningSize) {
  ui::testing::App();
  clientui::UseChineseFont();  // the columns' texts measured in the font the program shows them in
  RegisterShellDialogs();
  RegisterVoucherDialogs();
  RegisterQueryDialogs();
  testing::FinanceBooks books;
  clientui::testing::InstalledProgram installed(books.session(), "Quorvel");
  ui::testing::DialogDriver driver;  // answers the boxes, closes what opens inside
  QStringList unfit;
  int dialogs = 0;
  for (int id : CommandIdsOf(FrameMenu())) {
    if (const FrameDialogFactory* make = FindFrameDialog(id)) {
      ++dialogs;
      unfit << UnfitListsWhenShown((*make)(nullptr).get());
    }
  }
  VoucherLines lines;
  for (const VoucherCommand& c : VoucherCommands()) {
    if (const VoucherDialogFactory* make = FindVoucherDialog(c.id)) {
      ++dialogs;
      unfit << UnfitListsWhenShown((*make)(nullptr, &lines).get());
    }
  }
  EXPECT_GE(dialogs, 55);
  unfit << UnfitListsWhenShown(std::make_unique<CMakeVoucherDlg>(nullptr, nullptr, "").get());
  unfit << UnfitListsWhenShown(std::make_unique<CQueryVoucherDlg>(nullptr, "", &lines).get());
  std::vector<clientnet::_SAS_STOCKBILLREC> bills;
  unfit << UnfitListsWhenShown(std::make_unique<CSelectBillDlg>(nullptr, wire::BT_PURCHASE, &bills).get());
  const std::vector<clientnet::_LEDGERDETAIL_ITEM> detail;
  for (BookLayout layout : {BookLayout::kQuantity, BookLayout::kMoney})
    unfit << UnfitListsWhenShown(
        std::make_unique<CBrowseAccDetailDlg>(nullptr, "往来明细", 0, 0.0, &detail, 1, layout).get());
  unfit << UnfitListsWhenShown(std::make_unique<CMembReceivableDlg>(nullptr, books.ids().handler, "经办甲").get());
  unfit << UnfitListsWhenShown(std::make_unique<CAboutDlg>(nullptr, QIcon(), kAboutTexts).get());
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join('\n').toStdString();
}

}  // namespace
}  // namespace velk::finance
