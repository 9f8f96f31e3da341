// See select_bill_steps.h.
#include "finance/testing/select_bill_steps.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

#include "clientnet/ui/list_ctrl_ex.h"
#include "finance/shell/bill_selection.h"
#include "finance/shell/select_bill_dlg.h"

namespace velk::finance::testing {
namespace {

// Finds the menu's action whose object name is the command id in decimal; null when the menu has
// none.
QAction* CommandOf(QMenu* menu, int command) { return menu->findChild<QAction*>(QString::number(command)); }

}  // namespace

void SelectBillRows(const ui::testing::Controls& d, const std::vector<int>& rows) {
  auto* list = d.Get<clientui::CListCtrlEx>(IDC_BILL_LIST);
  // A dialog without the bill list is left untouched.
  if (list == nullptr) return;
  // Cleared first so only the given rows end selected. Each row is then added whole and becomes
  // current in turn, so the last row listed ends as the current row.
  list->clearSelection();
  for (int row : rows)
    list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

bool RightClickBillRow(const ui::testing::Controls& d, int row, const std::function<void(QMenu*)>& act) {
  auto* list = d.Get<clientui::CListCtrlEx>(IDC_BILL_LIST);
  if (list == nullptr) return false;
  // Only a row outside the selection replaces it, so right-clicking one row of a multi-row
  // selection keeps all of them.
  if (!list->selectionModel()->isRowSelected(row, QModelIndex())) d.SelectRow(IDC_BILL_LIST, row);
  // NoUpdate moves the current index to the row without touching the selection.
  list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::NoUpdate);
  const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
  bool ran = false;
  // The timer is queued before the event is sent because sendEvent runs the list's handler
  // synchronously. The timer fires the first time events are processed afterwards and looks for
  // the active popup then. When there is none, ran stays false and the test fails.
  QTimer::singleShot(0, list, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    ran = true;
    act(menu);
    // A menu that act left open is closed so the handler, and with it sendEvent, can finish.
    if (menu->isVisible()) menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
  QApplication::sendEvent(list->viewport(), &event);
  EXPECT_TRUE(ran) << "no menu opened on row " << row;
  return ran;
}

std::vector<bool> BillMenuState(QMenu* menu) {
  std::vector<bool> on;
  // The order is fixed as whole bill, single line, paired lines, and a missing action counts as
  // disabled. So the result always has three entries.
  for (int id : {ID_SELECT_WHOLE_BILL, ID_SELECT_SINGLE_LINE, ID_SELECT_PAIRED_LINES})
    on.push_back(CommandOf(menu, id) != nullptr && CommandOf(menu, id)->isEnabled());
  return on;
}

void ChooseBillCommand(const ui::testing::Controls& d, int row, int command) {
  RightClickBillRow(d, row, [command](QMenu* menu) {
    QAction* action = CommandOf(menu, command);
    const bool usable = action != nullptr && action->isEnabled();
    EXPECT_TRUE(usable) << "command " << command << " is not offered";
    // The menu is hidden before the command runs. A command that is missing or disabled is only
    // reported, never triggered.
    menu->hide();
    if (usable) action->trigger();
  });
}

void TakeBillLines(const ui::testing::Controls& d, const std::vector<int>& rows, int command) {
  // An empty list selects nothing and opens no menu.
  if (rows.empty()) return;
  SelectBillRows(d, rows);
  // The last row is already selected, so the right-click keeps the whole selection and the command
  // applies to every chosen row.
  ChooseBillCommand(d, rows.back(), command);
}

}  // namespace velk::finance::testing
