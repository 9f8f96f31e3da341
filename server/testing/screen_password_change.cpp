/*
 * Drives a client's password-change dialog on a VirtualScreen in two steps that run in order:
 * TypePasswordChange opens the dialog by its menu keys, fills in the old and new passwords and
 * hands back the dialog's window, and ConfirmPasswordChangeInAnOutage presses Return while the
 * HoldingProxy holds the change's answer and freezes after it, then answers the box that follows
 * and leaves the dialog. The ASSERT macros only return from these helpers, so a caller checks them
 * with ASSERT_NO_FATAL_FAILURE.
 */
#include "server/testing/screen_password_change.h"

#include <gtest/gtest.h>

#include <chrono>

#include "server/testing/established_server.h"
#include "wire/requests.h"

namespace velk::testing {

void TypePasswordChange(VirtualScreen& screen, ScreenProgram& program, const PasswordDialog& dialog,
                        const std::string& newPassword, std::string* changeWindow) {
  // The && chain means a failed Focus sends no keys to another window.
  ASSERT_TRUE(screen.Focus(dialog.window) && screen.Key(dialog.keys)) << screen.error();
  *changeWindow = screen.FindWindow(dialog.title);
  ASSERT_FALSE(changeWindow->empty()) << screen.error() << program.Output();
  // The administrator's password fills the first field, and each Tab moves to the next
  // new-password field.
  ASSERT_TRUE(screen.Focus(*changeWindow) && screen.Type(kAdministratorPassword) && screen.Key("Tab") &&
              screen.Type(newPassword) && screen.Key("Tab") && screen.Type(newPassword))
      << screen.error();
}

void ConfirmPasswordChangeInAnOutage(VirtualScreen& screen, ScreenProgram& program, HoldingProxy& proxy,
                                     const PasswordDialog& dialog, const std::string& changeWindow,
                                     const std::string& screenshot) {
  // The server answers again however the steps end: a failed one leaves no later step of the
  // test facing a frozen holder.
  struct Thaw {
    HoldingProxy& proxy;
    // Runs on every way out, including the early return of a failed ASSERT, so no later test step
    // meets a frozen holder or held answers.
    ~Thaw() {
      proxy.FreezeOnceHeld(false);
      proxy.Freeze(false);
      proxy.HoldAnswersOf({});
    }
  } thaw{proxy};
  proxy.HoldAnswersOf({wire::REQ_CHANGE_PASSWORD});
  proxy.FreezeOnceHeld(true);
  ASSERT_TRUE(screen.Key("Return")) << screen.error();
  // An empty name means no box appeared within the 40 seconds.
  const std::string said = screen.FindWindow(dialog.boxTitle, std::chrono::seconds(40));  // two time-outs
  ASSERT_FALSE(said.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot(screenshot).empty()) << screen.error();
  // Exactly one held answer shows the server handled the change and only its reply was withheld.
  EXPECT_EQ(proxy.HeldAnswers(), 1);  // the server stored the new password
  ASSERT_TRUE(screen.Focus(said) && screen.Key("Return")) << screen.error();
  ASSERT_TRUE(screen.WaitUntilGone(dialog.boxTitle)) << screen.error();
  ASSERT_TRUE(screen.Focus(changeWindow) && screen.Key("Escape")) << screen.error();
  ASSERT_TRUE(screen.WaitUntilGone(dialog.title)) << screen.error();
}

}  // namespace velk::testing
