// The registry of the bill client's open selection dialogs: one slot each for the goods, the
// business-relation and the member selection dialog. Whoever runs a selection dialog holds it
// in its slot while DoSelect waits (RegisteredSelection); the sheet's notice handler then
// lets the dialog the notice concerns reload its tree (101 members, 120 business relations,
// 130 goods) with RefreshOpenSelectionDialog. Only the user-interface thread touches it.
//
//   selectlib::CSelectInvtRecDialog dlg(this, prompt, NetPara(), "CUR", selectlib::SEL_ITEMS);
//   RegisteredSelection registered(Tessaro().openDialogs, &dlg);
//   if (dlg.DoSelect(rec)) ...
#pragma once

namespace velk::selectlib {
class CSelectBsRlRecDialog;
class CSelectInvtRecDialog;
class CSelectMembRecDialog;
}  // namespace velk::selectlib

namespace velk::bills {

struct OpenSelectionDialogs {
  selectlib::CSelectInvtRecDialog* goods = nullptr;
  selectlib::CSelectBsRlRecDialog* relation = nullptr;
  selectlib::CSelectMembRecDialog* member = nullptr;
};

// Calls RefreshTreeItem of the registered dialog that the notice concerns; false when there
// is none (or the notice concerns no tree).
bool RefreshOpenSelectionDialog(const OpenSelectionDialogs& open, int notice);

// Holds a dialog in its slot for the object's life and clears the slot afterwards.
class RegisteredSelection {
 public:
  RegisteredSelection(OpenSelectionDialogs& open, selectlib::CSelectInvtRecDialog* dlg);
  RegisteredSelection(OpenSelectionDialogs& open, selectlib::CSelectBsRlRecDialog* dlg);
  RegisteredSelection(OpenSelectionDialogs& open, selectlib::CSelectMembRecDialog* dlg);
  ~RegisteredSelection();
  RegisteredSelection(const RegisteredSelection&) = delete;
  RegisteredSelection& operator=(const RegisteredSelection&) = delete;

 private:
  OpenSelectionDialogs& m_open;
  void (*m_clear)(OpenSelectionDialogs&);
};

}  // namespace velk::bills
