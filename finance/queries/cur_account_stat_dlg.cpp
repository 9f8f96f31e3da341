// See cur_account_stat_dlg.h.
#include "finance/queries/cur_account_stat_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

#include "clientnet/finsheet_requests.h"
#include "clientnet/query_read.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/unread_lists.h"
#include "finance/queries/current_account_detail.h"
#include "finance/queries/current_account_rows.h"
#include "finance/queries/report_list.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/sheet_export.h"
#include "selectlib/lindqor.h"

namespace velk::finance {

// Shows each partner's current-account balances for the picked range and lets the user open the
// figure behind any balance. A choice in the picker refills through FillStat, which stores each
// partner's BsRelationId as its row data and, on success, the range name in m_shownScope. A
// double-click turns the column into a ledger index and hands the row's id and name to
// OpenCurrentAccountDetail. Export writes the list only while m_shownScope is set.
CCurAccountStatDlg::CCurAccountStatDlg(QWidget* parent) : ui::CDialog(parent) {
  setWindowTitle(QStringLiteral("当前往来帐目统计"));
  auto* root = new QVBoxLayout(this);
  auto* pick = new QHBoxLayout;
  m_picker = ui::WithId(new selectlib::CSelectIdCtrl, IDC_PARTNER_PICKER);
  m_picker->setMinimumWidth(240);
  pick->addWidget(new QLabel(QStringLiteral("请选择需要查询的往来单位范围：")));
  pick->addWidget(m_picker);
  pick->addStretch(1);
  root->addLayout(pick);
  root->addWidget(new QLabel(QStringLiteral("往来帐目余额统计表：[双击单元格查对应明细帐]")));
  m_list = MakeReportList(IDC_STAT_LIST, 23);
  ResetColumns(m_list, CurrentAccountStatColumns());
  root->addWidget(m_list, 1);
  ui::AddButtonRow(root,
                   {{IDC_EXPORT_EXCEL, QStringLiteral("导出到Excel")}, {ui::IDCANCEL, QStringLiteral("关闭查询")}});

  // Each choice refills; FillStat sends the picker's id style and id as they stand.
  connect(m_picker, &selectlib::CSelectIdCtrl::ItemInserted, this, [this] { FillStat(); });
  connect(GetDlgItem<QPushButton>(IDC_EXPORT_EXCEL), &QPushButton::clicked, this, [this] { OnExportExcel(); });
  // The double-click carries the cell, so its column chooses which ledger is opened.
  connect(m_list, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int column) { OnDblclkStatList(row, column); });
  resize(980, 480);
}

bool CCurAccountStatDlg::OnInitDialog() {
  m_picker->SetCtrlPara(selectlib::IDTYPE_BSRELATION, "请选择查询往来单位范围", NetPara(), "CUR", selectlib::SEL_ANY);
  return true;
}

void CCurAccountStatDlg::FillStat() {
  m_list->DeleteAllItems();
  // Cleared first, so a failed read leaves no scope and export refuses.
  m_shownScope.reset();
  clientnet::QueryRead read;
  std::vector<clientnet::_BSRLBALANCE_ITEM> rows;
  if (!read.Take(clientnet::RequestBsRlBalances(NetPara(), "CUR", m_picker->GetIdStyle(), m_picker->GetId(), &rows))) {
    clientui::MarkIfUnread(read, {m_list});
    clientui::SayIfUnread(this, read);
    return;
  }
  for (const clientnet::_BSRLBALANCE_ITEM& balances : rows) {
    const int row = m_list->AppendItem(CurrentAccountStatRow(balances));
    // The partner id is kept as row data for OpenDblclkStatList to read back.
    m_list->SetItemData(row, balances.BsRelationId);
  }
  // Set only after every row is appended, which marks the list as read for export.
  m_shownScope = m_picker->GetIdName();
}

void CCurAccountStatDlg::OnDblclkStatList(int row, int column) {
  // Column 0 is the partner name and opens nothing. Columns 1 to 7 are the ledgers and
  // kTotalColumn (8) is the total, so column - 1 gives index 0 to 7; for example, column 1 gives
  // index 0, the receivable sheet.
  if (row < 0 || row >= m_list->GetItemCount() || column <= 0 || column > kTotalColumn) return;
  // The name is column 0's text, the BsRelationName the row was built from.
  OpenCurrentAccountDetail(this, static_cast<int>(m_list->GetItemData(row)), m_list->GetItemText(row, 0).toStdString(),
                           column - 1);
}

void CCurAccountStatDlg::OnExportExcel() {
  if (!m_shownScope) {
    ui::SayNothingToExport(this);
    return;
  }
  sheet::SheetTable table = ui::SheetTableOf(*m_list);
  // The layout is taken from the table before the table is moved into the content below; reversing
  // the order would read a moved-from table.
  const sheet::SheetLayout layout = sheet::LayoutOfTable(table, false, "CurAccountStatSheet.xlsx");
  // F1 stays empty because this report has no date range.
  ui::ExportSheet(this, {.layout = layout,
                         .caption = windowTitle().toStdString(),
                         .heading = {.a1 = "查询范围：" + *m_shownScope, .f1 = {}},
                         .table = std::move(table)});
}

}  // namespace velk::finance
