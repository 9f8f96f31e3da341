// The registry of a program's open selection dialogs: one slot each for the goods, the
// business-relation, the member and the member-or-relation selection dialog. Whoever runs a
// selection dialog holds it in its slot while DoSelect waits (RegisteredSelection); the
// program's notice handler then lets every dialog the notice concerns reload its tree with
// RefreshOpenSelectionDialogs: 101 (members) the member and the member-or-relation dialog,
// 120 (business relations) the relation and the member-or-relation dialog, 130 (goods) the
// goods dialog; RefreshPickerOnNotices does the same for a window's id picker. Only the
// user-interface thread touches it. Header only: the clients keep it, the library's dialogs
// do not know of it.
//
//   selectlib::CSelectInvtRecDialog dlg(this, prompt, NetPara(), "CUR", selectlib::SEL_ITEMS);
//   selectlib::RegisteredSelection registered(Tessaro().openDialogs, &dlg);
//   if (dlg.DoSelect(rec)) ...
#pragma once

#include "platform/ui/notice_set.h"
#include "selectlib/select_bsrl_rec_dialog.h"
#include "selectlib/select_id_ctrl.h"
#include "selectlib/select_invt_rec_dialog.h"
#include "selectlib/select_mbbr_rec_dialog.h"
#include "selectlib/select_memb_rec_dialog.h"
#include "selectlib/selection_tree.h"
#include "wire/notices.h"

namespace velk::selectlib {

struct OpenSelectionDialogs {
  CSelectInvtRecDialog* goods = nullptr;
  CSelectBsRlRecDialog* relation = nullptr;
  CSelectMembRecDialog* member = nullptr;
  CSelectMbBrRecDialog* memberOrRelation = nullptr;
};

// Whether the notices say that records a tree of the kind shows have changed.
inline bool NoticesConcern(TreeKind kind, const ui::NoticeSet& notices) {
  switch (kind) {
    case TreeKind::Members: return notices.Has(wire::NOTICE_MEMBERS);
    case TreeKind::BsRelations: return notices.Has(wire::NOTICE_BSRL);
    case TreeKind::MembersOrBsRelations: return notices.HasAny({wire::NOTICE_MEMBERS, wire::NOTICE_BSRL});
    case TreeKind::Goods: return notices.Has(wire::NOTICE_INVT);
  }
  return false;
}

// Calls RefreshTreeItem of each registered dialog that the notices concern, once each; false
// when there is none (or the notices concern no tree).
inline bool RefreshOpenSelectionDialogs(const OpenSelectionDialogs& open, const ui::NoticeSet& notices) {
  bool refreshed = false;
  const auto refresh = [&refreshed, &notices](TreeKind kind, auto* dialog) {
    if (dialog == nullptr || !NoticesConcern(kind, notices)) return;
    dialog->RefreshTreeItem();
    refreshed = true;
  };
  refresh(TreeKind::Members, open.member);
  refresh(TreeKind::BsRelations, open.relation);
  refresh(TreeKind::Goods, open.goods);
  refresh(TreeKind::MembersOrBsRelations, open.memberOrRelation);
  return refreshed;
}

// An id picker of a window: its open popup reloads on the notices that concern what it offers.
inline void RefreshPickerOnNotices(CSelectIdCtrl* picker, const ui::NoticeSet& notices) {
  if (picker != nullptr && NoticesConcern(static_cast<TreeKind>(picker->OfferedIdType()), notices))
    picker->RefreshTreeItem();
}

inline CSelectInvtRecDialog*& SlotOf(OpenSelectionDialogs& open, CSelectInvtRecDialog*) { return open.goods; }
inline CSelectBsRlRecDialog*& SlotOf(OpenSelectionDialogs& open, CSelectBsRlRecDialog*) { return open.relation; }
inline CSelectMembRecDialog*& SlotOf(OpenSelectionDialogs& open, CSelectMembRecDialog*) { return open.member; }
inline CSelectMbBrRecDialog*& SlotOf(OpenSelectionDialogs& open, CSelectMbBrRecDialog*) {
  return open.memberOrRelation;
}

// Holds a dialog in its slot for the object's life and clears the slot afterwards.
template <class Dialog>
class RegisteredSelection {
 public:
  RegisteredSelection(OpenSelectionDialogs& open, Dialog* dialog) : m_slot(SlotOf(open, dialog)) { m_slot = dialog; }
  ~RegisteredSelection() { m_slot = nullptr; }
  RegisteredSelection(const RegisteredSelection&) = delete;
  RegisteredSelection& operator=(const RegisteredSelection&) = delete;

 private:
  Dialog*& m_slot;
};

}  // namespace velk::selectlib
