// CSelectMembRecDialog: asks the user for one member (or, where the mode admits them, a
// member directory or the whole member tree) out of the server's member tree.
//
// Use: create one object per selection (the parent window, the popup's caption, the
// connection record, the data-set code "CUR" and SEL_ITEMS), call DoSelect, delete it.
// While DoSelect waits for the user, the client's handler of notice 101 calls
// RefreshTreeItem on the object; outside DoSelect that call does nothing.
//
// Requests: 10143. DoSelect returns TRUE (1) with the chosen member in the caller's record
// (a whole tree: id 0, "所有企业成员"), FALSE (0) and the record untouched on cancel or when the tree could not be read
// (said, and no popup: selection_run.h).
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

class LINDQOR_EXPORT CSelectMembRecDialog {
 public:
  CSelectMembRecDialog(QWidget* parent, const char* caption, clientnet::_NETSERVICE_PARA para, const char* code,
                       std::uint8_t mode);
  ~CSelectMembRecDialog();
  CSelectMembRecDialog(const CSelectMembRecDialog&) = delete;
  CSelectMembRecDialog& operator=(const CSelectMembRecDialog&) = delete;

  int DoSelect(_SAS_MEMBERREC& rec);
  void RefreshTreeItem();

 private:
  QWidget* m_parent;
  std::string m_caption;
  clientnet::_NETSERVICE_PARA m_para;
  std::string m_code;
  std::uint8_t m_mode;
  std::vector<_SAS_MEMBERREC> m_records;  // parallel to the popup's entries
  CPopupTreeDlg* m_popup = nullptr;       // the open popup, during DoSelect only
};

}  // namespace velk::selectlib
