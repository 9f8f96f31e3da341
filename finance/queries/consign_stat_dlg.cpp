// See consign_stat_dlg.h.
#include "finance/queries/consign_stat_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

#include "clientnet/query_read.h"
#include "clientnet/ui/date_ctrl_ex.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/report_line_list.h"
#include "clientnet/ui/unread_lists.h"
#include "finance/queries/consign_stat_rows.h"
#include "finance/queries/date_pair.h"
#include "finance/queries/report_list.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/sheet_export.h"
#include "selectlib/lindqor.h"

namespace velk::finance {

// Runs one consignment statistics dialog for either twin, shaped by the kind passed in. The
// constructor lays out the dates, both pickers, the list and the buttons, and wires every picker
// choice and counted date change to FillConsignStat. OnInitDialog opens the dates on the system
// date and points both pickers at the "CUR" tree; until both hold a selection, a fill only empties
// the list. FillConsignStat stores in m_shown the scope a successful read was for, and
// OnExportExcel exports only while that scope exists, so the sheet heading matches the rows on
// show.
CConsignStatDlg::CConsignStatDlg(QWidget* parent, const ConsignStatKind& kind) : ui::CDialog(parent), m_kind(kind) {
  setWindowTitle(QString::fromUtf8(kind.caption));
  // The DatePair is made before the layout because AddTo places its controls below; its callback
  // refills after each counted date change.
  m_dates = new DatePair(this, [this] { FillConsignStat(); });
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  m_goods = ui::WithId(new selectlib::CSelectIdCtrl, IDC_GOODS_PICKER);
  m_partner = ui::WithId(new selectlib::CSelectIdCtrl, IDC_PARTNER_PICKER);
  for (selectlib::CSelectIdCtrl* picker : {m_goods, m_partner}) picker->setMinimumWidth(180);
  m_dates->AddTo(top);
  top->addSpacing(12);
  top->addWidget(new QLabel(QStringLiteral("商品范围：")));
  top->addWidget(m_goods);
  top->addWidget(new QLabel(QStringLiteral("往来单位：")));
  top->addWidget(m_partner);
  top->addStretch(1);
  root->addLayout(top);
  m_list = MakeReportList(IDC_CONSIGN_LIST, 23);
  ResetColumns(m_list, ConsignStatColumns(kind));
  root->addWidget(m_list, 1);
  ui::AddButtonRow(root, {{IDC_EXPORT, QStringLiteral("导出到Excel")}, {ui::IDCANCEL, QStringLiteral("关闭查询")}});

  // A choice in either picker refills, but the fill stops after clearing while the other picker is
  // still empty.
  for (selectlib::CSelectIdCtrl* picker : {m_goods, m_partner})
    connect(picker, &selectlib::CSelectIdCtrl::ItemInserted, this, [this] { FillConsignStat(); });
  connect(GetDlgItem<QPushButton>(IDC_EXPORT), &QPushButton::clicked, this, [this] { OnExportExcel(); });
  resize(1040, 460);
}

bool CConsignStatDlg::OnInitDialog() {
  // OpenOn sets the dates by program, which does not count as a change, so no fill runs before the
  // pickers are set up on the next lines.
  m_dates->OpenOn(SysDate());
  m_goods->SetCtrlPara(selectlib::IDTYPE_GOODS, "请选择要查询的商品范围", NetPara(), "CUR", selectlib::SEL_ANY);
  m_partner->SetCtrlPara(selectlib::IDTYPE_BSRELATION, "请选择要查询的业务关系范围", NetPara(), "CUR",
                         selectlib::SEL_ANY);
  return true;
}

void CConsignStatDlg::FillConsignStat() {
  m_list->DeleteAllItems();
  // The scope is reset before any early return, so an emptied list never keeps an older scope for
  // export.
  m_shown.reset();
  if (!m_partner->HasSelectedId() || !m_goods->HasSelectedId()) return;
  clientnet::QueryRead read;
  std::vector<clientnet::_CONSIGNSUMMARY_ITEM> items;
  // The request function comes from the kind's side, so this call is where the in and out twins
  // fetch differently; the year is the start date's.
  if (!read.Take(m_kind.side.request(NetPara(), m_dates->YearText(), m_partner->GetIdStyle(), m_partner->GetId(), 0,
                                     m_goods->GetIdStyle(), m_goods->GetId(), m_dates->StartText(), m_dates->EndText(),
                                     &items))) {
    // On failure the list is marked unread and the request's text is shown; m_shown stays empty,
    // so export refuses.
    clientui::MarkIfUnread(read, {m_list});
    clientui::SayIfUnread(this, read);
    return;
  }
  // ConsignLines uses the kind's side to choose which sums of each record fill the twin's columns.
  clientui::AppendReportLines(m_list, clientnet::ConsignLines(m_kind.side, items));
  // The heading's dates come from the date controls' displayed text at the time of this successful
  // read.
  m_shown = clientnet::StockSheetScope{.goods = m_goods->GetIdName(),
                                       .partner = m_partner->GetIdName(),
                                       .startDate = m_dates->start()->text().toStdString(),
                                       .endDate = m_dates->end()->text().toStdString()};
}

void CConsignStatDlg::OnExportExcel() {
  if (!m_shown) {
    ui::SayNothingToExport(this);
    return;
  }
  // The kind chooses the sheet layout; the table is the list exactly as it is shown now.
  ui::ExportSheet(this, clientnet::StockSheetContent(m_kind.sheet, windowTitle().toStdString(), *m_shown,
                                                     ui::SheetTableOf(*m_list)));
}

// m_kind is a reference, so each twin passes the function-local static from consign_stat_rows.cpp,
// which lives for the whole program.
CConsignInStatDlg::CConsignInStatDlg(QWidget* parent) : CConsignStatDlg(parent, ConsignInStat()) {}

CConsignOutStatDlg::CConsignOutStatDlg(QWidget* parent) : CConsignStatDlg(parent, ConsignOutStat()) {}

}  // namespace velk::finance
