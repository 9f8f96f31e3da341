// Notices inside a client program. The server's notice codes (101 members changed, ...)
// reach the program's windows as a NoticeEvent: PostNotice, callable from any thread, hands
// the code to the user-interface thread, whose event loop then delivers it: one event to
// every top-level window of the program and to every descendant of each (an open modal
// dialog included), each widget once, one after another. So the handlers of one notice run
// in the order the notices came, together, from the event loop (never while a request waits
// for its answer), and a widget deleted by an earlier handler simply gets nothing.
//
// The program may wrap each delivery (SetNoticeDelivery): the shared client start-up renews
// the session on 998 before any window hears of it, and makes the handlers of one notice one
// refresh (clientnet/refresh_round.h).
//
// Receivers override customEvent (CDialog forwards to OnRefreshNotice) and test NoticeCode.
#pragma once

#include <QEvent>

#include <functional>
#include <optional>

namespace velk::ui {

// The event type's number: the same as the window message it stands for, 11024.
inline constexpr int kNoticeEventNumber = 11024;

class NoticeEvent : public QEvent {
 public:
  explicit NoticeEvent(int code) : QEvent(EventType()), m_code(code) {}
  int code() const { return m_code; }
  static QEvent::Type EventType();

 private:
  int m_code;
};

// The code of a notice event; nothing for any other event.
std::optional<int> NoticeCode(const QEvent* event);

// Any thread; dropped when there is no application object.
void PostNotice(int code);
// User-interface thread: delivers the notice to every window and descendant now, through the
// program's wrapper when one is set.
void DeliverNotice(int code);

// Hands the notice to every window (what DeliverNotice does without a wrapper).
void SendNoticeToWindows(int code);
// The program's wrapper around each delivery: it is given the notice's code and calls
// SendNoticeToWindows itself, with that code or another. Empty: none. User-interface thread.
using NoticeDelivery = std::function<void(int code)>;
void SetNoticeDelivery(NoticeDelivery delivery);

}  // namespace velk::ui
