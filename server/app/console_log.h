// Lines for standard output from any thread, without ever blocking the caller: a writer
// thread prints them in order. When output falls far behind (a stopped terminal, a full
// pipe), new lines are dropped rather than letting request threads wait. Closing prints what
// is queued, but waits for a stalled output only for a bound: a server whose output nobody
// reads must still end on SIGTERM.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

namespace velk::server {

class ConsoleLog {
 public:
  explicit ConsoleLog(int fd = STDOUT_FILENO, std::chrono::milliseconds closeBound = std::chrono::seconds(2));
  ~ConsoleLog();
  ConsoleLog(const ConsoleLog&) = delete;
  ConsoleLog& operator=(const ConsoleLog&) = delete;

  void Post(std::string line);

 private:
  struct State;
  static void WriteLoop(const std::shared_ptr<State>& state);

  // Shared with the writer, which may outlive this object while blocked on its output.
  std::shared_ptr<State> m_state;
  std::chrono::milliseconds m_closeBound;
  std::thread m_writer;
};

}  // namespace velk::server
