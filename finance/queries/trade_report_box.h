// The "业务统计信息" box of the partner and member finance queries: tabs 1143 with the query's
// two reports, check box 1085 "按商品合并项" and report list 1142. The list shows the current
// tab's columns, then its rows (trade_report_rows.h) from the request the report and the
// check box choose:
//   partner goods sales      "商品销售", 50543 per goods, 50544 per voucher line
//   partner goods purchases  "商品采购", 50545 per goods, 50546 per voucher line
//   member goods sales       "商品销售", 50547 per goods, 50548 per voucher line
//   member customer sales    "客户销售", 50549 (the check box does not apply)
// The report is part of the dialog's read (clientnet/query_read.h): when that fails, here or
// before, the list is left without rows and marked unread. A tab chosen or the check box
// clicked runs the dialog's refill.
//
// Export ("导出到Excel" of both queries): the list as shown, into a new spreadsheet of its
// report's own layout (platform/ui/sheet_export.h): A1 "查询范围：" the partner or member "--"
// the tab's caption, F1 "日期范围从：" start "至" end, as the fill that read it asked for; the
// quantities and money as numbers. A list no fill has read (no partner or member chosen, or
// its read failed) exports nothing (kNothingToExportText).
#pragma once

#include <QGroupBox>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QTabBar;

namespace velk::clientnet {
class QueryRead;
}
namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::finance {

class DatePair;

inline constexpr int IDC_REPORT_TABS = 1143;
inline constexpr int IDC_REPORT_LIST = 1142;
inline constexpr int IDC_MERGE_GOODS = 1085;

enum class TradeReport { kPartnerSales, kPartnerPurchases, kMemberSales, kMemberCustomers };

class TradeReportBox : public QGroupBox {
  Q_OBJECT

 public:
  // The query's two reports in tab order; `refill` runs on a tab chosen or a click on the
  // check box.
  TradeReportBox(TradeReport first, TradeReport second, std::function<void()> refill);

  // As the dialog opens: the check box set.
  void Open();
  // The current tab's report of the partner or member `id` (shown as `scope`) over the
  // dates; only its columns while id is 0 (none chosen).
  void Fill(clientnet::QueryRead& read, const DatePair& dates, int id, const std::string& scope);
  // `caption` names the sheet.
  void Export(QWidget* parent, const std::string& caption) const;

 private:
  TradeReport CurrentReport() const;

  // What the list was read for.
  struct Shown {
    TradeReport report;
    std::string scope;
    std::string startDate, endDate;
  };

  TradeReport m_reports[2];
  QTabBar* m_tabs;
  QCheckBox* m_merge;
  clientui::CListCtrlEx* m_list;
  std::optional<Shown> m_shown;  // none while the list shows no read
};

}  // namespace velk::finance
