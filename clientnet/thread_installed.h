// One object of an interface standing for the thread that made it: its constructor installs
// it, its destruction gives back the one installed before, and OfThread finds it. CallServer
// (request_call.h) reaches the answer watch and the session upkeep so, without the request
// functions knowing of either. A thread without one (a test's helper thread) finds nullptr.
#pragma once

namespace velk::clientnet {

template <class Interface>
class ThreadInstalled {
 public:
  // The calling thread's installed object, or nullptr.
  static Interface* OfThread() { return t_installed; }

  ThreadInstalled(const ThreadInstalled&) = delete;
  ThreadInstalled& operator=(const ThreadInstalled&) = delete;

 protected:
  // Installs `self` (the object being made) on the constructing thread until it is destroyed.
  explicit ThreadInstalled(Interface* self) : m_previous(t_installed) { t_installed = self; }
  ~ThreadInstalled() { t_installed = m_previous; }

 private:
  static inline thread_local Interface* t_installed = nullptr;
  Interface* m_previous;
};

}  // namespace velk::clientnet
