// CReportSheetPage: one of the three report pages at the end of the warehouse client's sheet
// (report_page_kinds.h; report_sheet_pages.h names them): the stock sheet "库存盘点" and the
// consignment statistics "受托统计" and "委托统计" of the current storage area over a date
// range, with their export to a spreadsheet file.
//
// Controls: 1401 "起始日期：", 1402 "截止日期：" (date controls; the end starts at the system
// date, the start at the first of its month; report_dates.h keeps them in one year and in
// order), 1403 "查询商品范围：" (goods picker, a directory or the whole tree allowed), 1404
// "业务关系范围：" (relation picker; consignment pages), 1405 "不显示全零行" (stock sheet,
// ticked at start), 1406 "导出到Excel", 1407 the report list.
// Requests: 32183, 32184 or 32185, with the start date's year as data-set code, when the page
// becomes active, a date or filter changes, the box is clicked, and on any notice while the
// page is active. Nothing is sent while a filter holds no choice (the list stays empty). A
// failed query shows its text captioned "提示" and leaves the list empty and marked unread
// (clientnet/ui/unread_lists.h).
// Lines: clientnet/stock_report_lines.h. Export: clientnet/stock_report_sheets.h through
// ui::ExportSheet, with the area, filters and dates of the query that read the list; a list
// no query has read (no filter chosen, or its query failed) exports nothing
// (ui::kNothingToExportText).
// Writes its tab index under "ActivePage" whenever it becomes active.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "clientnet/stock_report_lines.h"
#include "clientnet/stock_report_sheets.h"
#include "platform/ui/property_page.h"
#include "warehouse/pages/report_page_kinds.h"

class QCheckBox;
class QPushButton;

namespace velk::clientnet {
class QueryRead;
}
namespace velk::clientui {
class CDateCtrlEx;
class CListCtrlEx;
}  // namespace velk::clientui

namespace velk::selectlib {
class CSelectIdCtrl;
}

namespace velk::warehouse {

inline constexpr int IDC_REPORT_START_DATE = 1401;
inline constexpr int IDC_REPORT_END_DATE = 1402;
inline constexpr int IDC_REPORT_GOODS = 1403;
inline constexpr int IDC_REPORT_RELATION = 1404;
inline constexpr int IDC_REPORT_HIDE_ZERO = 1405;
inline constexpr int IDC_REPORT_EXPORT = 1406;
inline constexpr int IDC_REPORT_LIST = 1407;

class CReportSheetPage : public ui::CPropertyPage {
  Q_OBJECT

 public:
  explicit CReportSheetPage(const ReportPageKind& kind);
  ~CReportSheetPage() override;

  const ReportPageKind& kind() const { return m_kind; }

  void QuerySheet();
  void ExportToExcel();

 protected:
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;
  void OnRefreshNotice(const ui::NoticeSet& notices) override;

 private:
  void OnStartDateChange();
  void OnEndDateChange();
  // The records of the kind's request as lines, the request part of the read.
  std::vector<clientnet::ReportLine> Query(clientnet::QueryRead& read, const std::string& start,
                                           const std::string& end);

  const ReportPageKind& m_kind;
  bool m_active = false;

  clientui::CDateCtrlEx* m_start = nullptr;
  clientui::CDateCtrlEx* m_end = nullptr;
  std::string m_day;  // the system day the end date was set to
  selectlib::CSelectIdCtrl* m_goods = nullptr;
  selectlib::CSelectIdCtrl* m_relation = nullptr;
  QCheckBox* m_hideZero = nullptr;
  QPushButton* m_export = nullptr;
  clientui::CListCtrlEx* m_list = nullptr;
  std::optional<clientnet::StockSheetScope> m_shown;  // what the list was read for; none: no read
};

}  // namespace velk::warehouse
