// See trade_report_box.h.
#include "finance/queries/trade_report_box.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QTabBar>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "clientnet/query_read.h"
#include "clientnet/report_sheet_heading.h"
#include "clientnet/trade_statistics_requests.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/unread_lists.h"
#include "finance/queries/date_pair.h"
#include "finance/queries/report_list.h"
#include "finance/queries/trade_report_rows.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/sheet_export.h"

namespace velk::finance {
namespace {

// The arguments of one report request. The year and the two dates are passed through as given, and
// `merged` picks the per-goods request over the per-line one.
struct TradeQuery {
  std::string year, from, to;
  int id = 0;          // the partner or member
  bool merged = true;  // one row per goods
};

using GoodsRequest = clientnet::_NET_RESULT (*)(clientnet::_NETSERVICE_PARA, std::string_view, std::string_view,
                                                std::string_view, int, std::vector<clientnet::_GOODSSALES_ITEM>*);

// One goods report: its per-goods request, its per-line request, its column set and the maker of
// one row from an item.
struct GoodsReport {
  GoodsRequest merged;
  GoodsRequest lines;
  ReportColumns (*columns)();
  ReportRow (*row)(const clientnet::_GOODSSALES_ITEM&);
};

// Only the three goods reports have an entry. kMemberCustomers gets nullptr, which sends
// FillTradeReport into its customer branch.
const GoodsReport* GoodsReportOf(TradeReport report) {
  static const GoodsReport partnerSales{clientnet::RequestBsRlSalesByGoods, clientnet::RequestBsRlSalesLines,
                                        GoodsSalesColumns, GoodsSalesRow};
  static const GoodsReport partnerPurchases{clientnet::RequestBsRlPurchasesByGoods, clientnet::RequestBsRlPurchaseLines,
                                            GoodsPurchaseColumns, GoodsPurchaseRow};
  static const GoodsReport memberSales{clientnet::RequestMemberSalesByGoods, clientnet::RequestMemberSalesLines,
                                       GoodsSalesColumns, GoodsSalesRow};
  switch (report) {
    case TradeReport::kPartnerSales: return &partnerSales;
    case TradeReport::kPartnerPurchases: return &partnerPurchases;
    case TradeReport::kMemberSales: return &memberSales;
    default: return nullptr;
  }
}

// The default covers both goods sales reports, so partner and member sales tabs share the caption
// "商品销售".
QString TabCaption(TradeReport report) {
  switch (report) {
    case TradeReport::kPartnerPurchases: return QStringLiteral("商品采购");
    case TradeReport::kMemberCustomers: return QStringLiteral("客户销售");
    default: return QStringLiteral("商品销售");
  }
}

// Each report's spreadsheet: as many columns as its list, the date range in F1.
sheet::SheetLayout SheetLayoutOf(TradeReport report) {
  // The column count of a list; the sheet gets exactly as many columns as its report's list.
  const auto width = [](const ReportColumns& columns) { return static_cast<int>(columns.size()); };
  switch (report) {
    case TradeReport::kPartnerSales: return {width(GoodsSalesColumns()), true, "BsRlSalesSheet.xlsx"};
    case TradeReport::kPartnerPurchases: return {width(GoodsPurchaseColumns()), true, "BsRlPurchaseSheet.xlsx"};
    case TradeReport::kMemberSales: return {width(GoodsSalesColumns()), true, "MembSalesSheet.xlsx"};
    case TradeReport::kMemberCustomers: return {width(CustomerSalesColumns()), true, "MembCustomerSheet.xlsx"};
  }
  // Reached only by a value outside the four enumerators, giving an empty layout.
  return {};
}

// Puts the report's columns; then, when `query` is given, asks for and appends its rows as
// part of the read.
void FillTradeReport(clientnet::QueryRead& read, clientui::CListCtrlEx* list, TradeReport report,
                     const TradeQuery* query) {
  // A goods report; when GoodsReportOf has none, the code below fills the customer report instead.
  if (const GoodsReport* goods = GoodsReportOf(report)) {
    ResetColumns(list, goods->columns());
    // The columns are always put first. With no query, or with an earlier step of the dialog's
    // read already failed, no request is sent and the list keeps only its headings.
    if (query == nullptr || !read.ok()) return;
    std::vector<clientnet::_GOODSSALES_ITEM> items;
    if (!read.Take((query->merged ? goods->merged : goods->lines)(NetPara(), query->year, query->from, query->to,
                                                                  query->id, &items)))
      return;
    // One row per item, in the order the request returned them.
    for (const clientnet::_GOODSSALES_ITEM& item : items) list->AppendItem(goods->row(item));
    return;
  }
  ResetColumns(list, CustomerSalesColumns());
  // The customer report has a single request, so `query->merged` is never looked at here.
  if (query == nullptr || !read.ok()) return;
  std::vector<clientnet::_CUSTOMERSALES_ITEM> customers;
  if (!read.Take(clientnet::RequestMemberCustomerSummary(NetPara(), query->year, query->from, query->to, query->id,
                                                         &customers)))
    return;
  for (const clientnet::_CUSTOMERSALES_ITEM& c : customers) list->AppendItem(CustomerSalesRow(c));
}

}  // namespace

// m_reports holds the reports in tab order: tab index 0 shows `first` and index 1 shows `second`.
TradeReportBox::TradeReportBox(TradeReport first, TradeReport second, std::function<void()> refill)
    : QGroupBox(QStringLiteral("业务统计信息")), m_reports{first, second} {
  auto* layout = new QVBoxLayout(this);
  auto* tabRow = new QHBoxLayout;
  m_tabs = ui::WithId(new QTabBar, IDC_REPORT_TABS);
  m_tabs->addTab(TabCaption(first));
  m_tabs->addTab(TabCaption(second));
  m_merge = ui::WithId(new QCheckBox(QStringLiteral("按商品合并项")), IDC_MERGE_GOODS);
  tabRow->addWidget(m_tabs);
  tabRow->addStretch(1);
  tabRow->addWidget(m_merge);
  layout->addLayout(tabRow);
  m_list = MakeReportList(IDC_REPORT_LIST, 23);
  layout->addWidget(m_list, 1);
  // Both connections drop the signal's arguments. The refill runs on every click of the check box,
  // unchecking included, and on every tab change.
  connect(m_merge, &QCheckBox::clicked, this, [refill] { refill(); });
  connect(m_tabs, &QTabBar::currentChanged, this, [refill] { refill(); });
}

// A newly opened dialog starts with one row per goods.
void TradeReportBox::Open() { m_merge->setChecked(true); }

// Any index other than 1, including -1 when the bar has no current tab, maps to the first report.
TradeReport TradeReportBox::CurrentReport() const { return m_reports[m_tabs->currentIndex() == 1 ? 1 : 0]; }

void TradeReportBox::Fill(clientnet::QueryRead& read, const DatePair& dates, int id, const std::string& scope) {
  const TradeReport report = CurrentReport();
  // Cleared before anything else, so every early return below leaves nothing to export.
  m_shown.reset();
  if (id == 0) {
    FillTradeReport(read, m_list, report, nullptr);
    return;
  }
  // The check box is read at fill time. Its state and the dates become part of the request and of
  // what is recorded for export.
  const TradeQuery query{dates.YearText(), dates.StartText(), dates.EndText(), id, m_merge->isChecked()};
  FillTradeReport(read, m_list, report, &query);
  // When the read failed, the list is marked unread and m_shown stays empty, so Export shows its
  // nothing-to-export message.
  if (clientui::MarkIfUnread(read, {m_list})) return;
  // Recorded so the export heading names the report and dates this fill used, even if the tabs or
  // dates change afterwards.
  m_shown = Shown{report, scope, query.from, query.to};
}

void TradeReportBox::Export(QWidget* parent, const std::string& caption) const {
  if (!m_shown) {
    ui::SayNothingToExport(parent);
    return;
  }
  // The heading comes from m_shown, while the table is the list exactly as it stands now.
  ui::ExportSheet(parent,
                  {.layout = SheetLayoutOf(m_shown->report),
                   .caption = caption,
                   .heading = {.a1 = "查询范围：" + m_shown->scope + "--" + TabCaption(m_shown->report).toStdString(),
                               .f1 = clientnet::DateRangeText(m_shown->startDate, m_shown->endDate)},
                   .table = ui::SheetTableOf(*m_list)});
}

}  // namespace velk::finance
