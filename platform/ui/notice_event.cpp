// Notice delivery over the Qt event loop; see notice_event.h.
#include "platform/ui/notice_event.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

namespace velk::ui {
namespace {

using Clock = std::chrono::steady_clock;

NoticeDelivery& Delivery() {
  static NoticeDelivery delivery;
  return delivery;
}

// The notices posted and not yet delivered; posters are any thread.
struct Gathered {
  std::mutex mutex;
  NoticeSet notices;
  Clock::time_point first;  // of the notices waiting
  Clock::time_point last;
  bool checking = false;  // a look at them is due on the user-interface thread
};

Gathered& Waiting() {
  static Gathered gathered;
  return gathered;
}

// User-interface thread only.
int g_deliveriesRunning = 0;
bool g_dueMeanwhile = false;  // notices fell due while a delivery ran

void CheckGathered();

void CheckIn(Clock::duration wait) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
  QTimer::singleShot(static_cast<int>(ms), QCoreApplication::instance(), &CheckGathered);
}

// Delivers the waiting notices once they are due; a delivery that runs keeps them waiting
// until its end.
void CheckGathered() {
  NoticeSet due;
  {
    Gathered& g = Waiting();
    const std::lock_guard lock(g.mutex);
    if (g.notices.empty()) {
      g.checking = false;
      return;
    }
    const Clock::time_point at = std::min(g.last + std::chrono::milliseconds(kGatherQuietMs),
                                          g.first + std::chrono::milliseconds(kGatherLimitMs));
    const Clock::time_point now = Clock::now();
    if (now < at) {
      CheckIn(at - now);
      return;
    }
    g.checking = false;
    if (g_deliveriesRunning > 0) {
      g_dueMeanwhile = true;
      return;
    }
    due = std::move(g.notices);
    g.notices = {};
  }
  DeliverNotices(due);
}

}  // namespace

QEvent::Type NoticeEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType(kNoticeEventNumber));
  return type;
}

const NoticeSet* NoticesOf(const QEvent* event) {
  if (event == nullptr || event->type() != NoticeEvent::EventType()) return nullptr;
  return &static_cast<const NoticeEvent*>(event)->notices();
}

void SendNoticesToWindows(const NoticeSet& notices) {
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
    NoticeEvent event(notices);
    QCoreApplication::sendEvent(w, &event);
  }
}

void SetNoticeDelivery(NoticeDelivery delivery) { Delivery() = std::move(delivery); }

NoticeSet TakeWaitingNotices() {
  Gathered& g = Waiting();
  const std::lock_guard lock(g.mutex);
  return std::exchange(g.notices, {});
}

void DeliverNotices(const NoticeSet& notices) {
  ++g_deliveriesRunning;
  // A copy: the wrapper may be replaced while it runs (a window it reaches ends the program).
  const NoticeDelivery delivery = Delivery();
  if (delivery) {
    delivery(notices);
  } else {
    SendNoticesToWindows(notices);
  }
  if (--g_deliveriesRunning == 0 && g_dueMeanwhile) {
    g_dueMeanwhile = false;
    CheckIn(Clock::duration::zero());
  }
}

void DeliverNotice(int code) { DeliverNotices(NoticeSet{code}); }

void PostNotice(int code) {
  auto* app = QCoreApplication::instance();
  if (app == nullptr) return;
  bool check = false;
  {
    Gathered& g = Waiting();
    const std::lock_guard lock(g.mutex);
    const Clock::time_point now = Clock::now();
    if (g.notices.empty()) g.first = now;
    g.last = now;
    g.notices.Add(code);
    check = !g.checking;
    g.checking = true;
  }
  if (check) {
    QMetaObject::invokeMethod(
        app, [] { CheckIn(std::chrono::milliseconds(kGatherQuietMs)); }, Qt::QueuedConnection);
  }
}

}  // namespace velk::ui
