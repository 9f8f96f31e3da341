// The start-up of ostrel, the opening-accounts client, that its main calls (and tests call
// in-process on their application object). With seven arguments (command_line.h) it checks
// them, reads the password line from `in` and signs in once with 91001 before any window
// opens; otherwise it runs the login dialog. Then the main dialog COpeningPlatformDlg runs
// until "退出", with the notification thread of the shared start-up.
//
// Exit codes: 0 the program ended (a cancelled login included); 2 the arguments or the
// password line were refused (one line on `err`); 1 the server refused the sign-in or could
// not be reached (its text on `err`).
#pragma once

#include <iosfwd>
#include <string>

#include "clientnet/ui/login_settings.h"

namespace velk::opening {

inline constexpr int kExitBadArguments = 2;
inline constexpr int kExitSignInRefused = 1;

// argv[0] is the program. `in` is standard input for main; when it is a terminal the
// password is read without echo. The login remembers the server and user in settingsFile.
int RunOstrel(int argc, char** argv, std::istream& in, std::ostream& err,
              const std::string& settingsFile = clientui::kDefaultSettingsFile);

}  // namespace velk::opening
