// quorvel run in-process for tests: the real start-up (QuorvelProgram, the shared client
// start-up with its login dialog, notification thread and session renewal) against the
// books' server, offscreen. The login is filled by its ids 1001-1005 and confirmed through
// the dialog driver; once the frame is up, the test's steps run on it from its event loop,
// then the frame closes and the program ends.
//
//   FinanceBooks books;
//   QuorvelRun quorvel(books);                         // the sign-in is its driver's first step
//   quorvel.driver().OnNext<CBalanceSheetDlg>([](auto& d) { ...; d.Click(IDCANCEL); });
//   EXPECT_EQ(quorvel.Run([](CMainFrame& frame) {
//     frame.RunCommand(ID_BALANCE_SHEET);              // as the menu item does
//   }), 0);
//   EXPECT_TRUE(quorvel.driver().AllDone());
//
// Inside the make-voucher dialog a test runs a command of its menu with TriggerCommand:
//
//   quorvel.driver().OnNext<CMakeVoucherDlg>([](auto& d) { TriggerCommand(d.root(), ID_LOAN); ... });
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <vector>

#include "finance/shell/main_frame.h"
#include "finance/shell/voucher_commands.h"
#include "finance/testing/finance_books.h"
#include "platform/ui/testing/dialog_driver.h"

namespace velk::finance::testing {

class QuorvelRun {
 public:
  // Queues the login as the driver's first step: the books' server, ports, "admin" and "pw"
  // put into 1001-1005, then OK.
  explicit QuorvelRun(FinanceBooks& books);
  // The same against any test server that admits the finance client (accounts established,
  // "admin" with "pw").
  explicit QuorvelRun(velk::testing::TestServer& server);

  // Steps for the dialogs the frame's commands open go here, after the sign-in; its message
  // recorder answers and records every message box.
  ui::testing::DialogDriver& driver() { return m_driver; }
  ui::MessageRecorder& Messages() { return m_driver.Messages(); }

  // Runs the whole program: sign-in, then inFrame on the frame from its event loop, then the
  // frame closes. Returns the program's exit code.
  int Run(const std::function<void(CMainFrame&)>& inFrame);

 private:
  QTemporaryDir m_dir;
  ui::testing::DialogDriver m_driver;
};

// Triggers the menu or tool-bar action with that command id in the window, as a click
// would; false (and a test failure) when there is none or it is greyed.
bool TriggerCommand(QWidget* window, int commandId);

// Queues a step for the next Dlg, the sub-dialog of a make-voucher command: its caption is
// the command's, it has the controls of those ids; then Cancel.
template <class Dlg>
void ExpectVoucherDialogOpens(ui::testing::DialogDriver& driver, int command, const std::vector<int>& ids) {
  driver.OnNext<Dlg>([command, ids](ui::testing::DialogAt<Dlg>& d) {
    SCOPED_TRACE(command);
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8(FindVoucherCommand(command)->caption));
    for (int id : ids) EXPECT_TRUE(d.Has(id)) << id;
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace velk::finance::testing
