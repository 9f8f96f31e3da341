// CSelectBsRlRecDialog; see select_bsrl_rec_dialog.h.
#include "selectlib/select_bsrl_rec_dialog.h"

#include "selectlib/popup_tree_dlg.h"
#include "selectlib/selection_run.h"

namespace velk::selectlib {

// Copies the caption and code into owned strings and only stores the rest; nothing is requested
// until DoSelect.
CSelectBsRlRecDialog::CSelectBsRlRecDialog(QWidget* parent, const char* caption, clientnet::_NETSERVICE_PARA para,
                                           const char* code, std::uint8_t mode)
    : m_parent(parent), m_caption(TextOf(caption)), m_para(para), m_code(TextOf(code)), m_mode(mode) {}

CSelectBsRlRecDialog::~CSelectBsRlRecDialog() = default;

// Gives SelectRecord the addresses of m_popup and m_records, so while it waits the open popup and
// the records parallel to its entries stay reachable for RefreshTreeItem.
int CSelectBsRlRecDialog::DoSelect(_SAS_BSRELATIONDETAIL& rec) {
  return SelectRecord(SelectionSetup{m_parent, m_caption, m_para, m_code, m_mode}, &m_popup, m_records, rec);
}

// Rebuilds the same setup so the reload reads the same data set, in the same mode.
void CSelectBsRlRecDialog::RefreshTreeItem() {
  RefreshRecords(SelectionSetup{m_parent, m_caption, m_para, m_code, m_mode}, m_popup, m_records);
}

}  // namespace velk::selectlib
