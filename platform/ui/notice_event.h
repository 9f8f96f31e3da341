// Notices inside a client program. The server's notice codes (101 members changed, ...)
// reach the program's windows as a NoticeEvent: PostNotice, callable from any thread, hands
// the code to the user-interface thread, whose event loop then delivers it: one event to
// every top-level window of the program and to every descendant of each (an open modal
// dialog included), each widget once, one after another. So the handlers run in the order
// the notices came, from the event loop (never while a request waits for its answer), and a
// widget deleted by an earlier handler simply gets nothing.
//
// Notices that come together are one delivery: a change on the server often sends several
// (a verification 133, 134 and 135) and a burst of changes sends dozens within a second, and
// each refresh of a window costs requests (and, with a server that does not answer, a
// time-out and a message). A posted notice waits until no other has come for kGatherQuietMs,
// or kGatherLimitMs after the first of them, and then all that came meanwhile go out as one
// NoticeSet (notice_set.h). While a delivery runs, including a message box one of its
// handlers waits in, the notices that come wait for its end: the user answers one refresh's
// message before the next refresh starts, and a box is never stacked on another.
//
// The program may wrap each delivery (SetNoticeDelivery): the shared client start-up renews
// the session on 998 before any window hears of it, and makes the handlers of one delivery
// one refresh (clientnet/refresh_round.h).
//
// Receivers override customEvent (CDialog and CPropertyPage forward to OnRefreshNotice) and
// read the set with NoticesOf.
#pragma once

#include <QEvent>

#include <functional>

#include "platform/ui/notice_set.h"

namespace velk::ui {

// The event type's number: the same as the window message it stands for, 11024.
inline constexpr int kNoticeEventNumber = 11024;

inline constexpr int kGatherQuietMs = 50;
inline constexpr int kGatherLimitMs = 500;

class NoticeEvent : public QEvent {
 public:
  explicit NoticeEvent(NoticeSet notices) : QEvent(EventType()), m_notices(std::move(notices)) {}
  const NoticeSet& notices() const { return m_notices; }
  static QEvent::Type EventType();

 private:
  NoticeSet m_notices;
};

// The notices of a notice event; nullptr for any other event.
const NoticeSet* NoticesOf(const QEvent* event);

// Any thread; dropped when there is no application object.
void PostNotice(int code);
// User-interface thread: delivers the notices to every window and descendant now, through
// the program's wrapper when one is set.
void DeliverNotices(const NoticeSet& notices);
void DeliverNotice(int code);  // a set of one

// The notices posted and not yet delivered, taken out: they are not delivered. A wrapper
// whose refresh failed while they waited for its end takes them into that refresh.
NoticeSet TakeWaitingNotices();

// Hands the notices to every window (what DeliverNotices does without a wrapper).
void SendNoticesToWindows(const NoticeSet& notices);
// The program's wrapper around each delivery: it is given the notices and calls
// SendNoticesToWindows itself, with those or others. Empty: none. User-interface thread.
using NoticeDelivery = std::function<void(NoticeSet notices)>;
void SetNoticeDelivery(NoticeDelivery delivery);

}  // namespace velk::ui
