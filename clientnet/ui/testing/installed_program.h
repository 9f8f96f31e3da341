// A program's context installed for a test's life, as the shared start-up installs it once
// the user is signed in: for tests that open a program's windows (a sheet, a page, an
// editor, a dialog) without the start-up. The settings file velk.ini, and what else the
// program writes beside it (the bill client's operation log), go into a temporary folder of
// the helper's own unless the test names a settings file.
//
//   clientui::ClientSession session = clientui::testing::SignInClient(port, user, password, '2');
//   clientui::testing::InstalledProgram program(session, "Tessaro");
//   CTessaroSheet sheet;
#pragma once

#include <QTemporaryDir>

#include <string>

#include "clientnet/ui/client_startup.h"
#include "clientnet/ui/program_context.h"

namespace velk::clientui::testing {

class InstalledProgram {
 public:
  // section: the program tag ("Quorvel", "Tessaro", "Dravel", "Ostrel").
  InstalledProgram(ClientSession& session, const std::string& section)
      : context(session, folder.filePath("velk.ini").toStdString(), section) {}
  InstalledProgram(ClientSession& session, const std::string& section, const std::string& settingsFile)
      : context(session, settingsFile, section) {}

  std::string Folder() const { return context.Folder(); }
  std::string SettingsFile() const { return context.SettingsFile(); }

  QTemporaryDir folder;  // before the context, which names a file in it
  ProgramContext context;
};

}  // namespace velk::clientui::testing
