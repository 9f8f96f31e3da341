// See browse_detail_acc_book_page.h.
#include "finance/queries/browse_detail_acc_book_page.h"

#include <QVBoxLayout>

#include "clientnet/ledger_book_requests.h"
#include "clientnet/query_read.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/unread_lists.h"
#include "finance/queries/browse_acc_detail_dlg.h"
#include "finance/queries/ledger_book_rows.h"
#include "finance/queries/ledger_sides.h"
#include "finance/queries/report_list.h"
#include "platform/ui/control_id.h"

namespace velk::finance {

CBrowseDetailAccBookPage::CBrowseDetailAccBookPage(const clientnet::_ACCBOOK_NODE& node, QWidget* parent)
    : CQueryPage(parent), m_node(node) {
  ui::SetCtrlId(this, 218);
  auto* root = new QVBoxLayout(this);
  m_list = MakeReportList(IDC_BOOK_LIST, 21);
  root->addWidget(m_list);
}

void CBrowseDetailAccBookPage::Read(clientnet::QueryRead& read) {
  int openAmount = 0;
  double openSum = 0;
  std::vector<clientnet::_LEDGERDETAIL_ITEM> lines;
  // The request always uses the year code "CUR". Its result goes to read and is checked below.
  read.Take(clientnet::RequestLedgerDetailBook(NetPara(), "CUR", m_node, &openAmount, &openSum, &lines));
  // The columns are set before the check, so an unread list still shows its headings. This page
  // always uses the debit side and money columns, whatever the node.
  ResetColumns(m_list, DetailBookColumns(SIDE_DEBIT, BookLayout::kMoney));
  // Rows are appended only when MarkIfUnread returns false.
  if (clientui::MarkIfUnread(read, {m_list})) return;
  AppendRows(m_list, DetailBookRows(SIDE_DEBIT, BookLayout::kMoney, openAmount, openSum, lines));
}

}  // namespace velk::finance
