// What the warehouse client keeps beside the program's context (clientnet/ui/
// program_context.h: the session, velk.ini and its section [Dravel]) for the program's life:
// the storage area worked in and the registry of open selection dialogs (the member picker a
// page has open, which the sheet refreshes on notice 101). Made with the context on first
// use; the session, the dates and the settings file are the context's own.
//
// Storage area: the AccountId of a sub-account of ledger 1405 and its name as the choice
// list shows it; 0 and "所有库区" for all areas; -1 and "无" until one is chosen (every count
// and list is then empty: no area has id -1).
#pragma once

#include <string>

#include "clientnet/ui/program_context.h"
#include "selectlib/open_selection_dialogs.h"

namespace velk::warehouse {

inline constexpr int kNoStorageArea = -1;
inline constexpr const char* kNoStorageAreaName = "无";
inline constexpr int kAllStorageAreas = 0;
inline constexpr const char* kAllStorageAreasName = "所有库区";

struct DravelState : clientui::ProgramState {
  explicit DravelState(clientui::ProgramContext&) {}

  int storageAreaId = kNoStorageArea;
  std::string storageAreaName = kNoStorageAreaName;
  selectlib::OpenSelectionDialogs openDialogs;
};

// The warehouse client's state on the installed context.
inline DravelState& Dravel() { return clientui::Program().Own<DravelState>(); }

}  // namespace velk::warehouse
