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
// A move of the day whose answer was lost is looked at with a sign-in at once; when that look
// gets no answer either, the next 32805 looks first and sends no move when the server had
// moved the day (next_fin_day.h says what each look found).
// The frame works on the session of the program's context (clientnet/ui/program_context.h),
// which the start-up installs before it makes the frame. After a renewal of the session on
// notice 998 the start-up calls RefreshLoginInfo.
#pragma once

#include <QMainWindow>

#include <optional>
#include <string>

#include "clientnet/net_result.h"
#include "clientnet/ui/client_startup.h"
#include "clientnet/ui/program_context.h"
#include "finance/shell/next_fin_day.h"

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
  // After a move whose answer was lost: whether the server's day could be read (a sign-in,
  // which renews the session and shows the dates), and `look` its result.
  bool LookAtServersDay(clientnet::_NET_RESULT* look);
  // Before a move while an earlier one is in doubt: true when the move may be sent (the server
  // kept the day the earlier one started from); otherwise what was found has been said.
  bool EarlierMoveSettled();
  void OnModifyPassword();
  void OnAppAbout();
  void OnFrameDialog(int id);

  clientui::ClientSession& m_session;
  CLoginInfoBar* m_infoBar = nullptr;
  // A move of the day whose answer never came and whose outcome no look has found yet: the
  // financial day it started from and what it was to cross.
  struct DayMoveInDoubt {
    std::string fromDay;
    DayStep step;
  };
  std::optional<DayMoveInDoubt> m_dayMoveInDoubt;
};

}  // namespace velk::finance
