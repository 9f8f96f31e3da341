// AnswerSizes: see answer_sizes.h.
#include "server/core/answer_sizes.h"

#include <functional>
#include <string>

#include "server/core/answer_room.h"

namespace velk::server {

std::uint64_t AnswerSizes::KeyOf(int requestNo, std::string_view dataSet, std::string_view body) {
  std::string key = std::to_string(requestNo);
  key.push_back('\0');
  key.append(dataSet);
  key.push_back('\0');
  key.append(body);
  return std::hash<std::string>{}(key);
}

bool AnswerSizes::AsksBig(std::uint64_t key, int requestNo) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto found = m_bigByKey.find(key);
  return found != m_bigByKey.end() ? found->second : m_bigNumbers.contains(requestNo);
}

void AnswerSizes::Learn(std::uint64_t key, int requestNo, long long bytes) {
  const bool big = bytes > AnswerRoom::kSmallAnswer;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_bigByKey.size() >= kRemembered && !m_bigByKey.contains(key)) m_bigByKey.clear();
  m_bigByKey[key] = big;
  if (big) m_bigNumbers.insert(requestNo);
}

}  // namespace velk::server
