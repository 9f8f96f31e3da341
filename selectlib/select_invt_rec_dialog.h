// CSelectInvtRecDialog: asks the user for one goods record out of the server's goods tree,
// shown as "name[model][unit]" under the goods directories.
//
// Use: as CSelectMembRecDialog (one object per selection, SEL_ITEMS, "CUR"); the client's
// handler of notice 130 calls RefreshTreeItem while DoSelect waits.
//
// Requests: 30143 (directories first, then by name, model and unit). DoSelect returns TRUE
// (1) with the chosen goods record (a whole tree: id 0, "所有商品"), FALSE (0) and the record
// untouched on cancel or when the tree could not be read (said, and no popup:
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

class LINDQOR_EXPORT CSelectInvtRecDialog {
 public:
  CSelectInvtRecDialog(QWidget* parent, const char* caption, clientnet::_NETSERVICE_PARA para, const char* code,
                       std::uint8_t mode);
  ~CSelectInvtRecDialog();
  CSelectInvtRecDialog(const CSelectInvtRecDialog&) = delete;
  CSelectInvtRecDialog& operator=(const CSelectInvtRecDialog&) = delete;

  int DoSelect(_SAS_INVENTORYREC& rec);
  void RefreshTreeItem();

 private:
  QWidget* m_parent;
  std::string m_caption;
  clientnet::_NETSERVICE_PARA m_para;
  std::string m_code;
  std::uint8_t m_mode;
  std::vector<_SAS_INVENTORYREC> m_records;  // parallel to the popup's entries
  CPopupTreeDlg* m_popup = nullptr;          // the open popup, during DoSelect only
};

}  // namespace velk::selectlib
