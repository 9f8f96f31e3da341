// See balance_sheet_dlg.h.
#include "finance/queries/balance_sheet_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <vector>

#include "clientnet/statement_requests.h"
#include "clientnet/ui/date_ctrl_ex.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/unread_lists.h"
#include "finance/queries/balance_sheet_rows.h"
#include "finance/queries/report_list.h"
#include "platform/ui/dialog_builders.h"

namespace velk::finance {

CBalanceSheetDlg::CBalanceSheetDlg(QWidget* parent) : ui::CDialog(parent) {
  setWindowTitle(QStringLiteral("查询资产负债表"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  m_date = ui::WithId(new clientui::CDateCtrlEx, IDC_REPORT_DATE);
  top->addWidget(new QLabel(QStringLiteral("报表截止日期：")));
  top->addWidget(m_date);
  top->addStretch(1);
  root->addLayout(top);

  m_assets = MakeReportList(IDC_ASSET_LIST, 21);
  m_liabilities = MakeReportList(IDC_LIABILITY_LIST, 21);
  m_equity = MakeReportList(IDC_EQUITY_LIST, 21);
  ResetColumns(m_assets, AssetColumns());
  ResetColumns(m_liabilities, LiabilityColumns());
  // The equity list reuses the liability columns, so its first heading also reads "负债".
  ResetColumns(m_equity, LiabilityColumns());
  // Assets on the left; liabilities over owners' equity on the right.
  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel(QStringLiteral("资产类：")), 0, 0);
  // The asset list spans rows 1 to 3 of column 0. It runs beside both right-hand labels and lists.
  lists->addWidget(m_assets, 1, 0, 3, 1);
  lists->addWidget(new QLabel(QStringLiteral("负债类：")), 0, 1);
  lists->addWidget(m_liabilities, 1, 1);
  lists->addWidget(new QLabel(QStringLiteral("所有者权益类：")), 2, 1);
  lists->addWidget(m_equity, 3, 1);
  for (clientui::CListCtrlEx* list : {m_assets, m_liabilities, m_equity}) list->setMinimumWidth(320);
  root->addLayout(lists, 1);
  ui::AddButtonRow(root, {{ui::IDCANCEL, QStringLiteral("关闭查询")}});

  connect(m_date, &clientui::CDateCtrlEx::DateTimeChange, this, [this] { OnReportDateChange(); });
  resize(700, 420);
}

bool CBalanceSheetDlg::OnInitDialog() {
  // The date is set before the first fill because FillBalanceSheet reads the report date back from
  // the control.
  m_date->SetDateByString(FinDate().c_str());
  // Each fill gets a fresh read, so an earlier failure never blocks a later request.
  clientnet::QueryRead read;
  FillBalanceSheet(read);
  clientui::EndUnopened(this, read);
  return true;
}

void CBalanceSheetDlg::FillBalanceSheet(clientnet::QueryRead& read) {
  // The lists are cleared before the request, so a failure leaves them empty instead of showing
  // the previous date's figures.
  for (clientui::CListCtrlEx* list : {m_assets, m_liabilities, m_equity}) list->DeleteAllItems();
  const clock::DateTime date = m_date->GetDateTime();
  std::vector<clientnet::_FINSHEETLINE> lines;
  if (!read.Take(
          clientnet::RequestBalanceSheet(NetPara(), std::to_string(date.year), clock::FormatDate(date), &lines))) {
    clientui::MarkIfUnread(read, {m_assets, m_liabilities, m_equity});
    return;
  }
  const BalanceSheetRows sheet = BalanceSheetOf(lines);
  AppendRows(m_assets, sheet.assets);
  AppendRows(m_liabilities, sheet.liabilities);
  AppendRows(m_equity, sheet.equity);
}

void CBalanceSheetDlg::OnReportDateChange() {
  const clock::DateTime date = m_date->GetDateTime();
  // Formatted dates are compared, so only the day counts. m_lastSeen starts empty and OnInitDialog
  // does not set it, so the first notification always asks.
  const bool sameDay = m_lastSeen && clock::FormatDate(*m_lastSeen) == clock::FormatDate(date);
  m_lastSeen = date;
  if (sameDay) return;
  clientnet::QueryRead read;
  FillBalanceSheet(read);
  // Unlike the opening, a failure here leaves the dialog open.
  clientui::SayIfUnread(this, read);
}

}  // namespace velk::finance
