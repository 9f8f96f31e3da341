// See receivable_search_dlg.h.
#include "finance/queries/receivable_search_dlg.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <vector>

#include "clientnet/query_read.h"
#include "clientnet/statement_requests.h"
#include "clientnet/ui/money_edit.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/unread_lists.h"
#include "finance/queries/browse_receivable_list_page.h"
#include "finance/queries/receivable_rows.h"
#include "finance/queries/report_list.h"
#include "platform/text/number.h"
#include "platform/ui/dialog_builders.h"

namespace velk::finance {

CReceivableSearchDlg::CReceivableSearchDlg(QWidget* parent) : ui::CDialog(parent) {
  setWindowTitle(QStringLiteral("应收帐款业务明细条件检索"));
  auto* root = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  m_days = ui::MakeEdit(IDC_OVERDUE_DAYS);
  m_days->setFixedWidth(80);
  m_money = ui::WithId(new clientui::CMoneyEdit, IDC_OVERDUE_MONEY);
  m_money->setFixedWidth(120);
  row->addWidget(new QLabel(QStringLiteral("超过天数：")));
  row->addWidget(m_days);
  row->addSpacing(12);
  row->addWidget(new QLabel(QStringLiteral("超过金额：")));
  row->addWidget(m_money);
  row->addSpacing(12);
  ui::AddButton(row, IDC_SEARCH, QStringLiteral("条件检索"));
  row->addStretch(1);
  root->addLayout(row);
  // The list's columns are set in OnInitDialog, not here.
  m_list = MakeReportList(IDC_RECEIVABLE_LIST, 21);
  root->addWidget(m_list, 1);
  ui::AddButtonRow(root, {{ui::IDCANCEL, QStringLiteral("关闭查询")}});
  connect(GetDlgItem<QAbstractButton>(IDC_SEARCH), &QAbstractButton::clicked, this, [this] { OnSearch(); });
  resize(860, 440);
}

bool CReceivableSearchDlg::OnInitDialog() {
  // 13 digits with 2 decimals; the search reads the amount from m_dValue.
  m_money->SetCtrlPara(13, 2);
  // Columns from the search table, the same table each row below is built from, so cells line up
  // with headings.
  ResetColumns(m_list, ColumnsOf(SearchReceivableColumns()));
  return true;
}

void CReceivableSearchDlg::OnSearch() {
  // The typed days as ParseInt reads them, narrowed to int.
  const int days = static_cast<int>(text::ParseInt(ui::TextOf(m_days)));
  clientnet::QueryRead read;
  std::vector<clientnet::_RECEIVABLE_ITEM> items;
  // One request on "CUR" with both thresholds; the server selects the items and the list only
  // shows them.
  read.Take(clientnet::RequestOverdueReceivables(NetPara(), "CUR", days, m_money->m_dValue, &items));
  // Cleared before the result is checked, so a failed search leaves the list empty instead of
  // showing the previous search.
  m_list->DeleteAllItems();
  // On failure the list is marked unread and the text said, and no rows are added.
  if (clientui::MarkIfUnread(read, {m_list})) {
    clientui::SayIfUnread(this, read);
    return;
  }
  // Rows appended in the order the server returned them.
  for (const clientnet::_RECEIVABLE_ITEM& item : items)
    m_list->AppendItem(ReceivableRow(item, SearchReceivableColumns()));
}

}  // namespace velk::finance
