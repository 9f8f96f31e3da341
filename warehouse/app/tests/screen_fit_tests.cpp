// Every page and dialog of dravel at the size it opens with, on the smallest screen the
// programs are made for (the test application's 1366x768): each list shows all its columns.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "clientnet/ui/client_startup.h"
#include "clientnet/ui/testing/client_sign_in.h"
#include "clientnet/ui/testing/installed_program.h"
#include "platform/ui/list_fit.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "platform/ui/testing/screen_fit.h"
#include "server/testing/established_server.h"
#include "warehouse/app/about_dlg.h"
#include "warehouse/app/dravel_sheet.h"
#include "warehouse/app/select_storage_area_dlg.h"
#include "warehouse/pages/dravel_settings.h"
#include "warehouse/verify/verify_bill_dlgs.h"

namespace velk::warehouse {
namespace {

using ui::testing::DialogAt;
using ui::testing::UnfitListsWhenShown;

// The verified-bill page cut "制单时间" even on a screen 1600 px wide. The eleven pages of the
// maximised sheet (each tab in turn), the storage-area choice, the about box and the
// verification dialog of every business type (from the type table, so a new one is covered).
TEST(DravelScreenFitTest, EveryPageAndDialogShowsAllItsListsColumnsAtItsOpeningSize) {
  ui::testing::App();
  clientui::UseChineseFont();  // the columns' texts measured in the font the program shows them in
  velk::testing::EstablishedServer server;
  clientui::ClientSession keeper = clientui::testing::SignInClient(
      server.server().requestPort(), velk::testing::kAdministrator, velk::testing::kAdministratorPassword, '3');
  clientui::testing::InstalledProgram program(keeper, kDravelSection);
  ui::testing::DialogDriver driver;
  QStringList unfit;

  CDravelSheet sheet;
  driver.OnNext<CSelectStorageAreaDlg>([&](DialogAt<CSelectStorageAreaDlg>& d) {
    unfit << ui::ListsThatDoNotFit(d.root());
    d.PressEscape();
  });
  sheet.ChooseStorageArea();
  driver.OnNext<CDravelSheet>([&](DialogAt<CDravelSheet>& s) {
    unfit << UnfitListsWhenShown(s.root());
    s->EndDialog(0);
  });
  sheet.DoModal();
  EXPECT_TRUE(driver.AllDone());

  unfit << UnfitListsWhenShown(std::make_unique<CAboutDlg>(nullptr, QIcon(), kAboutTexts).get());
  int types = 0;
  for (int type = 1; type <= 9; ++type) {
    std::unique_ptr<CVerifyBillDlg> dlg = MakeVerifyBillDlg(type, nullptr, keeper.para, {});
    if (dlg == nullptr) continue;
    ++types;
    unfit << UnfitListsWhenShown(dlg.get());
  }
  EXPECT_GE(types, 7);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join('\n').toStdString();
}

}  // namespace
}  // namespace velk::warehouse
