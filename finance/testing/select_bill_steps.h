// Steps for tests that take lines through the bill-selection dialog (CSelectBillDlg), the
// way a user does: rows selected with Ctrl+click, a right-click on a row opening the list's
// menu (greyed by the row's business type), a command of that menu, or a double-click.
//
//   driver.OnNext<CSelectBillDlg>([](auto& d) {
//     TakeBillLines(d, {0, 1, 2, 3}, ID_SELECT_PAIRED_LINES);  // a transfer's out/in pairs
//   });
//   driver.OnNext<CSelectBillDlg>([](auto& d) { d.DoubleClickRow(IDC_BILL_LIST, 0); });  // whole bill
//
// A command that refuses (its message goes to the driver's recorder) leaves the dialog open;
// the step then ends it, e.g. with d.PressEscape().
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/testing/dialog_driver.h"

class QMenu;

namespace velk::finance::testing {

// Makes exactly these rows the list's selection (as Ctrl+clicks on each, in order).
void SelectBillRows(const ui::testing::Controls& d, const std::vector<int>& rows);
// Right-clicks the row (a row outside the selection becomes the selection; a selected row
// keeps it) and runs `act` on the open menu; the menu is closed afterwards. False (and a
// test failure) when no menu opened.
bool RightClickBillRow(const ui::testing::Controls& d, int row, const std::function<void(QMenu*)>& act);
// Whether the menu's commands are enabled, in menu order: 32801 whole bill, 32800 single
// line, 32863 paired lines.
std::vector<bool> BillMenuState(QMenu* menu);
// Right-clicks the row and chooses the command (ID_SELECT_...) in its menu; a greyed
// command fails the test and is not run.
void ChooseBillCommand(const ui::testing::Controls& d, int row, int command);
// Selects the rows and chooses the command on the last of them.
void TakeBillLines(const ui::testing::Controls& d, const std::vector<int>& rows, int command);

}  // namespace velk::finance::testing
