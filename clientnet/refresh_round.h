// One refresh of what a client shows: the requests that one notice sets off in every window
// of the program (the pending counts, the active page's list, an open dialog's rows), or
// that one window sends one after another to show itself. Each request blocks the
// user-interface thread for up to the session's time-out when the server does not answer,
// so a hung server would freeze the program for the sum of them. Within a round, once a
// request has failed for the network (NetFailure), the round's later requests are not sent:
// each comes back at once with that same failure. The failure is shown once per round
// (ShowIfFailed, clientnet/ui/net_result_box.h).
//
//   void CDravelSheet::RefreshPendingCounts() {
//     clientnet::RefreshRound round;   // seven requests: one time-out at most
//     for (...) RequestBillPendingList(...);
//   }
//
// A round begun while another is open on the thread is part of the open one (a window's
// refresh inside a notice's), unless it is begun as a round of its own (kOwn): a notice is
// delivered from the event loop, and one delivered while an earlier refresh waits in a loop
// of its own (the box that says its failure) is a new refresh, not part of the one waiting.
// A failure that comes while the user is being asked something (a box open over the
// window) is not shown over the question: inside a round it is held (Hold), and whoever
// began the round makes the refresh again once the user has answered.
// Rounds are per thread; the client programs send every request on their user-interface
// thread. The thread's open round is one variable in the process (t_round, defined in
// clientnet/thread_slots/thread_slots.cpp): a request the selection library sends inside a
// round of the program is part of it.
#pragma once

#include <optional>

#include "clientnet/net_result.h"

namespace velk::clientnet {

class RefreshRound {
 public:
  enum Own { kOwn };

  RefreshRound();
  // A round of its own, which stands in for the open one until it ends.
  explicit RefreshRound(Own);
  ~RefreshRound();
  RefreshRound(const RefreshRound&) = delete;
  RefreshRound& operator=(const RefreshRound&) = delete;

  // The open round's network failure, which a request of the round gives without being
  // sent; nothing outside a round or before a failure.
  static std::optional<_NET_RESULT> Outage();
  // Called with every result a request of the thread gets: a network failure inside a round
  // becomes the round's outage.
  static void Note(const _NET_RESULT& result);
  // Whether the failure is to be shown: true outside a round and for a server's refusal;
  // for a network failure inside a round, true only the first time (it is then marked shown).
  static bool TakeShowing(const _NET_RESULT& result);
  // Keeps the failure from being shown: true inside a round, which then counts it held;
  // false outside one (it is shown as any other).
  static bool Hold();

  // This round's network failure, and whether a failure of it was held.
  const std::optional<_NET_RESULT>& outage() const { return m_outage; }
  bool held() const { return m_held; }
  // Whether the round's network failure was shown to the user.
  bool shown() const { return m_shown; }

 private:
  // The round that the requests of this thread belong to.
  static constinit thread_local RefreshRound* t_round;

  RefreshRound* m_outer;  // the round open before this one, or nullptr
  bool m_joined;          // this one is part of m_outer
  std::optional<_NET_RESULT> m_outage;
  bool m_shown = false;
  bool m_held = false;
};

}  // namespace velk::clientnet
