// CSelectBsRlRecDialog: asks the user for one business relation, with all its details, out
// of two trees: the relations by member in charge ("分管目录", a group "[分管]name" per
// member in charge) and by category ("分类目录", the relation directories). A relation
// shows in both and gives the same record from either.
//
// Use: as CSelectMembRecDialog (one object per selection, SEL_ITEMS, "CUR"); the client's
// handler of notice 120 calls RefreshTreeItem while DoSelect waits.
//
// Requests: 20243, 20141. DoSelect returns TRUE (1) with the chosen relation (charge id,
// charge name, card id, address, postcode and remark as the server sent them; a whole tree:
// id 0, "所有业务关系"; a group, where the mode admits it: the member's id, the group's text,
// Style 2), FALSE (0) and the record untouched on cancel or when the tree could not be read (said, and no popup:
// selection_run.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "clientnet/net_service_para.h"
#include "selectlib/lindqor_export.h"
#include "selectlib/sas_records.h"

class QWidget;

namespace velk::selectlib {

class CPopupTreeDlg;

class LINDQOR_EXPORT CSelectBsRlRecDialog {
 public:
  CSelectBsRlRecDialog(QWidget* parent, const char* caption, clientnet::_NETSERVICE_PARA para, const char* code,
                       std::uint8_t mode);
  ~CSelectBsRlRecDialog();
  CSelectBsRlRecDialog(const CSelectBsRlRecDialog&) = delete;
  CSelectBsRlRecDialog& operator=(const CSelectBsRlRecDialog&) = delete;

  int DoSelect(_SAS_BSRELATIONDETAIL& rec);
  void RefreshTreeItem();

 private:
  QWidget* m_parent;
  std::string m_caption;
  clientnet::_NETSERVICE_PARA m_para;
  std::string m_code;
  std::uint8_t m_mode;
  std::vector<_SAS_BSRELATIONDETAIL> m_records;  // parallel to the popup's entries
  CPopupTreeDlg* m_popup = nullptr;              // the open popup, during DoSelect only
};

}  // namespace velk::selectlib
