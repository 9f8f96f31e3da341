// CSelectMbBrRecDialog: asks the user for one member or one business relation, out of the
// member tree ("企业成员目录") and the two relation trees ("业务关系分管目录",
// "业务关系分类目录") in one popup.
//
// Use: as CSelectMembRecDialog (one object per selection, SEL_ITEMS, "CUR"); the client's
// handler of notices 101 and 120 calls RefreshTreeItem while DoSelect waits. The object may
// be copied (its connection record, caption, code and mode).
//
// Requests: 10143, 20243, 20141. DoSelect returns TRUE (1) with the chosen entry's id type
// (1 member, 2 business relation), id, text and Style (a whole tree: id 0, "所有企业成员" or
// "所有业务关系"), FALSE (0) and the four values untouched on cancel or when the tree could not be read (said, and no
// popup: selection_run.h).
#pragma once

#include <cstdint>
#include <string>

#include "clientnet/net_service_para.h"
#include "selectlib/lindqor_export.h"

class QWidget;

namespace velk::selectlib {

class CPopupTreeDlg;

class LINDQOR_EXPORT CSelectMbBrRecDialog {
 public:
  CSelectMbBrRecDialog(QWidget* parent, const char* caption, clientnet::_NETSERVICE_PARA para, const char* code,
                       std::uint8_t mode);
  CSelectMbBrRecDialog(const CSelectMbBrRecDialog&) = default;
  CSelectMbBrRecDialog& operator=(const CSelectMbBrRecDialog&) = default;
  ~CSelectMbBrRecDialog();

  int DoSelect(std::uint8_t& idType, int& id, std::string& name, std::uint8_t& style);
  void RefreshTreeItem();

 private:
  QWidget* m_parent;
  std::string m_caption;
  clientnet::_NETSERVICE_PARA m_para;
  std::string m_code;
  std::uint8_t m_mode;
  CPopupTreeDlg* m_popup = nullptr;  // the open popup, during DoSelect only
};

}  // namespace velk::selectlib
