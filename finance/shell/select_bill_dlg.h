// CSelectBillDlg, "选择单据": the lines of the verified stock bills of one business type that
// still wait for their voucher, from which a goods voucher dialog takes the lines it books.
//
//   std::vector<clientnet::_SAS_STOCKBILLREC> chosen;
//   CSelectBillDlg dlg(this, 9, &chosen);
//   if (dlg.DoModal() == ui::IDOK) { ... chosen holds the lines, in the order below ... }
//
// Controls: list 1117 (several rows selectable with Ctrl/Shift), button 2 "取消". The list's
// right-click menu offers 32801 "选择整单", 32800 "选择单行" and 32863 "选择多行(CTRL+左键)",
// greyed by the business type of the row clicked (type 3: whole bills only; type 9: paired
// lines only; others: no paired lines); a double-click takes the whole bill of the row
// whatever its type. The rules of each command are in bill_selection.h. A command chosen
// in the menu acts on the rows picked when it opened (the row clicked; the selection for
// paired lines), found again by their ids when a notice reloaded the list meanwhile, and
// does nothing when they are gone.
//
// Request: 32181 with "CUR" and the business type, at start and on every notice (a bill
// verified meanwhile appears; the selection is dropped). A failed request shows its text
// (clientnet/ui/unread_lists.h): at start the dialog then does not open (DoModal returns
// IDCANCEL, *pOut untouched); on a notice it leaves the list empty and marked unread.
//
// Returns IDOK with *pOut emptied and holding exactly the chosen lines (whole copies, as the
// server sent them): single line one; whole bill its lines in list order; paired lines
// out, in, out, in, ... IDCANCEL ("取消", Esc): *pOut untouched. Enter does nothing (IDOK
// promises chosen lines). A refused choice shows its message and keeps the dialog open.
#pragma once

#include <cstdint>
#include <vector>

#include "clientnet/stock_requests.h"
#include "platform/ui/dialog.h"

class QMenu;
class QPoint;

namespace velk::clientnet {
class QueryRead;
}
namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::finance {

inline constexpr int IDD_SELECT_BILL = 160;
inline constexpr int IDC_BILL_LIST = 1117;
inline constexpr int IDR_BILL_MENU = 161;

class CSelectBillDlg : public ui::CDialog {
  Q_OBJECT

 public:
  CSelectBillDlg(QWidget* pParent, std::uint8_t businessType, std::vector<clientnet::_SAS_STOCKBILLREC>* pOut);

  // The right-click menu (objectName "161"; its actions carry the command ids as objectName).
  QMenu* BillMenu() const { return m_menu; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter: nothing is chosen
  void OnRefreshNotice(const ui::NoticeSet& notices) override;

 private:
  void LoadPendingBills(clientnet::QueryRead& read);
  void OnRClickBillList(const QPoint& pos);
  void OnDblClkBillList();
  // The command on the rows picked: the selection mark, and the selected rows (paired lines).
  void OnCommand(int command, int mark, const std::vector<int>& selected);
  int SelectionMark() const;
  std::vector<int> SelectedRows() const;

  std::uint8_t m_businessType;
  std::vector<clientnet::_SAS_STOCKBILLREC> m_lines;  // row i of the list is line i
  std::vector<clientnet::_SAS_STOCKBILLREC>* m_pOut;
  clientui::CListCtrlEx* m_billList;
  QMenu* m_menu;
};

}  // namespace velk::finance
