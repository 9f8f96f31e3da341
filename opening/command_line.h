// The command line of the opening-accounts client. A launcher that has signed the user in
// already starts ostrel with exactly seven arguments instead of the login dialog:
//
//   ostrel <server address> <request port> <member id> <user name> - <time-out> <timestamp>
//
// The fifth argument, the password's place, must be "-": a password among the arguments is
// visible to every user of the machine, so it is read as one line from standard input.
// Every argument is checked: a dotted IPv4 address, a port of 1 to 65535, a member id above
// 0, a user name of 1 to 50 GBK bytes, a time-out of 1 to 86400 seconds, a timestamp of at
// most 16 characters; the password line holds at most 20 GBK bytes. The connection record
// then carries these values and, as after a login, the client kind '4', the version "0.40"
// and the identity "Ostrel"; the caller signs in once with 91001 for the rest.
// Any other number of arguments means the login dialog.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "clientnet/client_msg.h"
#include "clientnet/net_service_para.h"

namespace velk::opening {

// The login dialog's record of this program.
clientnet::_CLIENTMSG OstrelClientMsg();

inline constexpr std::size_t kCommandLineArguments = 7;
inline constexpr const char* kPasswordFromInput = "-";

// The record the seven arguments give (password empty), or the reason they do not give one.
struct ArgumentCheck {
  std::optional<clientnet::_NETSERVICE_PARA> para;
  std::string error;  // one line for standard error
};
ArgumentCheck CheckArguments(const std::vector<std::string>& args);

// Reads the password line into the record; false with the reason when there is none or it
// is too long.
bool ReadPassword(std::istream& in, clientnet::_NETSERVICE_PARA& para, std::string* error);

}  // namespace velk::opening
