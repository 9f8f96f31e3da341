// CStockReportDlg: the shape the two stock reports share (CInvtStatDlg, invt_stat_dlg.h, and
// CInvtSheetDlg, invt_sheet_dlg.h): a date range, a goods scope and a storage area, and a
// list of goods records with shaded rows and a totals row (stock_report_rows.h,
// clientnet/stock_report_lines.h).
//
// Controls: dates 1036 ("起始日期：") and 1038 ("截止日期：", date_pair.h; they open on the
// system date's month), goods picker 1089 ("商品范围："), storage area 1034 ("查询库区：":
// "所有库区", then the sub-accounts of 1405 from 50142, none selected at first), list 1142,
// buttons 1023 "导出到Excel" and 2 "关闭查询".
// Requests: 50142 when the dialog opens; the report's request on each choice in the picker
// or the combo and each date change the date rule counts, nothing until a goods scope and a
// storage area are chosen. A failed request shows its text (clientnet/ui/unread_lists.h): the
// storage areas' when the dialog opens, which then does not open; the report's, which leaves
// the list empty and marked unread.
// Export (1023, each report's own): only of a list a fill has read, under the scope and dates
// that fill asked for; otherwise ui::kNothingToExportText.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "clientnet/net_result.h"
#include "clientnet/stock_report_lines.h"
#include "clientnet/stock_report_sheets.h"
#include "finance/queries/stock_report_rows.h"
#include "platform/ui/dialog.h"

class QComboBox;
class QHBoxLayout;
class QVBoxLayout;

namespace velk::clientui {
class CListCtrlEx;
}
namespace velk::selectlib {
class CSelectIdCtrl;
}

namespace velk::finance {

class DatePair;

class CStockReportDlg : public ui::CDialog {
  Q_OBJECT

 public:
  static constexpr int IDC_GOODS_PICKER = 1089;
  static constexpr int IDC_STORAGE_AREA = 1034;
  static constexpr int IDC_STOCK_LIST = 1142;
  static constexpr int IDC_EXPORT = 1023;

 protected:
  // What a report asks for: the selection of the controls.
  struct StockQuery {
    std::string year;     // the start's year
    int storageArea = 0;  // 0: all areas
    int goodsStyle = 0;
    int goodsId = 0;
    std::string startDate, endDate;
  };

  CStockReportDlg(QWidget* parent, const QString& caption, StockView view);
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter: the dialog stays; it closes only on its close button

  // The report's request: the lines to show, the totals line last.
  virtual clientnet::_NET_RESULT Fetch(const StockQuery& query, std::vector<clientnet::ReportLine>* lines) = 0;

  void FillReport();

  // For the reports' own controls: the row the buttons are in, and what the user chose.
  QHBoxLayout* buttonRow() const { return m_buttons; }
  DatePair* dates() const { return m_dates; }
  selectlib::CSelectIdCtrl* goodsPicker() const { return m_goods; }
  QComboBox* storageArea() const { return m_area; }
  clientui::CListCtrlEx* list() const { return m_list; }
  // What the list shows was read for this scope (its area, goods and dates as the controls
  // showed them then); nothing while it shows no read.
  const std::optional<clientnet::StockSheetScope>& shown() const { return m_shown; }

 private:
  void FillStorageAreas();

  QHBoxLayout* m_buttons;
  DatePair* m_dates;
  selectlib::CSelectIdCtrl* m_goods;
  QComboBox* m_area;
  clientui::CListCtrlEx* m_list;
  std::optional<clientnet::StockSheetScope> m_shown;
};

}  // namespace velk::finance
