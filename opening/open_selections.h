// The selection dialogs of the selection library that are open right now, program-wide
// (selectlib/open_selection_dialogs.h), so that the main dialog can pass a server notice to
// the one that waits for a choice. A ledger dialog holds a RegisteredSelection while its
// selection dialog's DoSelect runs. User-interface thread only.
#pragma once

#include "selectlib/open_selection_dialogs.h"

namespace velk::opening {

selectlib::OpenSelectionDialogs& OpenSelections();

}  // namespace velk::opening
