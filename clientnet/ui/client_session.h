// The program-wide state of a signed-in client: the connection record that every request
// signs with and the server's system and financial dates ("YYYY-MM-DD"). Filled by the login,
// renewed on notice 998 and whenever a renewal is owed (session_renewal.h); alive from the
// login to the program's exit.
#pragma once

#include <string>

#include "clientnet/net_service_para.h"

namespace velk::clientui {

struct ClientSession {
  clientnet::_NETSERVICE_PARA para = clientnet::EmptyNetServicePara();
  std::string sysDate;
  std::string finDate;

  // The signed-in user's name (UTF-8): the maker of what the program makes.
  std::string UserName() const { return clientnet::ParaText(para.UserName); }
};

}  // namespace velk::clientui
