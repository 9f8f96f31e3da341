// CBrowseReceivableListPage, page "业务明细" of the receivable sheet: the open receivable
// items of one partner (request 50586 on "CUR" with the node's BsRelationId), one row each
// (receivable_rows.h), the open money in RGB(0,0,192), the row's data its index. Fetched when
// the page is first shown; a failed request leaves it empty and marked unread
// (query_page.h).
//
// Controls: list 1087. Page id 219.
#pragma once

#include "clientnet/accbook_node.h"
#include "finance/queries/query_page.h"

namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::finance {

inline constexpr int IDC_RECEIVABLE_LIST = 1087;

class CBrowseReceivableListPage : public CQueryPage {
  Q_OBJECT

 public:
  explicit CBrowseReceivableListPage(const clientnet::_ACCBOOK_NODE& node, QWidget* parent = nullptr);

 protected:
  void Read(clientnet::QueryRead& read) override;

 private:
  clientnet::_ACCBOOK_NODE m_node;
  clientui::CListCtrlEx* m_list;
};

}  // namespace velk::finance
