// Steps a user takes in the trade voucher dialogs, for their tests: a choice in an id
// picker (its drop-down opens the popup tree, where the path is chosen) and a click on a
// list cell with the left button (press and release on the list's viewport).
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QStringList>
#include <QTableWidget>

#include "platform/ui/testing/dialog_driver.h"
#include "selectlib/testing/popup_driver.h"

namespace velk::finance::testing {

inline void Pick(ui::testing::DialogDriver& driver, const ui::testing::Controls& d, int picker,
                 const QStringList& path) {
  selectlib::testing::ChooseInNextPopup(driver, path);
  d.Get<QComboBox>(picker)->showPopup();
}

inline void ClickListCell(const ui::testing::Controls& d, int listId, int row, int column) {
  auto* list = d.Get<QTableWidget>(listId);
  const QPointF at = QRectF(list->visualRect(list->model()->index(row, column))).center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &e);
  }
}

}  // namespace velk::finance::testing
