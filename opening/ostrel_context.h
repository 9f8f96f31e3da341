// What the opening-accounts client keeps beside the program's context (clientnet/ui/
// program_context.h: the session, velk.ini and its section [Ostrel]) for the program's life:
// the registry of open selection dialogs (selectlib/open_selection_dialogs.h), so that the
// main dialog can pass a server notice to the one that waits for a choice. A ledger dialog
// holds a RegisteredSelection while its selection dialog's DoSelect runs. User-interface
// thread only.
#pragma once

#include "clientnet/ui/program_context.h"
#include "selectlib/open_selection_dialogs.h"

namespace velk::opening {

struct OstrelState : clientui::ProgramState {
  explicit OstrelState(clientui::ProgramContext&) {}

  selectlib::OpenSelectionDialogs openDialogs;
};

// The opening-accounts client's state on the installed context.
inline OstrelState& Ostrel() { return clientui::Program().Own<OstrelState>(); }

}  // namespace velk::opening
