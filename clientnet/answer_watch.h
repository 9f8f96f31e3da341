// What a client program hears of every request of its user-interface thread: that the server
// answers, or that it left the request unanswered. The shared client start-up makes a refresh
// again that the server left unanswered once it answers again, and holds back a refresh that
// would only wait out another time-out (clientnet/ui/client_startup.h). Request functions know
// nothing of it: CallServer (request_call.h) tells the thread's watch of each answer that
// came, a success or the server's refusal, and of each network failure.
//
// One watch per thread at most; a thread without one (a test's helper thread) tells nobody.
#pragma once

#include "clientnet/thread_installed.h"

namespace velk::clientnet {

// Installed on the constructing thread until it is destroyed; the one installed before
// comes back then.
class AnswerWatch : public ThreadInstalled<AnswerWatch> {
 public:
  virtual ~AnswerWatch();
  // The server has answered a request of the thread.
  virtual void Answered() = 0;
  // A request of the thread got no answer: no connection, no challenge, no whole answer.
  virtual void Unanswered() {}

 protected:
  AnswerWatch() : ThreadInstalled(this) {}
};

}  // namespace velk::clientnet
