// The start-up of the opening-accounts client; see ostrel_startup.h.
#include "opening/ostrel_startup.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "clientnet/login_requests.h"
#include "clientnet/ui/client_startup.h"
#include "opening/command_line.h"
#include "opening/opening_platform_dlg.h"

namespace velk::opening {

namespace {

using clientui::ClientSession;

// Turns the terminal's echo off while the password is read, when standard input is one.
class NoEcho {
 public:
  // Echo is turned off only when `in` is std::cin, standard input is a terminal and its settings
  // could be read; otherwise the object does nothing.
  explicit NoEcho(const std::istream& in) {
    if (&in != &std::cin || !::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &m_saved) != 0) return;
    termios quiet = m_saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // m_active is true only if the new settings took, so the destructor restores only settings it
    // changed.
    m_active = ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
  }
  ~NoEcho() {
    if (m_active) ::tcsetattr(STDIN_FILENO, TCSANOW, &m_saved);
  }
  // Copying is deleted because each copy's destructor would restore the saved settings.
  NoEcho(const NoEcho&) = delete;
  NoEcho& operator=(const NoEcho&) = delete;

 private:
  termios m_saved{};
  bool m_active = false;
};

clientui::ClientProgram Program(const std::string& settingsFile) {
  clientui::ClientProgram program;
  program.login = OstrelClientMsg();
  program.settingsFile = settingsFile;
  // The main dialog is created without a parent; the program owns it through the returned
  // unique_ptr.
  program.makeMainWindow = [](ClientSession&) -> std::unique_ptr<QWidget> {
    return std::make_unique<COpeningPlatformDlg>(nullptr);
  };
  return program;
}

// The command-line start up to a signed-in session; the exit code when it ends the program.
int SignInFromArguments(const std::vector<std::string>& args, std::istream& in, std::ostream& err,
                        ClientSession& session) {
  ArgumentCheck check = CheckArguments(args);
  if (!check.para) {
    err << check.error << std::endl;
    return kExitBadArguments;
  }
  std::string error;
  bool read = false;
  {
    // The inner scope restores echo as soon as the password is read, before any error line or the
    // sign-in.
    NoEcho quiet(in);
    read = ReadPassword(in, *check.para, &error);
  }
  if (!read) {
    err << error << std::endl;
    return kExitBadArguments;
  }
  session.para = *check.para;
  const clientnet::_NET_RESULT r = clientnet::SignIn(session.para, &session.sysDate, &session.finDate);
  // A status of zero or below counts as refused; an empty server message is replaced by a default
  // text.
  if (r.status <= 0) {
    err << "ostrel: " << (r.message.empty() ? std::string("登录失败！") : r.message) << std::endl;
    return kExitSignInRefused;
  }
  return 0;
}

}  // namespace

int RunOstrel(int argc, char** argv, std::istream& in, std::ostream& err, const std::string& settingsFile) {
  // Skips argv[0]; std::min keeps the start within argv when argc is 0. Example: argc 8 gives 7
  // arguments.
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  // Any other count of arguments takes the login-dialog start instead of signing in from the
  // command line.
  if (args.size() != kCommandLineArguments) return clientui::RunClientProgram(argc, argv, Program(settingsFile));
  ClientSession session;
  if (const int code = SignInFromArguments(args, in, err, session); code != 0) return code;
  // The signed-in session, including the dates SignIn filled in, is moved into the shared
  // start-up.
  return clientui::RunSignedInClientProgram(argc, argv, Program(settingsFile), std::move(session));
}

}  // namespace velk::opening
