// AnswerRoom: see answer_room.h.
#include "server/core/answer_room.h"

#include <utility>

namespace velk::server {

AnswerRoom::Held::Held(Held&& o) noexcept
    : m_room(std::exchange(o.m_room, nullptr)),
      m_peer(std::exchange(o.m_peer, nullptr)),
      m_bytes(std::exchange(o.m_bytes, 0)) {}

AnswerRoom::Held& AnswerRoom::Held::operator=(Held&& o) noexcept {
  if (this != &o) {
    Release();
    m_room = std::exchange(o.m_room, nullptr);
    m_peer = std::exchange(o.m_peer, nullptr);
    m_bytes = std::exchange(o.m_bytes, 0);
  }
  return *this;
}

void AnswerRoom::Held::Release() {
  if (m_room == nullptr) return;
  // Cleared first: its peer may go with what it gives back.
  std::exchange(m_room, nullptr)->GiveBack(*std::exchange(m_peer, nullptr), std::exchange(m_bytes, 0));
}

AnswerRoom::AnswerRoom(long long cap, long long share, std::function<void()> roomBack)
    : m_cap(cap), m_share(share), m_roomBack(std::move(roomBack)) {}

bool AnswerRoom::HasRoom(const std::string& address, long long bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto found = m_peers.find(address);
  const long long peerHeld = found == m_peers.end() ? 0 : found->second.held;
  const bool room = bytes > 0 ? Fits(peerHeld, bytes) : peerHeld < m_share && m_held < m_cap;
  if (!room) m_wanted = true;
  return room;
}

bool AnswerRoom::Hold(const std::string& address, long long bytes, Held& held) {
  Held got;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_peers.find(address);
    if (!Fits(found == m_peers.end() ? 0 : found->second.held, bytes)) return false;
    got = Take(address, bytes);
  }
  held = std::move(got);  // what it held before goes back without the lock
  return true;
}

AnswerRoom::Held AnswerRoom::HoldAnyway(const std::string& address, long long bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return Take(address, bytes);
}

bool AnswerRoom::Fits(long long peerHeld, long long bytes) const {
  return (peerHeld == 0 || peerHeld + bytes <= m_share) && (m_held == 0 || m_held + bytes <= m_cap);
}

AnswerRoom::Held AnswerRoom::Take(const std::string& address, long long bytes) {
  if (bytes <= 0) return Held();
  Peer& peer = m_peers[address];
  if (peer.held == 0) peer.address = address;
  peer.held += bytes;
  m_held += bytes;
  return Held(this, &peer, bytes);
}

// Wakes what found no room since bytes last came back, with the lock let go.
void AnswerRoom::GiveBack(Peer& peer, long long bytes) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_held -= bytes;
  if ((peer.held -= bytes) == 0) m_peers.erase(m_peers.find(peer.address));
  const bool wanted = std::exchange(m_wanted, false);
  lock.unlock();
  if (wanted && m_roomBack) m_roomBack();
}

}  // namespace velk::server
