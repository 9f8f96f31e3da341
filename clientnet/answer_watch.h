// What a client program hears of every answer the server gives a request of its
// user-interface thread: that the server answers. The shared client start-up makes a refresh
// again that the server left unanswered once it answers again (clientnet/ui/client_startup.h).
// Request functions know nothing of it: CallServer (request_call.h) tells the thread's watch
// of each answer that came, a success or the server's refusal, never of a network failure.
//
// One watch per thread at most; a thread without one (a test's helper thread) tells nobody.
#pragma once

namespace velk::clientnet {

class AnswerWatch {
 public:
  virtual ~AnswerWatch();
  // The server has answered a request of the thread.
  virtual void Answered() = 0;

  // The calling thread's watch, or nullptr.
  static AnswerWatch* OfThread();

 protected:
  // Installs this watch on the constructing thread until it is destroyed; the one installed
  // before comes back then.
  AnswerWatch();
  AnswerWatch(const AnswerWatch&) = delete;
  AnswerWatch& operator=(const AnswerWatch&) = delete;

 private:
  AnswerWatch* m_previous;
};

}  // namespace velk::clientnet
