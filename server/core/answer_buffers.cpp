// AnswerBuffers: see answer_buffers.h.
#include "server/core/answer_buffers.h"

#include <utility>

namespace velk::server {

AnswerBuffers& AnswerBuffers::Shared() {
  // Never destroyed: a server that outlives main (a program's static one) gives its answers
  // back here while the process exits.
  static auto* const buffers = new AnswerBuffers;
  return *buffers;
}

std::vector<char> AnswerBuffers::TakeAtLeast(std::size_t capacity) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto best = m_kept.end();
  for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
    if (it->capacity() >= capacity && (best == m_kept.end() || it->capacity() < best->capacity())) best = it;
  if (best == m_kept.end()) return {};
  m_takes.fetch_add(1, std::memory_order_relaxed);
  std::vector<char> buffer = std::move(*best);
  m_kept.erase(best);
  m_keptBytes -= buffer.capacity();
  return buffer;
}

void AnswerBuffers::Give(std::vector<char>&& buffer) {
  std::vector<char> given = std::move(buffer);
  buffer.clear();
  const std::size_t size = given.capacity();
  if (size == 0 || size > kLargestKept) return;
  given.clear();
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_keptBytes + size > kMostKept) return;  // freed after the lock is left
  m_keptBytes += size;
  m_kept.push_back(std::move(given));
}

bool AnswerBuffers::Release() {
  std::vector<std::vector<char>> kept;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    kept.swap(m_kept);
    m_keptBytes = 0;
  }
  return !kept.empty();
}

std::size_t AnswerBuffers::keptBytes() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_keptBytes;
}

}  // namespace velk::server
