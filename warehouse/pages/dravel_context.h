// The warehouse client's program-wide state, one per run, made when the keeper has signed in
// and alive until the program ends: the session (connection record and dates, renewed on
// notice 998), the storage area worked in, the registry of open selection dialogs (the member
// picker a page has open, which the sheet refreshes on notice 101) and the settings file
// velk.ini. The sheet and every page hold
// a reference to it.
//
// Storage area: the AccountId of a sub-account of ledger 1405 and its name as the choice
// list shows it; 0 and "所有库区" for all areas; -1 and "无" until one is chosen (every count
// and list is then empty: no area has id -1).
#pragma once

#include <string>

#include "clientnet/ui/client_startup.h"
#include "selectlib/open_selection_dialogs.h"


namespace velk::warehouse {

inline constexpr int kNoStorageArea = -1;
inline constexpr const char* kNoStorageAreaName = "无";
inline constexpr int kAllStorageAreas = 0;
inline constexpr const char* kAllStorageAreasName = "所有库区";

struct DravelContext {
  explicit DravelContext(clientui::ClientSession& s, std::string settings = clientui::kDefaultSettingsFile)
      : session(s), settingsFile(std::move(settings)) {}

  const clientnet::_NETSERVICE_PARA& para() const { return session.para; }

  clientui::ClientSession& session;
  std::string settingsFile;
  int storageAreaId = kNoStorageArea;
  std::string storageAreaName = kNoStorageAreaName;
  selectlib::OpenSelectionDialogs openDialogs;
};

}  // namespace velk::warehouse
