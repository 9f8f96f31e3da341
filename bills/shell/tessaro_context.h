// What the bill client keeps beside the program's context (clientnet/ui/program_context.h:
// the session, velk.ini and its section [Tessaro]) for the program's life: the operation log
// in the folder of velk.ini and the registry of open selection dialogs. Made with the context
// on first use; the session, the dates and the settings file are the context's own.
//
//   Tessaro().log.Write(answer.time, BillSavedLine(row));
//   selectlib::RegisteredSelection registered(Tessaro().openDialogs, &dlg);
#pragma once

#include "bills/shell/operation_log.h"
#include "clientnet/ui/program_context.h"
#include "selectlib/open_selection_dialogs.h"

namespace velk::bills {

struct TessaroState : clientui::ProgramState {
  explicit TessaroState(clientui::ProgramContext& context) : log(context.Folder()) {}

  COperationLog log;
  selectlib::OpenSelectionDialogs openDialogs;
};

// The bill client's state on the installed context.
inline TessaroState& Tessaro() { return clientui::Program().Own<TessaroState>(); }

}  // namespace velk::bills
