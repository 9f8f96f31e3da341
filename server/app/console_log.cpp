// See console_log.h. The writer uses write(2), not stdio: a writer left blocked on a stalled
// output after the bound holds no stdio lock that the process's exit would wait for, and
// the exit ends it.
#include "server/app/console_log.h"

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace velk::server {
namespace {

constexpr std::size_t kMaxQueued = 4096;

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // output gone: the line is lost, as an unread one would be
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

struct ConsoleLog::State {
  explicit State(int out) : fd(out) {}
  const int fd;
  std::mutex mutex;
  std::condition_variable ready;    // a line was queued, or closing
  std::condition_variable drained;  // the writer has ended
  std::deque<std::string> lines;
  bool closing = false;
  bool ended = false;
};

ConsoleLog::ConsoleLog(int fd, std::chrono::milliseconds closeBound)
    : m_state(std::make_shared<State>(fd)), m_closeBound(closeBound), m_writer(&ConsoleLog::WriteLoop, m_state) {}

ConsoleLog::~ConsoleLog() {
  std::unique_lock<std::mutex> lock(m_state->mutex);
  m_state->closing = true;
  m_state->ready.notify_one();
  const bool ended = m_state->drained.wait_for(lock, m_closeBound, [this] { return m_state->ended; });
  lock.unlock();
  if (ended)
    m_writer.join();
  else
    m_writer.detach();  // blocked on its output; it keeps the state alive by itself
}

void ConsoleLog::Post(std::string line) {
  {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (m_state->closing || m_state->lines.size() >= kMaxQueued) return;
    m_state->lines.push_back(std::move(line));
  }
  m_state->ready.notify_one();
}

void ConsoleLog::WriteLoop(const std::shared_ptr<State>& state) {
  std::unique_lock<std::mutex> lock(state->mutex);
  for (;;) {
    state->ready.wait(lock, [&] { return state->closing || !state->lines.empty(); });
    if (state->lines.empty()) break;  // closing and all written
    std::string line = std::move(state->lines.front()) + "\n";
    state->lines.pop_front();
    lock.unlock();
    WriteAll(state->fd, line);
    lock.lock();
  }
  state->ended = true;
  state->drained.notify_all();
}

}  // namespace velk::server
