// The popup tree steps for tests; see popup_driver.h.
#include "selectlib/testing/popup_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTreeWidget>

#include "platform/ui/result_codes.h"

namespace velk::selectlib::testing {
namespace {

// Control id under which the popup's tree widget is looked up; a dialog without it is treated as
// no popup tree.
constexpr int kPopupTreeId = 1020;

// Exact match on column 0 among the direct children of parent, or among the top-level items when
// parent is null. When texts repeat, the first match wins.
QTreeWidgetItem* FindChild(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text) {
  const int n = parent ? parent->childCount() : tree->topLevelItemCount();
  for (int i = 0; i < n; ++i) {
    QTreeWidgetItem* item = parent ? parent->child(i) : tree->topLevelItem(i);
    if (item->text(0) == text) return item;
  }
  return nullptr;
}

// Indents two spaces per level: a child of a top-level item prints as two spaces, its text and a
// newline.
void Dump(const QTreeWidgetItem* item, int depth, std::string& out) {
  out += std::string(2 * depth, ' ') + item->text(0).toStdString() + "\n";
  for (int i = 0; i < item->childCount(); ++i) Dump(item->child(i), depth + 1, out);
}

// Depth-first; returns true as soon as the item or any descendant is expanded.
bool AnyExpanded(const QTreeWidgetItem* item) {
  if (item->isExpanded()) return true;
  for (int i = 0; i < item->childCount(); ++i)
    if (AnyExpanded(item->child(i))) return true;
  return false;
}

// The press and double-click carry the left button as held, while a release carries none; the
// local point is mapped to global coordinates for the event.
void SendMouse(QWidget* target, QEvent::Type type, QPoint at) {
  const QPointF local(at);
  QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

}  // namespace

QTreeWidget* PopupAt::Tree() const { return Get<QTreeWidget>(kPopupTreeId); }

// Walks the path from the top level, expanding each parent before searching its children, so the
// last item ends up visible. Fails on an empty path, a missing tree or the first text not found.
bool PopupAt::SelectPath(const QStringList& path) const {
  QTreeWidget* tree = Tree();
  if (tree == nullptr || path.isEmpty()) return false;
  QTreeWidgetItem* item = nullptr;
  for (const QString& text : path) {
    if (item) item->setExpanded(true);
    item = FindChild(tree, item, text);
    if (item == nullptr) return false;
  }
  // Only the last item becomes current; nothing is accepted until Act.
  tree->setCurrentItem(item);
  return true;
}

void PopupAt::Act(Press press) const {
  switch (press) {
    case Press::Ok: Click(ui::IDOK); break;
    case Press::Cancel: Click(ui::IDCANCEL); break;
    case Press::DoubleClick: {
      // A real double-click on the selected item: press, release, double-click, release.
      QTreeWidget* tree = Tree();
      const QList<QTreeWidgetItem*> selected = tree ? tree->selectedItems() : QList<QTreeWidgetItem*>();
      if (selected.isEmpty()) {
        ADD_FAILURE() << "nothing selected to double-click";
        return;
      }
      tree->scrollToItem(selected.front());
      // The item is scrolled into view first, so that its rectangle's centre lies inside the
      // viewport.
      const QPoint at = tree->visualItemRect(selected.front()).center();
      // The events go to the viewport, which is where the tree widget takes mouse input.
      for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                QEvent::MouseButtonRelease})
        SendMouse(tree->viewport(), type, at);
      break;
    }
  }
}

// Reports whether the dialog window is visible, not whether the object still exists.
bool PopupAt::IsOpen() const { return root()->isVisible(); }

std::string PopupAt::Dump() const {
  std::string out;
  QTreeWidget* tree = Tree();
  // With no tree found the loop never runs, and the dump is empty.
  for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) testing::Dump(tree->topLevelItem(i), 0, out);
  return out;
}

// Also true when there is no tree at all.
bool PopupAt::IsCollapsed() const {
  QTreeWidget* tree = Tree();
  for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
    if (AnyExpanded(tree->topLevelItem(i))) return false;
  return true;
}

bool PopupAt::HasSelection() const {
  QTreeWidget* tree = Tree();
  return tree && !tree->selectedItems().isEmpty();
}

// Registers act for the next dialog the driver meets. A dialog without the tree control fails the
// test and is closed with IDCANCEL, so the code under test is not left waiting.
DialogDriver& OnNextPopup(DialogDriver& driver, std::function<void(PopupAt&)> act) {
  return driver.OnNext<QDialog>([act = std::move(act)](ui::testing::DialogAt<QDialog>& d) {
    PopupAt popup(&d.dialog());
    if (!popup.Has(kPopupTreeId)) {
      ADD_FAILURE() << "the dialog on top (\"" << d->windowTitle().toStdString() << "\") is no popup tree";
      d->done(ui::IDCANCEL);
      return;
    }
    act(popup);
  });
}

DialogDriver& ChooseInNextPopup(DialogDriver& driver, const QStringList& path, Press press) {
  return OnNextPopup(driver, [path, press](PopupAt& popup) {
    // On a missing path the test fails and shows the tree's dump, and the popup is cancelled, so
    // the selection returns 0 instead of blocking.
    if (!popup.SelectPath(path)) {
      ADD_FAILURE() << "no entry " << path.join(" / ").toStdString() << " in\n" << popup.Dump();
      popup.Act(Press::Cancel);
      return;
    }
    popup.Act(press);
  });
}

DialogDriver& CancelNextPopup(DialogDriver& driver) {
  // Cancels without looking at the entries, so the opener returns 0 and leaves its outputs
  // untouched.
  return OnNextPopup(driver, [](PopupAt& popup) { popup.Act(Press::Cancel); });
}

}  // namespace velk::selectlib::testing
