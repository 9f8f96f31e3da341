// The open selection dialogs; see open_selections.h.
#include "opening/open_selections.h"

namespace velk::opening {

selectlib::OpenSelectionDialogs& OpenSelections() {
  static selectlib::OpenSelectionDialogs open;
  return open;
}

}  // namespace velk::opening
