// Lines for standard output from any thread, without ever blocking the caller: a writer
// thread prints them in order. When output falls far behind (a stopped terminal, a full
// pipe), new lines are dropped rather than letting request threads wait.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace velk::server {

class ConsoleLog {
 public:
  ConsoleLog();
  ~ConsoleLog();  // prints what is queued, then ends the writer
  ConsoleLog(const ConsoleLog&) = delete;
  ConsoleLog& operator=(const ConsoleLog&) = delete;

  void Post(std::string line);

 private:
  void WriteLoop();

  std::mutex m_mutex;
  std::condition_variable m_ready;
  std::deque<std::string> m_lines;
  bool m_closing = false;
  std::thread m_writer;
};

}  // namespace velk::server
