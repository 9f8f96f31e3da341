// The "业务统计信息" box of the partner and member finance queries: tabs 1143 with the query's
// two reports, check box 1085 "按商品合并项" and report list 1142. The list shows the current
// tab's columns, then its rows (trade_report_rows.h) from the request the report and the
// check box choose:
//   partner goods sales      "商品销售", 50543 per goods, 50544 per voucher line
//   partner goods purchases  "商品采购", 50545 per goods, 50546 per voucher line
//   member goods sales       "商品销售", 50547 per goods, 50548 per voucher line
//   member customer sales    "客户销售", 50549 (the check box does not apply)
// A failed request leaves the rows empty without a message. A tab chosen or the check box
// clicked runs the dialog's refill.
//
// Export ("导出到Excel" of both queries): the current tab's list as shown, into a new
// spreadsheet of that report's own layout (platform/ui/sheet_export.h): A1 "查询范围：" the
// partner or member "--" the tab's caption, F1 "日期范围从：" start "至" end; the quantities and
// money as numbers.
#pragma once

#include <QGroupBox>

#include <functional>
#include <string>

class QCheckBox;
class QTabBar;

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
  // The current tab's report of the partner or member `id` over the dates; only its columns
  // while id is 0 (none chosen).
  void Fill(const DatePair& dates, int id);
  // `caption` names the sheet, `scope` is the chosen partner's or member's shown name.
  void Export(QWidget* parent, const std::string& caption, const std::string& scope, const DatePair& dates) const;

 private:
  TradeReport CurrentReport() const;

  TradeReport m_reports[2];
  QTabBar* m_tabs;
  QCheckBox* m_merge;
  clientui::CListCtrlEx* m_list;
};

}  // namespace velk::finance
