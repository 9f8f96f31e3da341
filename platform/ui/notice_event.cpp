// Notice delivery over the Qt event loop; see notice_event.h.
#include "platform/ui/notice_event.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <vector>

namespace velk::ui {
namespace {

NoticeDelivery& Delivery() {
  static NoticeDelivery delivery;
  return delivery;
}

}  // namespace

QEvent::Type NoticeEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType(kNoticeEventNumber));
  return type;
}

std::optional<int> NoticeCode(const QEvent* event) {
  if (event == nullptr || event->type() != NoticeEvent::EventType()) return std::nullopt;
  return static_cast<const NoticeEvent*>(event)->code();
}

void SendNoticeToWindows(int code) {
  // A window's findChildren also lists the dialogs it owns; the set keeps them to one event.
  QSet<QWidget*> reached;
  std::vector<QPointer<QWidget>> receivers;
  auto add = [&](QWidget* w) {
    if (w->windowType() == Qt::Desktop || reached.contains(w)) return;
    reached.insert(w);
    receivers.emplace_back(w);
  };
  for (QWidget* window : QApplication::topLevelWidgets()) {
    add(window);
    for (QWidget* child : window->findChildren<QWidget*>()) add(child);
  }
  for (const QPointer<QWidget>& w : receivers) {
    if (w.isNull()) continue;  // an earlier handler deleted it
    NoticeEvent event(code);
    QCoreApplication::sendEvent(w, &event);
  }
}

void SetNoticeDelivery(NoticeDelivery delivery) { Delivery() = std::move(delivery); }

void DeliverNotice(int code) {
  // A copy: the wrapper may be replaced while it runs (a window it reaches ends the program).
  const NoticeDelivery delivery = Delivery();
  if (delivery) {
    delivery(code);
  } else {
    SendNoticeToWindows(code);
  }
}

void PostNotice(int code) {
  auto* app = QCoreApplication::instance();
  if (app == nullptr) return;
  QMetaObject::invokeMethod(
      app, [code] { DeliverNotice(code); }, Qt::QueuedConnection);
}

}  // namespace velk::ui
