// See browse_receivable_list_page.h.
#include "finance/queries/browse_receivable_list_page.h"

#include <QVBoxLayout>

#include "clientnet/ledger_book_requests.h"
#include "clientnet/query_read.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/unread_lists.h"
#include "finance/queries/receivable_rows.h"
#include "finance/queries/report_list.h"
#include "platform/ui/colors.h"
#include "platform/ui/control_id.h"

namespace velk::finance {
namespace {

// Builds the partner's open-receivables page and fills it on demand. The constructor sets page id
// 219 and the list's columns. Read asks for the items of the node's BsRelationId, empties the list
// and stops if the read is marked unread; otherwise it appends one row per item, with the money
// column coloured.
constexpr int kMoneyColumn = 3;
constexpr ui::COLORREF kMoneyColor = ui::RGB(0, 0, 192);

}  // namespace

CBrowseReceivableListPage::CBrowseReceivableListPage(const clientnet::_ACCBOOK_NODE& node, QWidget* parent)
    : CQueryPage(parent), m_node(node) {
  ui::SetCtrlId(this, 219);
  auto* root = new QVBoxLayout(this);
  m_list = MakeReportList(IDC_RECEIVABLE_LIST, 21);
  ResetColumns(m_list, ColumnsOf(PartnerReceivableColumns()));
  root->addWidget(m_list);
}

void CBrowseReceivableListPage::Read(clientnet::QueryRead& read) {
  std::vector<clientnet::_RECEIVABLE_ITEM> items;
  read.Take(clientnet::RequestReceivableItems(NetPara(), "CUR", m_node.BsRelationId, &items));
  m_list->DeleteAllItems();
  // The list is emptied before the unread check, so a failed request leaves no rows from an
  // earlier read.
  if (clientui::MarkIfUnread(read, {m_list})) return;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int row = m_list->AppendItem(ReceivableRow(items[i], PartnerReceivableColumns()));
    m_list->SetCellTextColor(kMoneyColumn, row, kMoneyColor);
    // The row's data is the item's position in this fetch's vector, not an id.
    m_list->SetItemData(row, static_cast<qint64>(i));
  }
}

}  // namespace velk::finance
