// See quorvel_run.h.
#include "finance/testing/quorvel_run.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTimer>

#include "clientnet/ui/login_dlg.h"
#include "finance/shell/quorvel_startup.h"

namespace velk::finance::testing {

// Hands the books' server to the other constructor, so both queue the same login step.
QuorvelRun::QuorvelRun(FinanceBooks& books) : QuorvelRun(books.server()) {}

// The ports are read here and copied into the step, so the step does not reach back to the server
// when the dialog appears later.
QuorvelRun::QuorvelRun(velk::testing::TestServer& server) {
  const int requestPort = server.requestPort();
  const int notifyPort = server.notifyPort();
  // A dialog still visible after OK is taken as a refused login. It is cancelled so the program
  // can still end and Run can return.
  m_driver.OnNext<clientui::CLoginDlg>([=](ui::testing::DialogAt<clientui::CLoginDlg>& d) {
    d.SetText(clientui::IDC_LOGIN_SERVER, "127.0.0.1");
    d.SetText(clientui::IDC_LOGIN_REQUEST_PORT, QString::number(requestPort));
    d.SetText(clientui::IDC_LOGIN_NOTIFY_PORT, QString::number(notifyPort));
    d.SetText(clientui::IDC_LOGIN_USER, QString::fromUtf8(kAdminName));
    d.SetText(clientui::IDC_LOGIN_PASSWORD, QString::fromUtf8(kAdminPassword));
    d.Click(ui::IDOK);
    if (d->isVisible()) {
      ADD_FAILURE() << "the login was refused: " << d.Text(clientui::IDC_LOGIN_PASSWORD).toStdString();
      d.Click(ui::IDCANCEL);
    }
  });
}

int QuorvelRun::Run(const std::function<void(CMainFrame&)>& inFrame) {
  // The settings file lies in this run's own temporary directory, so separate runs never share
  // settings.
  clientui::ClientProgram program = QuorvelProgram(m_dir.filePath("velk.ini").toStdString());
  // The original factory is copied out before the member is replaced; the wrapper below calls the
  // copy. Its by-reference captures stay valid because RunClient only returns when the program
  // ends.
  auto makeFrame = program.makeMainWindow;
  program.makeMainWindow = [&](clientui::ClientSession& session) {
    std::unique_ptr<QWidget> window = makeFrame(session);
    auto* frame = dynamic_cast<CMainFrame*>(window.get());
    // A zero timer with the window as context runs inFrame once the event loop turns after the
    // frame is made. Closing the frame afterwards ends the program; if the window is destroyed
    // first, the call is dropped.
    QTimer::singleShot(0, window.get(), [frame, &inFrame] {
      inFrame(*frame);
      frame->close();
    });
    return window;
  };
  return clientui::RunClient(program);
}

bool TriggerCommand(QWidget* window, int commandId) {
  // Actions are looked up by object name, the command id in decimal (32779 looks for "32779").
  auto* action = window->findChild<QAction*>(QString::number(commandId));
  if (action == nullptr || !action->isEnabled()) {
    ADD_FAILURE() << "command " << commandId << (action ? " is greyed" : " is not in the window's menu");
    return false;
  }
  action->trigger();
  return true;
}

}  // namespace velk::finance::testing
