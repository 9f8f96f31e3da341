// The selection dialogs of the selection library that are open right now, program-wide, so
// that the main dialog can pass a server notice to the one that waits for a choice: 120 to a
// business-relation dialog, 130 to a goods dialog, 101 and 120 to a member-or-relation
// dialog (RefreshTreeItem reloads its tree). A ledger dialog holds a ScopedOpenSelection
// while its selection dialog's DoSelect runs. User-interface thread only.
#pragma once

namespace velk::selectlib {
class CSelectBsRlRecDialog;
class CSelectInvtRecDialog;
class CSelectMbBrRecDialog;
}  // namespace velk::selectlib

namespace velk::opening {

struct OpenSelectionDialogs {
  selectlib::CSelectBsRlRecDialog* bsRl = nullptr;
  selectlib::CSelectInvtRecDialog* invt = nullptr;
  selectlib::CSelectMbBrRecDialog* mbBr = nullptr;
};

OpenSelectionDialogs& OpenSelections();

// Passes a notice code to the open selection dialogs it concerns.
void RefreshOpenSelections(int code);

// Sets one of the pointers for its lifetime.
template <class Dialog>
class ScopedOpenSelection {
 public:
  ScopedOpenSelection(Dialog*& slot, Dialog* dialog) : m_slot(slot) { m_slot = dialog; }
  ~ScopedOpenSelection() { m_slot = nullptr; }
  ScopedOpenSelection(const ScopedOpenSelection&) = delete;
  ScopedOpenSelection& operator=(const ScopedOpenSelection&) = delete;

 private:
  Dialog*& m_slot;
};

}  // namespace velk::opening
