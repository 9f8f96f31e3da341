// The popup tree driver for tests; see popup_driver.h.
#include "selectlib/testing/popup_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "platform/ui/control_id.h"
#include "platform/ui/result_codes.h"

namespace velk::selectlib::testing {
namespace {

constexpr int kPopupTreeId = 1020;
constexpr int kPollMs = 5;
constexpr int kWaitBoundMs = 10000;

QTreeWidgetItem* FindChild(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text) {
  const int n = parent ? parent->childCount() : tree->topLevelItemCount();
  for (int i = 0; i < n; ++i) {
    QTreeWidgetItem* item = parent ? parent->child(i) : tree->topLevelItem(i);
    if (item->text(0) == text) return item;
  }
  return nullptr;
}

void Dump(const QTreeWidgetItem* item, int depth, std::string& out) {
  out += std::string(2 * depth, ' ') + item->text(0).toStdString() + "\n";
  for (int i = 0; i < item->childCount(); ++i) Dump(item->child(i), depth + 1, out);
}

bool AnyExpanded(const QTreeWidgetItem* item) {
  if (item->isExpanded()) return true;
  for (int i = 0; i < item->childCount(); ++i)
    if (AnyExpanded(item->child(i))) return true;
  return false;
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// A real double-click on the selected item: press, release, double-click, release.
void DoubleClickSelected(QTreeWidget* tree) {
  const QList<QTreeWidgetItem*> selected = tree->selectedItems();
  if (selected.isEmpty()) return;
  tree->scrollToItem(selected.front());
  const QPoint at = tree->visualItemRect(selected.front()).center();
  QWidget* viewport = tree->viewport();
  SendMouse(viewport, QEvent::MouseButtonPress, at);
  SendMouse(viewport, QEvent::MouseButtonRelease, at);
  SendMouse(viewport, QEvent::MouseButtonDblClick, at);
  SendMouse(viewport, QEvent::MouseButtonRelease, at);
}

}  // namespace

QTreeWidget* PopupTree(QWidget* popup) {
  return popup ? ui::FindCtrl<QTreeWidget>(popup, kPopupTreeId) : nullptr;
}

QWidget* OpenPopup() {
  QWidget* modal = QApplication::activeModalWidget();
  return modal && modal->isVisible() && PopupTree(modal) ? modal : nullptr;
}

void OnNextPopup(std::function<void(QWidget* popup)> action) {
  auto* timer = new QTimer(qApp);
  auto* clock = new QElapsedTimer;
  clock->start();
  timer->setInterval(kPollMs);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, action = std::move(action)] {
    QWidget* popup = OpenPopup();
    if (popup == nullptr && clock->elapsed() < kWaitBoundMs) return;
    timer->stop();
    timer->deleteLater();
    delete clock;
    if (popup == nullptr) {
      ADD_FAILURE() << "no popup tree opened";
      return;
    }
    action(popup);
  });
  timer->start();
}

bool SelectPath(QWidget* popup, const QStringList& path) {
  QTreeWidget* tree = PopupTree(popup);
  if (tree == nullptr || path.isEmpty()) return false;
  QTreeWidgetItem* item = nullptr;
  for (const QString& text : path) {
    if (item) item->setExpanded(true);
    item = FindChild(tree, item, text);
    if (item == nullptr) return false;
  }
  tree->setCurrentItem(item);
  return true;
}

void Act(QWidget* popup, Press press) {
  switch (press) {
    case Press::Ok: ui::FindCtrl<QPushButton>(popup, ui::IDOK)->click(); break;
    case Press::DoubleClick: DoubleClickSelected(PopupTree(popup)); break;
    case Press::Cancel: ui::FindCtrl<QPushButton>(popup, ui::IDCANCEL)->click(); break;
  }
}

void ChooseInNextPopup(const QStringList& path, Press press) {
  OnNextPopup([path, press](QWidget* popup) {
    if (!SelectPath(popup, path)) {
      ADD_FAILURE() << "no entry " << path.join(" / ").toStdString() << " in\n" << DumpTree(popup);
      Act(popup, Press::Cancel);
      return;
    }
    Act(popup, press);
  });
}

void CancelNextPopup() {
  OnNextPopup([](QWidget* popup) { Act(popup, Press::Cancel); });
}

std::string DumpTree(QWidget* popup) {
  std::string out;
  QTreeWidget* tree = PopupTree(popup);
  for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) Dump(tree->topLevelItem(i), 0, out);
  return out;
}

bool IsCollapsed(QWidget* popup) {
  QTreeWidget* tree = PopupTree(popup);
  for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
    if (AnyExpanded(tree->topLevelItem(i))) return false;
  return true;
}

bool HasSelection(QWidget* popup) {
  QTreeWidget* tree = PopupTree(popup);
  return tree && !tree->selectedItems().isEmpty();
}

}  // namespace velk::selectlib::testing
