// The first steps of every client program's one real run on a virtual screen: the settings
// file a previous run left (server address, ports, perhaps the last user) written into the
// screen's working folder, and the sign-in typed into the login window as a user does it.
//
//   WriteLastRunSettings(screen.workDir(), "Quorvel", server.process());
//   ScreenProgram& program = screen.Start(VELK_QUORVEL_BINARY);
//   ASSERT_TRUE(program.valid()) << program.Output();
//   ASSERT_TRUE(SignInByTyping(screen, program, "^Quorvel平台登录$", kAdministrator,
//                              kAdministratorPassword, "quorvel_login"));
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "server/testing/kestrune_process.h"
#include "server/testing/virtual_screen.h"

namespace velk::testing {

// Writes <folder>/velk.ini with the server's address and ports under the program's section,
// and the user name of the last login when one is given. A request port given (an answer
// holder's, holding_proxy.h) stands for the server's.
void WriteLastRunSettings(const std::string& folder, const std::string& section, const KestruneProcess& server,
                          const std::string& userName = "", std::uint16_t requestPort = 0);

// Finds the login window by its title, gives it the focus and types the user name, Tab, the
// password and Return. An empty user name types only the password (the last user is filled
// in and the focus starts in the password). A screenshot name saves the filled-in login
// before Return. A failed step says which, with the screen's error and the program's output.
::testing::AssertionResult SignInByTyping(VirtualScreen& screen, ScreenProgram& program, const std::string& loginTitle,
                                          const std::string& userName, const std::string& password,
                                          const std::string& screenshot = "");

}  // namespace velk::testing
