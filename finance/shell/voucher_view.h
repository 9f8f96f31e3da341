// The widgets that show a voucher, shared by the make-voucher dialog and the voucher query
// dialog so that a voucher looks the same in both: the one-item lists (maker, partner,
// member, business date, summary), the sub-number tabs and the line list with its totals.
// The texts come from voucher_display.h.
#pragma once

#include <QIcon>
#include <QString>

#include "clientnet/ui/list_ctrl_ex.h"
#include "finance/shell/voucher_display.h"

class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QTabBar;

namespace velk::finance {

// The ids of the voucher's controls, the same in both dialogs.
inline constexpr int IDC_VOUCHER_MAKER = 1086;
inline constexpr int IDC_VOUCHER_PARTNER = 1003;
inline constexpr int IDC_VOUCHER_MEMBER = 1001;
inline constexpr int IDC_VOUCHER_DATE = 1007;
inline constexpr int IDC_VOUCHER_TABS = 1005;
inline constexpr int IDC_VOUCHER_LINES = 1039;
inline constexpr int IDC_DEBIT_TOTAL = 1047;
inline constexpr int IDC_CREDIT_TOTAL = 1051;

// A list that shows one item on one row (no heading), the row rowHeight high.
clientui::CListCtrlEx* MakeOneItemList(int id, int rowHeight);
// Empties the list; with a text, puts it as the one item with its data and icon.
void SetOneItem(clientui::CListCtrlEx* list, const QString& text, qint64 data = 0, const QIcon& icon = {});
inline void ClearOneItem(clientui::CListCtrlEx* list) { list->DeleteAllItems(); }
// The partner and the member of the voucher's first line in their one-item lists, with their
// icons; a list stays empty where the line names none.
void ShowPartnerAndMember(const clientnet::_VOUCHERLINE& first, clientui::CListCtrlEx* partner,
                          clientui::CListCtrlEx* member);

// The voucher's head: maker, partner and member on the first row; the summary (an edit in the
// make-voucher dialog, a one-item list in the query) and the business date on the second.
QGridLayout* MakeVoucherHead(const QString& makerLabel, clientui::CListCtrlEx* maker, clientui::CListCtrlEx* partner,
                             clientui::CListCtrlEx* member, QWidget* summary, clientui::CListCtrlEx* date);
// "借方合计：" and "贷方合计：" with their read-only edits (1047, 1051), made here.
QHBoxLayout* MakeTotalsRow(QLineEdit** debitTotal, QLineEdit** creditTotal);

// The line list: its eight columns, grid lines, full-row selection, rows 23 high.
clientui::CListCtrlEx* MakeVoucherLineList(int id);
// The sub-number tabs (1005).
QTabBar* MakeVoucherTabs();
// Tabs for the sub-numbers 1 up to the last line's, the first selected (none when empty).
void FillVoucherTabs(QTabBar* tabs, const VoucherLines& lines);
// Puts the single tab "凭证分号-1" (an empty voucher).
void ResetVoucherTabs(QTabBar* tabs);

// The display routine: the lines of the selected tab's sub-number in the list, rows in
// alternating colours, and that sub-number's totals in the two edits.
void ShowVoucherLines(const VoucherLines& lines, const QTabBar* tabs, clientui::CListCtrlEx* list,
                      QLineEdit* debitTotal, QLineEdit* creditTotal);

}  // namespace velk::finance
