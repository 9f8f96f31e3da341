// A report page of the warehouse client; see report_sheet_page.h. What needs no widget (the
// lines and the export's content, shared with the finance client, and the date rule) is in
// clientnet/stock_report_lines.h, clientnet/stock_report_sheets.h and report_dates.h.
#include "warehouse/pages/report_sheet_page.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "clientnet/query_read.h"
#include "clientnet/stock_report_lines.h"
#include "clientnet/stock_report_sheets.h"
#include "clientnet/stock_requests.h"
#include "clientnet/ui/date_ctrl_ex.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/report_line_list.h"
#include "clientnet/ui/system_day_dates.h"
#include "clientnet/ui/unread_lists.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/sheet_export.h"
#include "selectlib/lindqor.h"
#include "warehouse/pages/dravel_context.h"
#include "warehouse/pages/dravel_settings.h"
#include "warehouse/pages/report_dates.h"

namespace velk::warehouse {

using clientui::CDateCtrlEx;
using clientui::CListCtrlEx;
using selectlib::CSelectIdCtrl;

namespace {

// The height in pixels that OnInitDialog gives every list row.
constexpr int kRowHeight = 23;

using ui::Q;

// Query takes the data-set year from the first four characters of this text, so the formatted date
// must begin with the year.
std::string DateText(const CDateCtrlEx* date) { return clock::FormatDate(date->GetDateTime()); }

CSelectIdCtrl* MakePicker(int id) {
  auto* picker = ui::WithId(new CSelectIdCtrl, id);
  picker->setMinimumWidth(180);
  return picker;
}

}  // namespace

// m_kind is held by reference, so the kind must outlive the page; the three kinds are
// namespace-scope constants.
CReportSheetPage::CReportSheetPage(const ReportPageKind& kind) : ui::CPropertyPage(Q(kind.caption)), m_kind(kind) {}

CReportSheetPage::~CReportSheetPage() = default;

// m_relation is built only for kinds with a consign side and m_hideZero only for the stock sheet;
// otherwise they stay nullptr, and every later use tests the pointer or relies on the kind.
bool CReportSheetPage::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(Q("起始日期：")));
  m_start = ui::WithId(new CDateCtrlEx, IDC_REPORT_START_DATE);
  top->addWidget(m_start);
  top->addWidget(new QLabel(Q("截止日期：")));
  m_end = ui::WithId(new CDateCtrlEx, IDC_REPORT_END_DATE);
  top->addWidget(m_end);
  top->addWidget(new QLabel(Q("查询商品范围：")));
  m_goods = MakePicker(IDC_REPORT_GOODS);
  top->addWidget(m_goods);
  if (m_kind.HasRelationFilter()) {
    top->addWidget(new QLabel(Q("业务关系范围：")));
    m_relation = MakePicker(IDC_REPORT_RELATION);
    top->addWidget(m_relation);
  }
  if (m_kind.HasZeroRowOption()) {
    m_hideZero = ui::WithId(new QCheckBox(Q("不显示全零行")), IDC_REPORT_HIDE_ZERO);
    top->addWidget(m_hideZero);
  }
  top->addStretch();
  m_export = ui::MakeButton(IDC_REPORT_EXPORT, Q("导出到Excel"));
  top->addWidget(m_export);
  layout->addLayout(top);
  m_list = ui::WithId(new CListCtrlEx, IDC_REPORT_LIST);
  layout->addWidget(m_list, 1);

  // m_day keeps the system day the end date was set to, so QuerySheet can tell when the day has
  // moved on; an end of 2024-03-04 gives a start of 2024-03-01.
  m_day = SysDate();
  m_end->SetDateByString(m_day.c_str());
  m_start->SetDateTime(m_end->GetFirstDateInCurMonth());
  m_goods->SetCtrlPara(selectlib::IDTYPE_GOODS, "请选择要查询的商品范围", NetPara(), "CUR", selectlib::SEL_ANY);
  if (m_relation)
    m_relation->SetCtrlPara(selectlib::IDTYPE_BSRELATION, "请选择要查询的业务关系范围", NetPara(), "CUR",
                            selectlib::SEL_ANY);
  if (m_hideZero) m_hideZero->setChecked(true);
  m_list->setShowGrid(true);
  m_list->SetRowHeight(kRowHeight);
  m_list->InsertColumns(m_kind.columns);

  // The handlers are connected only after the defaults are set, so setting those defaults cannot
  // start a query.
  connect(m_start, &CDateCtrlEx::DateTimeChange, this, [this] { OnStartDateChange(); });
  connect(m_end, &CDateCtrlEx::DateTimeChange, this, [this] { OnEndDateChange(); });
  connect(m_goods, &CSelectIdCtrl::ItemInserted, this, [this] { QuerySheet(); });
  if (m_relation) connect(m_relation, &CSelectIdCtrl::ItemInserted, this, [this] { QuerySheet(); });
  if (m_hideZero) connect(m_hideZero, &QCheckBox::clicked, this, [this] { QuerySheet(); });
  connect(m_export, &QPushButton::clicked, this, [this] { ExportToExcel(); });
  return true;
}

// The tab index is written before the query runs; m_active is set afterwards, and from then on
// notices refill the list.
bool CReportSheetPage::OnSetActive() {
  WriteActivePage(clientui::Program(), m_kind.tab);
  QuerySheet();
  m_active = true;
  return ui::CPropertyPage::OnSetActive();
}

// Clearing m_active makes notices skip this page while it is hidden; its list keeps what it
// showed.
bool CReportSheetPage::OnKillActive() {
  m_active = false;
  return ui::CPropertyPage::OnKillActive();
}

// The notice set's contents are ignored: any notice refills the page, but only while it is shown.
void CReportSheetPage::OnRefreshNotice(const ui::NoticeSet& /*notices*/) {
  if (m_active) QuerySheet();
}

// AfterStartChanged may move the end to keep the span valid; the end is written back only when it
// differs, and then one query runs.
void CReportSheetPage::OnStartDateChange() {
  if (!m_start->IsDateChanged()) return;
  const DateSpan span = AfterStartChanged({m_start->GetDateTime(), m_end->GetDateTime()});
  if (clock::CompareDateTime(span.end, m_end->GetDateTime()) != 0) m_end->SetDateTime(span.end);
  QuerySheet();
}

void CReportSheetPage::OnEndDateChange() {
  if (!m_end->IsDateChanged()) return;
  const DateSpan span = AfterEndChanged({m_start->GetDateTime(), m_end->GetDateTime()});
  if (clock::CompareDateTime(span.start, m_start->GetDateTime()) != 0) m_start->SetDateTime(span.start);
  QuerySheet();
}

void CReportSheetPage::QuerySheet() {
  // Stock moved on a new day shows only in a span that reaches it.
  if (clientui::FollowSystemDay(m_day, SysDate(), {m_end}))
    m_start->SetDateTime(AfterEndChanged({m_start->GetDateTime(), m_end->GetDateTime()}).start);
  // Clearing the list and m_shown first means each early return below leaves an empty list that
  // ExportToExcel refuses.
  m_list->DeleteAllItems();
  m_shown.reset();
  // With no relation picker, as on the stock sheet, only the goods choice is needed.
  if (m_relation && !m_relation->HasSelectedId()) return;
  if (!m_goods->HasSelectedId()) return;
  clientnet::QueryRead read;
  const std::vector<clientnet::ReportLine> lines = Query(read, DateText(m_start), DateText(m_end));
  // On a failed read the list is marked unread and the server's text is shown, and m_shown stays
  // empty.
  if (clientui::MarkIfUnread(read, {m_list})) {
    clientui::SayIfUnread(this, read);
    return;
  }
  clientui::AppendReportLines(m_list, lines);
  // The scope is recorded only after the lines are in the list. The dates are the controls'
  // displayed text, and partner is empty on the stock sheet.
  m_shown = clientnet::StockSheetScope{.area = Dravel().storageAreaName,
                                       .goods = m_goods->GetIdName(),
                                       .partner = m_relation ? m_relation->GetIdName() : std::string(),
                                       .startDate = m_start->text().toStdString(),
                                       .endDate = m_end->text().toStdString()};
}

// The consign branch can use m_relation and the stock branch m_hideZero because OnInitDialog
// creates them for exactly those kinds.
std::vector<clientnet::ReportLine> CReportSheetPage::Query(clientnet::QueryRead& read, const std::string& start,
                                                           const std::string& end) {
  // A start text beginning 2024 reads data set 2024; only the start's year is sent.
  const std::string year = start.substr(0, 4);  // a closed year's dates are read from its archive
  const clientnet::_NETSERVICE_PARA& para = NetPara();
  const int area = Dravel().storageAreaId;
  clientnet::_NET_RESULT r;
  std::vector<clientnet::ReportLine> lines;
  if (const clientnet::ConsignSide* side = m_kind.consign) {
    std::vector<clientnet::_CONSIGNSUMMARY_ITEM> items;
    r = side->request(para, year, m_relation->GetIdStyle(), m_relation->GetId(), area, m_goods->GetIdStyle(),
                      m_goods->GetId(), start, end, &items);
    lines = clientnet::ConsignLines(*side, items);
  } else {
    std::vector<clientnet::_STOCKSUMMARY_ITEM> items;
    r = clientnet::RequestStockSummary(para, year, area, m_goods->GetIdStyle(), m_goods->GetId(), start, end, &items);
    lines = clientnet::StockTakingLines(items, m_hideZero->isChecked());
  }
  // Lines are built even when the request failed; QuerySheet drops them once the read is found
  // unread.
  read.Take(r);
  return lines;
}

// The export pairs the scope of the query that filled the list with the list's current cells.
void CReportSheetPage::ExportToExcel() {
  if (!m_shown) {
    ui::SayNothingToExport(this);
    return;
  }
  ui::ExportSheet(this,
                  clientnet::StockSheetContent(m_kind.sheet, m_kind.caption, *m_shown, ui::SheetTableOf(*m_list)));
}

}  // namespace velk::warehouse
