// Notice delivery over the Qt event loop; see notice_event.h.
#include "platform/ui/notice_event.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace velk::ui {

QEvent::Type NoticeEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType(kNoticeEventNumber));
  return type;
}

std::optional<int> NoticeCode(const QEvent* event) {
  if (event == nullptr || event->type() != NoticeEvent::EventType()) return std::nullopt;
  return static_cast<const NoticeEvent*>(event)->code();
}

void DeliverNotice(int code) {
  // A window's findChildren also lists the dialogs it owns; the set keeps them to one event.
  QSet<QWidget*> reached;
  auto post = [&](QWidget* w) {
    if (w->windowType() == Qt::Desktop || reached.contains(w)) return;
    reached.insert(w);
    QCoreApplication::postEvent(w, new NoticeEvent(code));
  };
  for (QWidget* window : QApplication::topLevelWidgets()) {
    post(window);
    for (QWidget* child : window->findChildren<QWidget*>()) post(child);
  }
}

void PostNotice(int code) {
  auto* app = QCoreApplication::instance();
  if (app == nullptr) return;
  QMetaObject::invokeMethod(app, [code] { DeliverNotice(code); }, Qt::QueuedConnection);
}

}  // namespace velk::ui
