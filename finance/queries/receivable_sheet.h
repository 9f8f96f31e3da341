// CReceivableSheet: one business partner's receivables account from two sides, a dialog with
// two tab pages: "明细帐" (CBrowseDetailAccBookPage, the detail ledger with its running
// balance) and "业务明细" (CBrowseReceivableListPage, the open receivable items). Opened by
// the partner finance query and the current-account statistics on ledger 1122 with the
// partner's node (account_book_key.h CurrentAccountNode).
//
// Each page asks the server (50585, 50586) when it is first shown, never again: the sheet
// reads the page given as it opens, and the other asks only if the user turns to it. A failed
// read of the first page is said and the sheet does not open; of the other, said over its
// list marked unread (query_page.h). Only reads.
// Controls: the pages 218 (list 1095) and 219 (list 1087); buttons 1 "确定" and 2 "取消",
// either of which closes it. No notices; returns nothing.
#pragma once

#include <string>

#include "clientnet/accbook_node.h"
#include "platform/ui/dialog.h"

class QTabWidget;

namespace velk::finance {

class CBrowseDetailAccBookPage;
class CBrowseReceivableListPage;

class CReceivableSheet : public ui::CDialog {
  Q_OBJECT

 public:
  CReceivableSheet(const std::string& caption, QWidget* parent, int firstPage, const clientnet::_ACCBOOK_NODE& node);

  const clientnet::_ACCBOOK_NODE& node() const { return m_node; }
  CBrowseDetailAccBookPage* detailPage() const { return m_detail; }
  CBrowseReceivableListPage* itemPage() const { return m_items; }
  QTabWidget* tabs() const { return m_tabs; }

 protected:
  bool OnInitDialog() override;

 private:
  clientnet::_ACCBOOK_NODE m_node;
  QTabWidget* m_tabs;
  CBrowseDetailAccBookPage* m_detail;
  CBrowseReceivableListPage* m_items;
};

}  // namespace velk::finance
