// AnswerSizes: see answer_sizes.h.
#include "server/core/answer_sizes.h"

#include <functional>
#include <initializer_list>

#include "server/core/answer_room.h"

namespace velk::server {

// The parts are hashed where they lie and the hashes combined, each into all that came before
// it: copied into one string to be hashed, every query's body took an allocation and a copy of
// the whole of it on the request loop, a list of thousands of ids as much as a year list.
std::uint64_t AnswerSizes::KeyOf(int requestNo, std::string_view dataSet, std::string_view body) {
  const std::hash<std::string_view> hash;
  std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(requestNo));
  for (const std::string_view part : {dataSet, body})
    key ^= static_cast<std::uint64_t>(hash(part)) + 0x9e3779b97f4a7c15ULL + (key << 12) + (key >> 4);
  return key;
}

bool AnswerSizes::AsksBig(std::uint64_t key) const { return Size(key) > AnswerRoom::kSmallAnswer; }

long long AnswerSizes::Size(std::uint64_t key) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto found = m_learnt.find(key);
  return found == m_learnt.end() ? 0 : found->second.bytes;
}

void AnswerSizes::Learn(std::uint64_t key, long long bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto [it, added] = m_learnt.try_emplace(key);
  if (!added) m_order.erase(it->second.at);
  it->second = {bytes, m_order.insert(m_order.end(), key)};
  if (m_order.size() <= kRemembered) return;
  m_learnt.erase(m_order.front());
  m_order.pop_front();
}

}  // namespace velk::server
