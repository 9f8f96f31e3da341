// See stock_report_dlg.h.
#include "finance/queries/stock_report_dlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "clientnet/account_requests.h"
#include "clientnet/query_read.h"
#include "clientnet/ui/date_ctrl_ex.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/report_line_list.h"
#include "clientnet/ui/unread_lists.h"
#include "finance/queries/date_pair.h"
#include "finance/queries/report_list.h"
#include "platform/ui/dialog_builders.h"
#include "selectlib/lindqor.h"
#include "wire/codes.h"

namespace velk::finance {

CStockReportDlg::CStockReportDlg(QWidget* parent, const QString& caption, StockView view) : ui::CDialog(parent) {
  setWindowTitle(caption);
  // Each date change the date pair reports refills the report.
  m_dates = new DatePair(this, [this] { FillReport(); });
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  m_goods = ui::WithId(new selectlib::CSelectIdCtrl, IDC_GOODS_PICKER);
  m_goods->setMinimumWidth(180);
  m_area = ui::WithId(new QComboBox, IDC_STORAGE_AREA);
  m_area->setMinimumWidth(120);
  m_dates->AddTo(top);
  top->addSpacing(12);
  top->addWidget(new QLabel(QStringLiteral("商品范围：")));
  top->addWidget(m_goods);
  top->addWidget(new QLabel(QStringLiteral("查询库区：")));
  top->addWidget(m_area);
  top->addStretch(1);
  root->addLayout(top);
  m_list = MakeReportList(IDC_STOCK_LIST, 23);
  ResetColumns(m_list, StockReportColumns(view));
  root->addWidget(m_list, 1);
  m_buttons =
      ui::AddButtonRow(root, {{IDC_EXPORT, QStringLiteral("导出到Excel")}, {ui::IDCANCEL, QStringLiteral("关闭查询")}});

  connect(m_goods, &selectlib::CSelectIdCtrl::ItemInserted, this, [this] { FillReport(); });
  // The money view is narrower: 960 wide against 1060.
  resize(view == StockView::Money ? 960 : 1060, 480);
}

bool CStockReportDlg::OnInitDialog() {
  m_goods->SetCtrlPara(selectlib::IDTYPE_GOODS, "请选择需要查询的商品范围", NetPara(), "CUR", selectlib::SEL_ANY);
  // Dates open on the system date; no report is read until a goods scope and an area are chosen.
  m_dates->OpenOn(SysDate());
  FillStorageAreas();
  return true;
}

// A combo of "所有库区" alone would offer the whole stock as if no area were kept apart.
void CStockReportDlg::FillStorageAreas() {
  // Disconnected before clearing and refilling, so the changes made here send no report request.
  m_area->disconnect(this);
  m_area->clear();
  m_area->addItem(QStringLiteral("所有库区"), 0);
  clientnet::QueryRead read;
  std::vector<clientnet::_SUBACCOUNT_ITEM> areas;
  if (!read.Take(clientnet::RequestSubAccList(NetPara(), "CUR", wire::LEDGER_STOCK, &areas))) {
    // A failed area list is said and the dialog does not open; the combo keeps only "所有库区" and no
    // refill is connected.
    clientui::EndUnopened(this, read);
    return;
  }
  for (const clientnet::_SUBACCOUNT_ITEM& area : areas)
    m_area->addItem(QString::fromStdString(area.AccountName), area.AccountId);
  // Qt would select the first item; nothing is chosen until the user chooses.
  m_area->setCurrentIndex(-1);
  // Connected only after the index is -1, so the reset above starts no fill.
  connect(m_area, &QComboBox::currentIndexChanged, this, [this] { FillReport(); });
}

void CStockReportDlg::FillReport() {
  // List and shown scope are cleared first, so any early return leaves nothing to export.
  m_list->DeleteAllItems();
  m_shown.reset();
  // No request until both a goods scope and an area are chosen; index -1 means no area yet.
  if (!m_goods->HasSelectedId() || m_area->currentIndex() < 0) return;
  // Area id comes from the combo's item data, 0 for "所有库区".
  const StockQuery query{m_dates->YearText(), m_area->currentData().toInt(), m_goods->GetIdStyle(),
                         m_goods->GetId(),    m_dates->StartText(),          m_dates->EndText()};
  clientnet::QueryRead read;
  std::vector<clientnet::ReportLine> lines;
  // Fetch is each report's own request; its lines end with the totals line.
  if (!read.Take(Fetch(query, &lines))) {
    clientui::MarkIfUnread(read, {m_list});
    clientui::SayIfUnread(this, read);
    return;
  }
  clientui::AppendReportLines(m_list, lines);
  // Scope recorded from the controls only after a successful read, so export names what the list
  // actually shows.
  m_shown = clientnet::StockSheetScope{.area = m_area->currentText().toStdString(),
                                       .goods = m_goods->GetIdName(),
                                       .startDate = m_dates->start()->text().toStdString(),
                                       .endDate = m_dates->end()->text().toStdString()};
}

}  // namespace velk::finance
