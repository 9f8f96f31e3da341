// The start-up every client program shares, so that each program's main is a few lines:
//
//   int main(int argc, char** argv) {
//     return velk::clientui::RunClientProgram(argc, argv, {
//         .login = {"Quorvel平台登录", "Quorvel", '5', "0.40"},
//         .makeMainWindow = [](ClientSession& s) { return std::make_unique<CMainFrame>(s); }});
//   }
//
// In order: the application object (made here when there is none), a font that holds
// Chinese for every window and Chinese for the texts Qt draws itself (platform/ui/
// chinese_texts.h), the login dialog (anything but IDOK ends the program at once,
// silently, with exit code 0 and no window), the program's main window, the notification
// thread on the session's notification port (its notices reach every window, platform/ui/
// notice_event.h), then the main window runs: a CDialog (property sheet, main dialog) with
// DoModal, any other widget until it is closed. On notice 998 (the server's day changed,
// or a financial day was advanced) the session is renewed with request 91001: on success
// the new timestamp and both dates go into the session and the program's onSessionRenewed
// runs; on failure nothing changes. At exit the notification thread is stopped and waited
// for before the session goes away.
//
// RunClient is the same start-up on the application object that exists: tests call it
// in-process (offscreen) and drive the login through the dialog driver. The SignedIn forms
// start from a session signed in without the login dialog (the opening-accounts client's
// command line) and go on from the main window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "clientnet/client_msg.h"
#include "clientnet/net_service_para.h"
#include "clientnet/ui/login_settings.h"

class QWidget;

namespace velk::clientui {

// The program-wide state of a signed-in client: the connection record that every request
// signs with and the server's system and financial dates ("YYYY-MM-DD"). Filled by the login,
// renewed on notice 998; alive from the login to the program's exit.
struct ClientSession {
  clientnet::_NETSERVICE_PARA para = clientnet::EmptyNetServicePara();
  std::string sysDate;
  std::string finDate;
};

// What each client program does differently.
struct ClientProgram {
  clientnet::_CLIENTMSG login;                         // caption, tag, client kind, version
  std::string settingsFile = kDefaultSettingsFile;     // velk.ini: the login's remembered values
  // Runs once the user is signed in, before anything else of the program (program-wide
  // settings such as CListCtrlEx::SetFinanceStyle).
  std::function<void(ClientSession&)> beforeMainWindow;
  // Makes the main window; the session outlives it. nullptr ends the program (exit code 1).
  std::function<std::unique_ptr<QWidget>(ClientSession&)> makeMainWindow;
  // After a renewal of the session on notice 998 (refresh what shows the dates).
  std::function<void(ClientSession&)> onSessionRenewed;
  // The main window renews the session on 998 itself (the bill client's sheet, with
  // ReloadSession): the shared start-up then leaves it alone.
  bool mainWindowRenewsSession = false;
};

// The whole program: makes the application object from argc/argv when there is none.
int RunClientProgram(int argc, char** argv, const ClientProgram& program);
// The start-up on the existing application object; returns the program's exit code (0
// after a cancelled login or a main window that ended).
int RunClient(const ClientProgram& program);
int RunSignedInClientProgram(int argc, char** argv, const ClientProgram& program, ClientSession session);
int RunSignedInClient(const ClientProgram& program, ClientSession session);

// Gives the application a font family that holds Chinese (Noto Sans CJK SC and the like),
// keeping the size; nothing when no such family is installed.
void UseChineseFont();

// Session renewal as notice 998 asks for it (request 91001): on success the timestamp and
// both dates are replaced and true is returned; on failure the session stays as it was.
bool RenewSession(ClientSession& session);
// The bill client's reload on 998: request 91001; on success the dates, member id, member
// style and notification port are replaced; the timestamp is replaced in any case, so after
// a failed reload it is empty and the next request is refused with -5 ("时间戳已过期，请重新
// 登录！") instead of going out on the old day's timestamp. The status of 91001.
int ReloadSession(ClientSession& session);

}  // namespace velk::clientui
