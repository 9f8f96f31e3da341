// The registry of open selection dialogs; see open_selection_dialogs.h.
#include "bills/shell/open_selection_dialogs.h"

#include "selectlib/lindqor.h"
#include "wire/notices.h"

namespace velk::bills {

// Each notice selects exactly one slot, and RefreshOpenSelectionDialog calls RefreshTreeItem on
// that slot's dialog only when the slot is set. Each RegisteredSelection constructor fills one
// slot and keeps a matching clearer that the destructor runs to empty it again.
bool RefreshOpenSelectionDialog(const OpenSelectionDialogs& open, int notice) {
  switch (notice) {
    case wire::NOTICE_MEMBERS:
      if (!open.member) return false;
      open.member->RefreshTreeItem();
      return true;
    case wire::NOTICE_BSRL:
      if (!open.relation) return false;
      open.relation->RefreshTreeItem();
      return true;
    case wire::NOTICE_INVT:
      if (!open.goods) return false;
      open.goods->RefreshTreeItem();
      return true;
    default:
      return false;
  }
}

// The lambda captures nothing, so it converts to the plain function pointer m_clear; each overload
// pairs its own slot with the clearer of that same slot.
RegisteredSelection::RegisteredSelection(OpenSelectionDialogs& open, selectlib::CSelectInvtRecDialog* dlg)
    : m_open(open), m_clear([](OpenSelectionDialogs& o) { o.goods = nullptr; }) {
  open.goods = dlg;
}

RegisteredSelection::RegisteredSelection(OpenSelectionDialogs& open, selectlib::CSelectBsRlRecDialog* dlg)
    : m_open(open), m_clear([](OpenSelectionDialogs& o) { o.relation = nullptr; }) {
  open.relation = dlg;
}

RegisteredSelection::RegisteredSelection(OpenSelectionDialogs& open, selectlib::CSelectMembRecDialog* dlg)
    : m_open(open), m_clear([](OpenSelectionDialogs& o) { o.member = nullptr; }) {
  open.member = dlg;
}

// Runs the clearer chosen at construction, setting that one slot back to nullptr.
RegisteredSelection::~RegisteredSelection() { m_clear(m_open); }

}  // namespace velk::bills
