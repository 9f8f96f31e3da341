// Every page and dialog of tessaro at the size it opens with, on the smallest screen the
// programs are made for (the test application's 1366x768): each list shows all its columns.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bills/app/about_dlg.h"
#include "bills/app/change_password_dlg.h"
#include "bills/app/tessaro_sheet.h"
#include "bills/editors/bill_editor_factory.h"
#include "bills/editors/tests/editor_fixture.h"
#include "bills/shell/tessaro_settings.h"
#include "clientnet/ui/client_startup.h"
#include "clientnet/ui/testing/installed_program.h"
#include "platform/ui/testing/screen_fit.h"
#include "server/testing/established_server.h"

namespace velk::bills {
namespace {

using namespace testing;
using ui::testing::UnfitListsWhenShown;

// The verified-bill page's eighteen columns ran past a 1366 px screen ("制单时间" out of
// sight). The pages of the maximised sheet (each tab in turn), the editor of every business
// type (from the editors' table, so a new one is covered), the password dialog and the about
// box, each opened from the running sheet as the user opens them.
TEST(TessaroScreenFitTest, EveryPageAndDialogShowsAllItsListsColumnsAtItsOpeningSize) {
  ui::testing::App();
  clientui::UseChineseFont();  // the columns' texts measured in the font the program shows them in
  velk::testing::EstablishedServer server;
  clientui::ClientSession session = SignInBillClient(server.server().requestPort(), velk::testing::kAdministrator,
                                                     velk::testing::kAdministratorPassword);
  clientui::testing::InstalledProgram program(session, kTessaroSection);
  DialogDriver driver;
  QStringList unfit;
  int editors = 0;
  CTessaroSheet sheet;
  driver.OnNext<CTessaroSheet>([&](DialogAt<CTessaroSheet>& s) {
    unfit << UnfitListsWhenShown(s.root());
    for (int type = 1; type <= 9; ++type) {
      std::unique_ptr<CBillEditorDlg> editor = MakeBillEditor(s.root(), type, clientnet::_SAS_BILLROWREC{}, {});
      if (editor == nullptr) continue;
      ++editors;
      unfit << UnfitListsWhenShown(editor.get());
    }
    unfit << UnfitListsWhenShown(std::make_unique<CChangePasswordDlg>(s.root(), &session.para).get());
    unfit << UnfitListsWhenShown(std::make_unique<CAboutDlg>(s.root(), TessaroIcon(), kTessaroAboutTexts).get());
    s->EndDialog(0);
  });
  sheet.DoModal();
  EXPECT_TRUE(driver.AllDone());
  EXPECT_GE(editors, 9);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join('\n').toStdString();
}

}  // namespace
}  // namespace velk::bills
