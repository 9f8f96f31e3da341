// Notices inside a client program. The server's notice codes (101 members changed, ...)
// reach the program's windows as a NoticeEvent: PostNotice, callable from any thread, hands
// the code to the user-interface thread, which posts one event to every top-level window of
// the program and to every descendant of each (an open modal dialog included), each widget
// once. Events are posted, never sent, so handlers run from the event loop in the order the
// notices came, and a widget deleted in between simply gets nothing.
//
// Receivers override customEvent (CDialog forwards to OnRefreshNotice) and test NoticeCode.
#pragma once

#include <QEvent>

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
// User-interface thread: posts the event to every window and descendant now.
void DeliverNotice(int code);

}  // namespace velk::ui
