// CInvtBillPage: the bill client's verified-bill page ("已核单据"), the shared page
// (billcommon/verified_bill_page.h) on the program context and Tessaro(): every storage area,
// "ActivePage" 9 in [Tessaro], the maker icons 141, 142 and 149, a change of the maker scope
// only shows or hides the maker controls. On top of it, red-ink bills.
//
// The context menu "制作红票": a right click selects the row under the pointer; "整单红票"
// (32776) reverses that row's bill as far as it is shown on the page, "单行红票" (32775,
// greyed for split/merge and allocation rows) the row alone. The reversal rows
// (billcommon/verified_bill_rows.h) go to the server with 31131, which brings a closed year's
// records over, then into the read-only editor of the bill's type, whose save makes the
// pending red-ink bill (the editors send 31101). A notice that comes while the menu is open
// queries the page again: the command then acts on the row clicked wherever the new list has
// it, and does nothing when it is no longer listed.
#pragma once

#include "billcommon/verified_bill_page.h"

class QPoint;

namespace velk::bills {

inline constexpr int ID_RED_INK_WHOLE_BILL = 32776;  // "整单红票"
inline constexpr int ID_RED_INK_SINGLE_ROW = 32775;  // "单行红票"
inline constexpr const char* kRedInkMenuText = "制作红票";

class CInvtBillPage : public billcommon::CVerifiedBillPage {
  Q_OBJECT

 public:
  explicit CInvtBillPage(QWidget* parent = nullptr);

 protected:
  bool OnInitDialog() override;

 private:
  void OnContextMenu(const QPoint& at);
  void MakeRedInk(int row, bool wholeBill);
};

}  // namespace velk::bills
