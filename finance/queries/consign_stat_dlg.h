// The consignment statistics, two twins of one shape (consign_stat_rows.h holds what
// differs): CConsignInStatDlg, "受托商品统计表" (main-frame command 32852), goods held on
// consignment for partners; CConsignOutStatDlg, "委托商品统计表" (32853), goods given out on
// consignment to partners. Per partner and goods over a date range: opening, taken in or
// given out, returned, closing.
//
// Controls: dates 1036 ("起始日期：") and 1038 ("截止日期：", date_pair.h; they open on the
// system date's month), goods picker 1011 ("商品范围："), partner picker 1132 ("往来单位："),
// list 1009, buttons 1023 "导出到Excel" and 2 "关闭查询".
// Requests: 32184 (in) or 32185 (out) on each choice in either picker and each date change
// the date rule counts, nothing while either picker is empty. A failed request shows its
// text and leaves the list empty and marked unread (clientnet/ui/unread_lists.h).
// Export (1023): the list as shown into a new spreadsheet of the twin's layout, A1 "查询范围："
// goods "\" partner, F1 "日期范围从：" start "至" end as the fill that read it asked for
// (platform/ui/sheet_export.h); a list no fill has read exports nothing (kNothingToExportText).
// No notices. Returns nothing.
#pragma once

#include <optional>

#include "clientnet/stock_report_sheets.h"
#include "platform/ui/dialog.h"

namespace velk::clientui {
class CListCtrlEx;
}
namespace velk::selectlib {
class CSelectIdCtrl;
}

namespace velk::finance {

class DatePair;
struct ConsignStatKind;

class CConsignStatDlg : public ui::CDialog {
  Q_OBJECT

 public:
  static constexpr int IDC_GOODS_PICKER = 1011;
  static constexpr int IDC_PARTNER_PICKER = 1132;
  static constexpr int IDC_CONSIGN_LIST = 1009;
  static constexpr int IDC_EXPORT = 1023;

 protected:
  CConsignStatDlg(QWidget* parent, const ConsignStatKind& kind);
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter: the dialog stays; it closes only on its close button

 private:
  void FillConsignStat();
  void OnExportExcel();

  const ConsignStatKind& m_kind;
  DatePair* m_dates;
  selectlib::CSelectIdCtrl* m_goods;
  selectlib::CSelectIdCtrl* m_partner;
  clientui::CListCtrlEx* m_list;
  std::optional<clientnet::StockSheetScope> m_shown;  // what the list was read for; none: no read
};

class CConsignInStatDlg : public CConsignStatDlg {
  Q_OBJECT

 public:
  explicit CConsignInStatDlg(QWidget* parent);
};

class CConsignOutStatDlg : public CConsignStatDlg {
  Q_OBJECT

 public:
  explicit CConsignOutStatDlg(QWidget* parent);
};

}  // namespace velk::finance
