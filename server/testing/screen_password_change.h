// A client program's password change on a virtual screen, as a user makes it: the dialog
// opened from the program's window by its menu keys, the administrator's password typed, then
// the new one twice; and the change confirmed in an outage, its answer held back and the
// server silent after it, until the box it brings is answered and the dialog left.
//
//   const PasswordDialog dialog{frame, {"alt+h", "p"}, "^修改当前用户密码$", "^提示$"};
//   std::string change;
//   ASSERT_NO_FATAL_FAILURE(TypePasswordChange(screen, program, dialog, "Xin2027", &change));
//   ASSERT_NO_FATAL_FAILURE(ConfirmPasswordChangeInAnOutage(screen, program, proxy, dialog, change, "shot"));
#pragma once

#include <string>
#include <vector>

#include "server/testing/holding_proxy.h"
#include "server/testing/virtual_screen.h"

namespace velk::testing {

struct PasswordDialog {
  std::string window;             // the program's window its menu keys go to
  std::vector<std::string> keys;  // the menu keys that open the dialog
  std::string title;              // the dialog's title, a pattern
  std::string boxTitle;           // the title of the boxes the program shows, a pattern
};

// Opens the dialog and types kAdministratorPassword, Tab, `newPassword`, Tab, `newPassword`;
// `*changeWindow` is the dialog's window. A failed step fails the test.
void TypePasswordChange(VirtualScreen& screen, ScreenProgram& program, const PasswordDialog& dialog,
                        const std::string& newPassword, std::string* changeWindow);

// Return in the typed dialog with the change's answer held back and the holder silent from
// then on: the box comes after two time-outs (the change's and its look's), saved as
// `screenshot`, the server having stored the new password; the box answered and the dialog
// left by Escape, the holder passes everything on again.
void ConfirmPasswordChangeInAnOutage(VirtualScreen& screen, ScreenProgram& program, HoldingProxy& proxy,
                                     const PasswordDialog& dialog, const std::string& changeWindow,
                                     const std::string& screenshot);

}  // namespace velk::testing
