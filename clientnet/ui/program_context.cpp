// The program's context; see program_context.h.
#include "clientnet/ui/program_context.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "clientnet/ui/server_password_dlg.h"
#include "platform/ui/message_box.h"

namespace velk::clientui {
namespace {

// The installed context; each constructor pushes itself and keeps the one before, and each
// destructor restores it, so contexts must end in reverse order.
ProgramContext* g_installed = nullptr;

// Writes the reason to stderr and aborts; it never returns.
[[noreturn]] void Stop(const char* why) {
  std::fprintf(stderr, "velk: %s\n", why);
  std::abort();
}

}  // namespace

ProgramContext::ProgramContext(ClientSession& session, std::string settingsFile, std::string section)
    : m_session(session),
      m_settingsFile(std::move(settingsFile)),
      m_section(std::move(section)),
      // Told from inside a request: the box waits for the event loop, after the action.
      m_passwordDoubt(
          session.para, [](const char* text) { ui::PostMessageBox(QString::fromUtf8(text)); },
          [&session](bool refusedBefore) { return AskServersPassword(session.UserName(), refusedBefore); }),
      m_previous(g_installed) {
  g_installed = this;
}

ProgramContext::~ProgramContext() { g_installed = m_previous; }

std::string ProgramContext::Folder() const {
  // For "velk.ini" the parent path is empty, so the result is "."; for "/data/velk.ini" it is
  // "/data".
  const std::string folder = std::filesystem::path(m_settingsFile).parent_path().string();
  return folder.empty() ? std::string(".") : folder;
}

void ProgramContext::StopForOtherState() { Stop("the program context holds another program's state"); }

ProgramContext& Program() {
  if (g_installed == nullptr) Stop("no program context is installed");
  return *g_installed;
}

bool HasProgram() { return g_installed != nullptr; }

}  // namespace velk::clientui
