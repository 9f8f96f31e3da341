// See salary_stat_dlg.h.
#include "finance/queries/salary_stat_dlg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "clientnet/finsheet_requests.h"
#include "clientnet/query_read.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/unread_lists.h"
#include "finance/queries/date_pair.h"
#include "finance/queries/report_list.h"
#include "finance/queries/salary_stat_rows.h"
#include "platform/ui/dialog_builders.h"
#include "wire/codes.h"

namespace velk::finance {

CSalaryStatDlg::CSalaryStatDlg(QWidget* parent) : ui::CDialog(parent) {
  setWindowTitle(QStringLiteral("职工薪酬统计表"));
  m_dates = new DatePair(this, [this] { OnDatesChanged(); });
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  m_dates->AddTo(top);
  top->addStretch(1);
  root->addLayout(top);
  m_list = MakeReportList(IDC_SALARY_LIST, 21);
  // Only the name column at first; the pay-item columns are added by each fill.
  ResetColumns(m_list, {{kSalaryNameHeading, kAlignLeft, kSalaryColumnWidth}});
  root->addWidget(m_list, 1);
  ui::AddButtonRow(root, {{ui::IDCANCEL, QStringLiteral("关闭查询")}});
  resize(640, 420);
}

bool CSalaryStatDlg::OnInitDialog() {
  // Dates are set on the financial date before the first fill, which reads their range.
  m_dates->OpenOn(FinDate());
  clientnet::QueryRead read;
  FillSalaryStat(read);
  // A failed first fill keeps the dialog from opening.
  clientui::EndUnopened(this, read);
  return true;
}

void CSalaryStatDlg::OnDatesChanged() {
  clientnet::QueryRead read;
  FillSalaryStat(read);
  clientui::SayIfUnread(this, read);
}

void CSalaryStatDlg::FillSalaryStat(clientnet::QueryRead& read) {
  m_list->DeleteAllItems();
  // Drops the pay-item columns of the last fill and keeps column 0, so the columns can change with
  // the start's year.
  m_list->setColumnCount(1);
  m_salaryColumns.clear();
  // Without its pay-item columns no amount could be shown in its own column.
  std::vector<clientnet::_SUBACCOUNT_ITEM> subAccounts;
  std::vector<clientnet::_EXPENSE_ITEM> items;
  // Short-circuit: the expense detail is asked only after the sub-account list was read; either
  // failure leaves only the name column, marked unread.
  if (!read.Take(clientnet::RequestSubAccList(NetPara(), m_dates->YearText(), wire::LEDGER_EXPENSE, &subAccounts)) ||
      !read.Take(clientnet::RequestExpenseDetail(NetPara(), m_dates->StartText(), m_dates->EndText(), &items))) {
    clientui::MarkIfUnread(read, {m_list});
    return;
  }
  // Element k of m_salaryColumns becomes list column k + 1, the same indexing SalaryRowsOf uses
  // for its cells.
  m_salaryColumns = SalaryColumnsOf(subAccounts);
  // Each pay item appended at the end, right-aligned and as wide as the name column.
  for (const clientnet::_SUBACCOUNT_ITEM& column : m_salaryColumns)
    m_list->InsertColumn(m_list->columnCount(), QString::fromStdString(column.AccountName), clientui::LVCFMT_RIGHT,
                         kSalaryColumnWidth);
  // Rows keep SalaryRowsOf's order, each carrying its member id as item data.
  for (const SalaryRow& row : SalaryRowsOf(m_salaryColumns, items))
    m_list->SetItemData(m_list->AppendItem(row.cells), row.memberId);
}

}  // namespace velk::finance
