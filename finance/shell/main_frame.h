// CMainFrame, quorvel's main window "Quorvel平台 - Quorvel", opened maximised once the user
// is signed in: the menu (frame_commands.h), the tool bar with its one button (32771), the
// login-information bar (login_info_bar.h), a status bar, and an empty pane behind the
// modal dialogs every command opens.
//
// Commands: 32771 the make-voucher dialog (start mode ""), 32805 the next financial day
// (request 99998; month-end and year-end ask first; on success the new timestamp goes into
// the session and both dates are shown), 32804 the password dialog, 57664 About, 32834 and
// 32835 nothing; every other command opens the dialog registered under it
// (command_registry.h) with the frame as parent, or is greyed when none is (32859 always).
// The frame works on the session of the program's context (clientnet/ui/program_context.h),
// which the start-up installs before it makes the frame. After a renewal of the session on
// notice 998 the start-up calls RefreshLoginInfo.
#pragma once

#include <QMainWindow>

#include "clientnet/ui/client_startup.h"
#include "clientnet/ui/program_context.h"

class QAction;

namespace velk::finance {

class CLoginInfoBar;

inline constexpr const char* kFrameTitle = "Quorvel平台 - Quorvel";

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame();
  ~CMainFrame() override;

  // The action of a menu or tool-bar command (its objectName is the id), or nullptr.
  QAction* CommandAction(int id) const;
  // Runs a command as its menu item would (nothing when it is greyed).
  void RunCommand(int id);
  // Shows the session's user and dates in the login-information bar.
  void RefreshLoginInfo();
  // Greys the commands that have no dialog.
  void UpdateCommandUI();

 private:
  void BuildMenu();
  void BuildBars();
  void OnMakeVoucher();
  void OnNextFinancialDay();
  void OnModifyPassword();
  void OnAppAbout();
  void OnFrameDialog(int id);

  clientui::ClientSession& m_session;
  CLoginInfoBar* m_infoBar = nullptr;
};

}  // namespace velk::finance
