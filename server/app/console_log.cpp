// See console_log.h.
#include "server/app/console_log.h"

#include <cstdio>

namespace velk::server {
namespace {
constexpr std::size_t kMaxQueued = 4096;
}

ConsoleLog::ConsoleLog() : m_writer(&ConsoleLog::WriteLoop, this) {}

ConsoleLog::~ConsoleLog() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closing = true;
  }
  m_ready.notify_one();
  m_writer.join();
}

void ConsoleLog::Post(std::string line) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_lines.size() >= kMaxQueued) return;
    m_lines.push_back(std::move(line));
  }
  m_ready.notify_one();
}

void ConsoleLog::WriteLoop() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_ready.wait(lock, [this] { return m_closing || !m_lines.empty(); });
    if (m_lines.empty()) return;  // closing and all written
    std::string line = std::move(m_lines.front());
    m_lines.pop_front();
    lock.unlock();
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    lock.lock();
  }
}

}  // namespace velk::server
