// The make-voucher table against the dialogs registered under it: a row is the only place a
// voucher dialog's menu entry, caption, class and resource are written, so what each command
// really opens is checked against its row through the make-voucher dialog's own menu.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>

#include "clientnet/ui/testing/installed_program.h"
#include "finance/shell/make_voucher_dlg.h"
#include "finance/shell/voucher_commands.h"
#include "finance/testing/finance_books.h"
#include "finance/testing/quorvel_run.h"
#include "finance/vouchers/voucher_dialogs.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"

namespace velk::finance {
namespace {

using ui::testing::DialogAt;
using ui::testing::DialogDriver;

// The class of a dialog as its source names it ("CLoanVoucherDlg").
std::string ClassNameOf(const QWidget& dialog) {
  const std::string full = ui::testing::TypeName(typeid(dialog).name());
  return full.substr(full.rfind(':') + 1);
}

// A dialog registered under another command's id, or a kind that names another command,
// opens under a menu entry with a caption, class and resource of a different row (the
// dialog carries its row's resource as its name, as a control carries its id: the rows
// wrote it and nothing read it); a row added without a registered dialog stays greyed; a
// dialog registered under an id that is no row (a row taken out, an id mistyped) is refused
// and never opens. The fund transfer goes last: its Cancel ends the make-voucher dialog.
TEST(VoucherDialogsTest, EveryMenuCommandOpensTheDialogOfItsRowWithItsCaption) {
  ui::testing::App();
  EXPECT_TRUE(RegisterVoucherDialogs());
  testing::FinanceBooks books;
  clientui::testing::InstalledProgram installed(books.session(), "Quorvel");

  std::vector<const VoucherCommand*> commands;
  for (const VoucherCommand& c : VoucherCommands())
    if (c.id != ID_QUERY_VOUCHER && c.id != ID_FUND_TRANSFER) commands.push_back(&c);
  commands.push_back(FindVoucherCommand(ID_FUND_TRANSFER));

  DialogDriver driver;
  driver.OnNext<CMakeVoucherDlg>([&](DialogAt<CMakeVoucherDlg>& d) {
    for (const VoucherCommand* c : commands) testing::TriggerCommand(d.root(), c->id);
  });
  for (const VoucherCommand* c : commands) {
    driver.OnNext<ui::CDialog>([c](DialogAt<ui::CDialog>& d) {
      SCOPED_TRACE(c->menuText);
      EXPECT_EQ(d->windowTitle().toStdString(), c->caption);
      EXPECT_EQ(ClassNameOf(d.dialog()), c->dialogClass);
      EXPECT_EQ(d->objectName().toStdString(), std::to_string(c->dialogResource));
      d.PressEscape();
    });
  }
  CMakeVoucherDlg make(nullptr, nullptr, "");
  EXPECT_EQ(make.DoModal(), ui::IDCANCEL);
  EXPECT_TRUE(driver.AllDone());
}

// Two rows with one caption would put two menu entries on dialogs that look the same, and
// the check above could not tell them apart.
TEST(VoucherDialogsTest, NoTwoCommandsShareACaption) {
  std::set<std::string> captions;
  for (const VoucherCommand& c : VoucherCommands()) EXPECT_TRUE(captions.insert(c.caption).second) << c.caption;
}

}  // namespace
}  // namespace velk::finance
