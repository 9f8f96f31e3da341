// CSelectMbBrRecDialog; see select_mbbr_rec_dialog.h.
#include "selectlib/select_mbbr_rec_dialog.h"

#include "selectlib/popup_tree_dlg.h"
#include "selectlib/selection_result.h"
#include "selectlib/selection_run.h"

namespace velk::selectlib {

// Caption and code go through TextOf, so a null pointer from the client is kept as an empty text
// rather than dereferenced.
CSelectMbBrRecDialog::CSelectMbBrRecDialog(QWidget* parent, const char* caption, clientnet::_NETSERVICE_PARA para,
                                           const char* code, std::uint8_t mode)
    : m_parent(parent), m_caption(TextOf(caption)), m_para(para), m_code(TextOf(code)), m_mode(mode) {}

CSelectMbBrRecDialog::~CSelectMbBrRecDialog() = default;

// Reads the member tree and both relation trees in one read. A failed read has already been said,
// so 0 is returned with the four outputs untouched and no popup is shown.
int CSelectMbBrRecDialog::DoSelect(std::uint8_t& idType, int& id, std::string& name, std::uint8_t& style) {
  std::optional<SelectionTree> tree = ReadSelectionTree(m_parent, TreeKind::MembersOrBsRelations, m_para, m_code);
  if (!tree) return 0;
  const auto choice =
      RunPopup(&m_popup, m_parent, m_caption, TreeKind::MembersOrBsRelations, m_mode, std::move(tree->entries.items));
  m_popup = nullptr;  // also when the popup went with its parent window
  // An accepted position outside the popup's last list counts as a cancel. Otherwise MbBrChoice
  // converts the entry: an entry of the member tree with id 0 comes back as id type 1, id 0, the
  // all-members text and its own Style.
  if (!choice || choice->Entry() == nullptr) return 0;
  const IdChoice c = MbBrChoice(*choice->Entry());
  idType = static_cast<std::uint8_t>(c.idType);
  id = c.id;
  name = c.name;
  style = static_cast<std::uint8_t>(c.style);
  return 1;
}

// Outside DoSelect m_popup is null, so nothing is sent. The reread tree is dropped because this
// dialog keeps no record array.
void CSelectMbBrRecDialog::RefreshTreeItem() { RefreshPopup(m_popup, TreeKind::MembersOrBsRelations, m_para, m_code); }

}  // namespace velk::selectlib
