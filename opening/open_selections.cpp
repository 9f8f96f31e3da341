// The open selection dialogs; see open_selections.h.
#include "opening/open_selections.h"

#include "selectlib/lindqor.h"
#include "wire/notices.h"

namespace velk::opening {

OpenSelectionDialogs& OpenSelections() {
  static OpenSelectionDialogs open;
  return open;
}

void RefreshOpenSelections(int code) {
  OpenSelectionDialogs& open = OpenSelections();
  if (code == wire::NOTICE_BSRL && open.bsRl) open.bsRl->RefreshTreeItem();
  if (code == wire::NOTICE_INVT && open.invt) open.invt->RefreshTreeItem();
  if ((code == wire::NOTICE_MEMBERS || code == wire::NOTICE_BSRL) && open.mbBr) open.mbBr->RefreshTreeItem();
}

}  // namespace velk::opening
