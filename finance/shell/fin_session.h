// The finance client's program-wide state, as every dialog of the client reads it: the one
// connection record that every request signs with, the server's system date (g_strSysDate)
// and the financial date (g_strFinDate, the business day of every voucher line), both
// "YYYY-MM-DD". The shared start-up owns the state (clientui::ClientSession: filled by the
// login, renewed on notice 998 and by the next financial day); the main frame installs it
// for its life, and tests that open a dialog without the frame install their own.
#pragma once

#include <string>

#include "clientnet/net_service_para.h"
#include "clientnet/ui/client_startup.h"

namespace velk::finance {

// The installed session; an empty one (no user, no dates) when none is installed.
clientui::ClientSession& FinSession();
bool HasFinSession();

// Installs a session for its own life and puts the previous one back afterwards.
class ScopedFinSession {
 public:
  explicit ScopedFinSession(clientui::ClientSession& session);
  ~ScopedFinSession();
  ScopedFinSession(const ScopedFinSession&) = delete;
  ScopedFinSession& operator=(const ScopedFinSession&) = delete;

 private:
  clientui::ClientSession* m_previous;
};

// Shorthands for the dialogs.
inline const clientnet::_NETSERVICE_PARA& NetPara() { return FinSession().para; }
inline const std::string& SysDate() { return FinSession().sysDate; }
inline const std::string& FinDate() { return FinSession().finDate; }
// The signed-in user's name (UTF-8), the maker of every voucher line.
inline std::string UserName() { return FinSession().UserName(); }

}  // namespace velk::finance
