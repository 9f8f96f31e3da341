// CBrowseDetailAccBookPage, page "明细帐" of the receivable sheet: the detail ledger of one
// partner's receivables account (request 50585 on "CUR" with the sheet's node), its opening
// row and running balance, on the debit side and in money columns. Fetched when the page is
// first shown; a failed request leaves it without rows, marked unread (query_page.h).
//
// Controls: list 1095. Page id 218.
#pragma once

#include "clientnet/accbook_node.h"
#include "finance/queries/query_page.h"

namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::finance {

class CBrowseDetailAccBookPage : public CQueryPage {
  Q_OBJECT

 public:
  explicit CBrowseDetailAccBookPage(const clientnet::_ACCBOOK_NODE& node, QWidget* parent = nullptr);

 protected:
  void Read(clientnet::QueryRead& read) override;

 private:
  clientnet::_ACCBOOK_NODE m_node;
  clientui::CListCtrlEx* m_list;
};

}  // namespace velk::finance
