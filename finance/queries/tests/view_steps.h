// What the finance queries' dialog tests do: a dialog opened with steps run inside it; with lists and trees as a user
// would, and read back from them: a row's cells joined by "|", a double-click on one cell, an item chosen in a tree by
// its path of texts, the tree as indented text.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTimeEdit>
#include <QMouseEvent>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <string>
#include <vector>

#include "clientnet/ui/list_ctrl_ex.h"
#include "platform/ui/testing/dialog_driver.h"

namespace velk::finance::testing {

// Opens the dialog (no parent) and runs `steps` in it, then closes it with IDCANCEL.
template <class D>
void RunDialog(ui::testing::DialogDriver& driver, const std::function<void(ui::testing::DialogAt<D>&)>& steps) {
  driver.OnNext<D>([steps](ui::testing::DialogAt<D>& d) {
    steps(d);
    d.Click(ui::IDCANCEL);
  });
  D dlg(nullptr);
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
}

// The date a date control shows, "yyyy-MM-dd".
inline QString DateText(const ui::testing::Controls& d, int id) {
  auto* date = d.Get<QDateTimeEdit>(id);
  return date ? date->text() : QString();
}

inline std::string RowText(const clientui::CListCtrlEx* list, int row) {
  std::string s;
  for (int c = 0; c < list->columnCount(); ++c) s += (c ? "|" : "") + list->GetItemText(row, c).toStdString();
  return s;
}

inline std::vector<std::string> RowTexts(const clientui::CListCtrlEx* list) {
  std::vector<std::string> rows;
  for (int r = 0; r < list->GetItemCount(); ++r) rows.push_back(RowText(list, r));
  return rows;
}

inline std::string Headings(const clientui::CListCtrlEx* list) {
  std::string s;
  for (int c = 0; c < list->columnCount(); ++c)
    s += (c ? "|" : "") + list->horizontalHeaderItem(c)->text().toStdString();
  return s;
}

// Presses, releases and double-clicks the mouse at a point of a view's viewport.
inline void DoubleClickAt(QAbstractItemView* view, QPointF at) {
  QWidget* port = view->viewport();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, port->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &event);
  }
}

// The same on one cell of a list.
inline void DoubleClickCell(QAbstractItemView* view, int row, int column) {
  const QModelIndex index = view->model()->index(row, column);
  view->scrollTo(index);
  DoubleClickAt(view, view->visualRect(index).center());
}

// The item at the path of texts from the top level down; nullptr when there is none.
inline QTreeWidgetItem* TreeItemAt(QTreeWidget* tree, const QStringList& path) {
  QTreeWidgetItem* item = nullptr;
  for (const QString& text : path) {
    QTreeWidgetItem* next = nullptr;
    const int n = item ? item->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < n && !next; ++i) {
      QTreeWidgetItem* child = item ? item->child(i) : tree->topLevelItem(i);
      if (child->text(0) == text) next = child;
    }
    if (!next) return nullptr;
    item = next;
  }
  return item;
}

// Makes the item at the path the tree's selection, as a click on it does.
inline bool SelectTreePath(QTreeWidget* tree, const QStringList& path) {
  QTreeWidgetItem* item = TreeItemAt(tree, path);
  if (item) tree->setCurrentItem(item);
  return item != nullptr;
}

inline std::string TreeText(QTreeWidget* tree, QTreeWidgetItem* under = nullptr) {
  std::string out;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    int depth = 0;
    bool inside = under == nullptr;
    for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) {
      ++depth;
      if (p == under) inside = true;
    }
    if (inside) out += std::string(depth * 2, ' ') + (*it)->text(0).toStdString() + "\n";
  }
  return out;
}

}  // namespace velk::finance::testing
