// One object of an interface standing for the thread that made it: its constructor installs
// it, its destruction gives back the one installed before, and OfThread finds it. CallServer
// (request_call.h) reaches the answer watch and the session upkeep so, without the request
// functions knowing of either. A thread without one (a test's helper thread) finds nullptr.
//
// Each interface's installed object is one variable in the process, defined once in
// clientnet/thread_slots/thread_slots.cpp, a shared object of its own that the client programs
// and liblindqor.so both link. Defined beside the template, it would be defined again in the
// selection library, which carries its own copy of this layer: the requests the library sends
// (a picker's tree, the bill editors' goods) would reach none of the program's watchers. An
// interface is listed there once.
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
  // thread_slots.cpp defines it for each interface.
  static constinit thread_local Interface* t_installed;
  Interface* m_previous;
};

}  // namespace velk::clientnet
