// CQueryVoucherDlg, "凭证查询及冲正": pages through the posted vouchers of any financial year,
// one at a time, chosen by year, month and number, shows each as the make-voucher dialog
// shows a voucher (voucher_view.h), and turns the shown one into its reversing voucher.
//
// Controls: 1063 year ("当前年度" for the current one), 1068 month, 1072 voucher number,
// 1042 "<< 前一张" and 1049 "后一张 >>" (within the month), 1074 "制作冲正", 2 "返回"; shown
// voucher: 1086 maker, 1003 partner, 1001 member, 1094 summary, 1007 business date, 1005
// tabs, 1039 lines, 1047/1051 totals of the selected sub-number.
// Requests 90241 (years), 90242 (months of a year), 50541 (last number of a month), 50542
// (the voucher's lines), the last two with the year's data-set code: its four digits, or
// "CUR" for the current year. A failed request says so (the transaction routine's text or
// the server's) and clears the voucher shown; the requests of one choice (the opening, a
// year, a month) stop at the first that found the server silent: one time-out, one box.
// An opening that failed does not open: after its box DoModal returns IDCANCEL at once.
// No notices.
//
// Opened with a voucher id ("%4d%02d%06d"; "" for the latest voucher of the first year) it
// opens on that voucher; a year not listed falls back to the first year, a month or number
// not listed to the last one. A number without a voucher clears the shown voucher.
// Returns IDOK only through "制作冲正" on a shown voucher: the caller's vector then holds
// exactly the reversing lines (voucher_reversal.h). Otherwise IDCANCEL, the vector untouched.
// Shown() tells its opener whether the opening showed the books as the server holds them
// (every request answered): a look for a voucher whose posting is in doubt counts only then.
// Enter does nothing: the dialog has no default button, and in a combo or a list it would
// otherwise end the dialog with IDOK although nothing was reversed.
#pragma once

#include <string>

#include "finance/shell/voucher_display.h"
#include "platform/ui/dialog.h"

class QComboBox;
class QLineEdit;
class QTabBar;

namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::finance {

inline constexpr int IDC_QUERY_YEAR = 1063;
inline constexpr int IDC_QUERY_MONTH = 1068;
inline constexpr int IDC_QUERY_NUMBER = 1072;
inline constexpr int IDC_QUERY_PREVIOUS = 1042;
inline constexpr int IDC_QUERY_NEXT = 1049;
inline constexpr int IDC_MAKE_REVERSAL = 1074;
inline constexpr int IDC_QUERY_SUMMARY = 1094;

inline constexpr const char* kCurrentYearText = "当前年度";
inline constexpr const char* kCurrentYearCode = "CUR";

class CQueryVoucherDlg : public ui::CDialog {
  Q_OBJECT

 public:
  CQueryVoucherDlg(QWidget* parent, std::string voucherId, VoucherLines* out);

  const VoucherLines& Lines() const { return m_lines; }
  // After DoModal: whether every request of the opening was answered.
  bool Shown() const { return m_shown; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}

 private:
  // The selected year's data-set code: "CUR" or its four digits ("" with no year).
  std::string YearCode() const;
  int SelectedYear() const;
  // The opening's requests in turn; false at the first failure (said).
  bool OpenOnVoucher();
  // Each false when its request failed (said).
  bool FillMonths();
  bool FillNumbers();
  // Selects the item whose data is `value`, else the last item.
  static void SelectDataOrLast(QComboBox* combo, int value);
  bool LoadVoucherLines();
  void ClearShownVoucher();
  void ShowVoucherLines();
  void OnSelchangeYear();
  void OnSelchangeMonth();
  void OnPrevious();
  void OnNext();
  void OnMakeReversal();

  std::string m_voucherId;
  VoucherLines m_lines;
  VoucherLines* m_out;
  bool m_shown = false;
  QComboBox* m_year;
  QComboBox* m_month;
  QComboBox* m_number;
  QTabBar* m_tabs;
  clientui::CListCtrlEx* m_partner;
  clientui::CListCtrlEx* m_summary;
  clientui::CListCtrlEx* m_maker;
  clientui::CListCtrlEx* m_member;
  clientui::CListCtrlEx* m_date;
  clientui::CListCtrlEx* m_list;
  QLineEdit* m_debit;
  QLineEdit* m_credit;
};

}  // namespace velk::finance
