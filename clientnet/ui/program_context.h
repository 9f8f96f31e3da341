// The one way a client program's windows reach what the program holds for its life: the
// signed-in session (the connection record every request signs with and the server's dates,
// renewed on notice 998), the settings file velk.ini with the program's section in it
// ([Quorvel], [Tessaro], [Dravel], [Ostrel]: the program tag), and the program's own state
// beside them (the bill client's operation log, the warehouse's storage area, a registry of
// open selection dialogs). The shared start-up (client_startup.h) installs one context once
// the user is signed in, before the main window is made, and keeps it until the program
// ends. The context keeps the session's password change in doubt (clientnet/password_doubt.h)
// for the same time, and says in a box when the new password is found to hold; when the server
// refuses the password the session signs with, it asks for the one the server holds now
// (server_password_dlg.h). It installs the program's box for the selection library's failed
// reads for the same time (failure_box.h). A test that
// opens a program's windows without the start-up installs one itself
// (clientnet/ui/testing/installed_program.h). Reaching the context when none is installed is
// a fault of the program: it stops with a message that says so.
//
//   clientnet::RequestSubAccList(NetPara(), "CUR", ledger, &accounts);
//   WriteActivePage(clientui::Program().SettingsFile(), ...);
//   Tessaro().log.Write(...);   // a program's typed accessor of its own state, Own<TessaroState>()
#pragma once

#include <memory>
#include <string>

#include "clientnet/net_service_para.h"
#include "clientnet/password_doubt.h"
#include "clientnet/ui/client_startup.h"
#include "clientnet/ui/failure_box.h"

namespace velk::clientui {

class ProgramContext;

// What one program keeps beside the session for its life. A program derives its state with a
// constructor from the context; the context makes it on first use (ProgramContext::Own).
class ProgramState {
 public:
  virtual ~ProgramState() = default;
};

class ProgramContext {
 public:
  // Installs the context until it goes; the one installed before comes back then.
  ProgramContext(ClientSession& session, std::string settingsFile, std::string section);
  ~ProgramContext();
  ProgramContext(const ProgramContext&) = delete;
  ProgramContext& operator=(const ProgramContext&) = delete;

  ClientSession& Session() const { return m_session; }
  clientnet::_NETSERVICE_PARA& Para() const { return m_session.para; }
  // The settings file (velk.ini) and the program's section in it.
  const std::string& SettingsFile() const { return m_settingsFile; }
  const std::string& Section() const { return m_section; }
  // The folder of the settings file, where the program keeps what else it writes ("." for a
  // settings file in the working directory).
  std::string Folder() const;

  // The program's own state, made from this context on first use and kept as long as it.
  template <class State>
  State& Own() {
    if (!m_state) m_state = std::make_unique<State>(*this);
    auto* state = dynamic_cast<State*>(m_state.get());
    if (state == nullptr) StopForOtherState();
    return *state;
  }

 private:
  [[noreturn]] static void StopForOtherState();

  ClientSession& m_session;
  const std::string m_settingsFile;
  const std::string m_section;
  std::unique_ptr<ProgramState> m_state;
  clientnet::PasswordDoubt m_passwordDoubt;
  ProgramFailureBox m_failureBox;
  ProgramContext* m_previous;
};

// The installed context; none installed stops the program.
ProgramContext& Program();
bool HasProgram();

}  // namespace velk::clientui

namespace velk {

// What the windows of every program read most, from the installed context: the connection
// record, the server's system and financial dates ("YYYY-MM-DD") and the signed-in user's
// name (UTF-8), the maker of what the program makes.
inline clientnet::_NETSERVICE_PARA& NetPara() { return clientui::Program().Para(); }
inline const std::string& SysDate() { return clientui::Program().Session().sysDate; }
inline const std::string& FinDate() { return clientui::Program().Session().finDate; }
inline std::string UserName() { return clientui::Program().Session().UserName(); }

}  // namespace velk
