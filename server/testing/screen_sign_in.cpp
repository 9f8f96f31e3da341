/*
 * Prepares and performs a client's sign-in for screen tests: WriteLastRunSettings writes the
 * velk.ini a client finds in its working folder, and SignInByTyping fills in the login window
 * through the VirtualScreen. SignInByTyping reports a failure as an AssertionResult instead of
 * asserting, so the caller chooses how to fail.
 */
#include "server/testing/screen_sign_in.h"

#include <fstream>

namespace velk::testing {

void WriteLastRunSettings(const std::string& folder, const std::string& section, const KestruneProcess& server,
                          const std::string& userName, std::uint16_t requestPort) {
  std::ofstream ini(folder + "/velk.ini");
  // A requestPort of 0 means none was given, and the server's own port is written. NotifyPort is
  // always the server's.
  ini << "[" << section
      << "]\nServerAddress=127.0.0.1\nRequestPort=" << (requestPort != 0 ? requestPort : server.requestPort())
      << "\nNotifyPort=" << server.notifyPort() << "\n";
  // An empty user name writes no UserName line at all.
  if (!userName.empty()) ini << "UserName=" << userName << "\n";
}

::testing::AssertionResult SignInByTyping(VirtualScreen& screen, ScreenProgram& program, const std::string& loginTitle,
                                          const std::string& userName, const std::string& password,
                                          const std::string& screenshot) {
  // Each failure names its step, then the screen's last error and all the program's output.
  const auto failed = [&](const char* step) {
    return ::testing::AssertionFailure() << step << ": " << screen.error() << "\n" << program.Output();
  };
  const std::string login = screen.FindWindow(loginTitle);
  if (login.empty()) return failed("no login window");
  if (!screen.Focus(login)) return failed("focusing the login");
  if (!userName.empty()) {  // the focus starts in the user name
    if (!screen.Type(userName)) return failed("typing the user name");
    if (!screen.Key("Tab")) return failed("Tab to the password");
  }
  if (!screen.Type(password)) return failed("typing the password");
  // The screenshot's result is not checked: a failed save does not fail the sign-in.
  if (!screenshot.empty()) screen.Screenshot(screenshot);
  if (!screen.Key("Return")) return failed("Return");
  return ::testing::AssertionSuccess();
}

}  // namespace velk::testing
