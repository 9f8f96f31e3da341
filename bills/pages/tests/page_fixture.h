// What the bill page tests share: a page shown in a property sheet as the program shows it
// (so that it is made and activated by the sheet), the right click on a list row with a step
// that acts in the context menu while it is open, and a picture of a window with its open
// menu laid over it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <functional>
#include <memory>

#include "clientnet/ui/list_ctrl_ex.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"

namespace velk::bills::testing {

// The pages in a sheet of their own, shown (the first page made and active) at a size that
// holds a few dozen rows.
class SheetOfPages {
 public:
  explicit SheetOfPages(std::initializer_list<ui::CPropertyPage*> pages, int start = 0)
      : sheet(std::make_unique<ui::CPropertySheet>("页", nullptr, start)) {
    for (ui::CPropertyPage* p : pages) sheet->AddPage(p);
    sheet->resize(1200, 700);
    sheet->show();
  }
  std::unique_ptr<ui::CPropertySheet> sheet;
};

// Right-clicks the list at the row (-1: below the last row). While the context menu that
// the click opens is up, `inMenu` runs on it and must close it; true when a menu opened.
inline bool RightClickRow(clientui::CListCtrlEx* list, int row, const std::function<void(QMenu&)>& inMenu) {
  QWidget* port = list->viewport();
  QPoint at(20, port->height() - 4);
  if (row >= 0) {
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    at = list->visualRect(index).center();
  }
  bool opened = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || opened) return;
    opened = true;
    poll.stop();
    inMenu(*menu);
    if (menu->isVisible()) {
      ADD_FAILURE() << "the step left the context menu open";
      menu->close();
    }
  });
  poll.start();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, port->mapToGlobal(at));
  QApplication::sendEvent(port, &event);
  poll.stop();
  return opened;
}

// The command's action in the open menu (its sub-menus included).
inline QAction* MenuCommand(QMenu& menu, int id) { return menu.findChild<QAction*>(QString::number(id)); }

// Chooses the command as a user does and closes the menu; it must be enabled.
inline void ChooseCommand(QMenu& menu, int id) {
  QAction* action = MenuCommand(menu, id);
  ASSERT_NE(action, nullptr) << "command " << id;
  EXPECT_TRUE(action->isEnabled()) << "command " << id;
  if (action->isEnabled()) action->trigger();
  menu.close();
}

// Saves the window with the open menu (and its open sub-menus) drawn where they stand.
inline QString ScreenshotWithMenus(QWidget* window, const QString& name) {
  QPixmap picture = window->grab();
  QPainter painter(&picture);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* menu = qobject_cast<QMenu*>(w);
    if (menu == nullptr || !menu->isVisible()) continue;
    painter.drawPixmap(window->mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
  }
  painter.end();
  const QString path = ui::testing::ScreenshotPath(name);
  picture.save(path);
  return path;
}

}  // namespace velk::bills::testing
