// Every dialog of ostrel at the size it opens with, on the smallest screen the programs are
// made for (the test application's 1366x768): each list shows all its columns.
#include <gtest/gtest.h>

#include <memory>

#include "opening/ledger_dialogs.h"
#include "opening/opening_platform_dlg.h"
#include "opening/start_accounts_dlg.h"
#include "opening_books.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "platform/ui/testing/screen_fit.h"

namespace velk::opening {
namespace {

using ui::testing::UnfitListsWhenShown;

// The fixed-asset dialog opened 520 px wide for 580 px of columns: "当前价值", the one figure
// the user types the opening from, lay behind the scroll bar. Every ledger's dialog (from the
// ledger table, so a new one is covered), the main dialog and the establishing dialog.
TEST(OstrelScreenFitTest, EveryDialogShowsAllItsListsColumnsAtItsOpeningSize) {
  ui::testing::App();
  testing::OpeningServer s;
  ui::testing::DialogDriver driver;  // answers the boxes, closes what opens inside
  QStringList unfit;
  unfit << UnfitListsWhenShown(std::make_unique<COpeningPlatformDlg>(nullptr).get());
  unfit << UnfitListsWhenShown(std::make_unique<CStartAccountsDlg>(nullptr).get());
  int ledgers = 0;
  for (int ledger = 1000; ledger <= 9999; ++ledger) {
    if (!HasLedgerDialog(ledger)) continue;
    ++ledgers;
    unfit << UnfitListsWhenShown(MakeLedgerDialog(ledger, nullptr).get());
  }
  EXPECT_GT(ledgers, 0);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join('\n').toStdString();
}

}  // namespace
}  // namespace velk::opening
