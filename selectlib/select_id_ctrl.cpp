// The id picker; see select_id_ctrl.h.
#include "selectlib/select_id_ctrl.h"

#include <QPointer>

#include "clientnet/net_service_para.h"
#include "selectlib/popup_tree_dlg.h"
#include "selectlib/select_icons.h"
#include "selectlib/selection_result.h"
#include "selectlib/selection_run.h"
#include "wire/codes.h"

namespace velk::selectlib {
namespace {

// The picker's own image list, and which image a choice shows by its type and Style.
const IconList kPickerIcons{IDI_MEMBER_DIR, IDI_MEMBER_FEMALE, IDI_MEMBER,    IDI_UNIT,
                            IDI_BSRL_DIR,   IDI_BSRL,          IDI_GOODS_DIR, IDI_GOODS};

// Gives 0 for any type and Style pair not listed, such as a goods choice with a member Style;
// IDTYPE_MEMBER_OR_BSRELATION has no case because a shown choice is a member or a relation.
int ChoiceIcon(int type, int style) {
  switch (type) {
    case IDTYPE_MEMBER:
      switch (style) {
        case wire::STYLE_DIRECTORY: return IDI_MEMBER_DIR;
        case wire::STYLE_MEMBER_FEMALE: return IDI_MEMBER_FEMALE;
        case wire::STYLE_MEMBER: return IDI_MEMBER;
        case wire::STYLE_UNIT: return IDI_UNIT;
      }
      break;
    case IDTYPE_BSRELATION:
      // Groups of a member in charge show the relation directory icon.
      if (style == wire::STYLE_DIRECTORY || style == wire::STYLE_CHARGE_PERSON) return IDI_BSRL_DIR;
      if (style == wire::STYLE_BSRL) return IDI_BSRL;
      break;
    case IDTYPE_GOODS:
      if (style == wire::STYLE_DIRECTORY) return IDI_GOODS_DIR;
      if (style == wire::STYLE_INVT) return IDI_GOODS;
      break;
  }
  return 0;
}

// Moves the focus to the control after `from` in its window's tab order.
void FocusNextControl(QWidget* from) {
  // Follows the focus chain from the next widget until it comes back to from, and takes the first
  // widget of the same window that is tabbable, enabled and visible; when there is none the focus
  // stays.
  for (QWidget* w = from->nextInFocusChain(); w != nullptr && w != from; w = w->nextInFocusChain()) {
    if (w->window() == from->window() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
        w->isVisibleTo(from->window())) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

// The record of a control not set up yet.
const clientnet::_NETSERVICE_PARA& NoRecord() {
  // One shared empty record keeps m_para from being null, so a drop-down before SetCtrlPara reads
  // this record.
  static const clientnet::_NETSERVICE_PARA none = clientnet::EmptyNetServicePara();
  return none;
}

}  // namespace

// Not editable, so the shown text can only come from a choice; the pictures are made once, in
// kPickerIcons order.
CSelectIdCtrl::CSelectIdCtrl(QWidget* parent)
    : QComboBox(parent), m_para(&NoRecord()), m_images(MakeImageList(kPickerIcons)) {
  setEditable(false);
  setIconSize(QSize(16, 16));
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(12);
}

CSelectIdCtrl::~CSelectIdCtrl() = default;

void CSelectIdCtrl::SetCtrlPara(std::uint8_t idType, const char* caption, const clientnet::_NETSERVICE_PARA& para,
                                const char* code, std::uint8_t mode) {
  // Empties the control first; an id of -1 returns before ItemInserted, so resetting sends no
  // notification.
  SetCurSelectedId(idType, -1, -1, std::string());
  m_idType = idType;
  m_caption = TextOf(caption);
  // Keeps the address, not a copy, so each drop-down reads the caller's current record; the
  // deleted rvalue overload keeps temporaries out.
  m_para = &para;
  m_code = TextOf(code);
  m_mode = mode;
  m_popup = nullptr;
}

void CSelectIdCtrl::SetCurSelectedId(std::uint8_t idType, int id, int style, std::string name) {
  clear();
  m_curType = idType;
  m_curId = id;
  m_curStyle = style;
  m_curName = std::move(name);
  // After clear() the box is empty, and the getters then report their defaults.
  if (id == -1) return;
  const QIcon icon = ImageAt(m_images, ImageOf(kPickerIcons, ChoiceIcon(m_curType, m_curStyle)));
  addItem(icon, QString::fromStdString(m_curName), id);
  setCurrentIndex(0);
  emit ItemInserted();
}

// The getters go by the box's item count, so the m_cur fields count only while an item shows.
int CSelectIdCtrl::HasSelectedId() const { return count() > 0 ? 1 : 0; }
int CSelectIdCtrl::GetIdType() const { return HasSelectedId() ? m_curType : 0; }
int CSelectIdCtrl::GetId() const { return HasSelectedId() ? m_curId : -1; }
int CSelectIdCtrl::GetIdStyle() const { return HasSelectedId() ? m_curStyle : 0; }
std::string CSelectIdCtrl::GetIdName() const { return HasSelectedId() ? m_curName : std::string(); }

// The popup is modal, and the picker may be destroyed while it runs; the QPointer keeps OnCloseup
// from running on a deleted object.
void CSelectIdCtrl::showPopup() {
  const QPointer<CSelectIdCtrl> alive(this);
  OnDropdown();
  if (alive) OnCloseup();  // the dialog may have been closed, and the picker with it, meanwhile
}

void CSelectIdCtrl::OnDropdown() {
  const auto kind = static_cast<TreeKind>(m_idType);
  const QPointer<CSelectIdCtrl> alive(this);
  std::optional<SelectionTree> tree = ReadSelectionTree(this, kind, *m_para, m_code);
  // ReadSelectionTree has already told the user, and nothing is shown.
  if (!tree) return;  // said; the old choice stays
  // m_popup's address lets RunPopup publish the open popup, so RefreshTreeItem can reach it; alive
  // is checked again because the picker may be gone once the popup returns.
  const auto choice = RunPopup(&m_popup, this, m_caption, kind, m_mode, std::move(tree->entries.items));
  if (!alive || !choice || choice->Entry() == nullptr) return;  // cancelled: the old choice stays
  // The entry's type, id, Style and name become the single item, and ItemInserted is emitted.
  const IdChoice c = PickerChoice(kind, *choice->Entry());
  SetCurSelectedId(static_cast<std::uint8_t>(c.idType), c.id, c.style, c.name);
}

// Closing behaves like Tab: the focus moves to the window's next control.
void CSelectIdCtrl::OnCloseup() { FocusNextControl(this); }

// Passes the current m_popup, which is set only while a popup is open.
void CSelectIdCtrl::RefreshTreeItem() { RefreshPopup(m_popup, static_cast<TreeKind>(m_idType), *m_para, m_code); }

}  // namespace velk::selectlib
