/*
 * Counts the places each address holds: Take records one in a node-based map, appends its id to
 * the address's order and returns a Place that points at that entry. The Place removes itself from
 * the order when settled, and from the counts when released by destruction or move assignment; a
 * moved-from Place holds nothing, so it releases nothing.
 */
#include "server/core/peer_shares.h"

#include <algorithm>
#include <utility>

namespace velk::server {

PeerShares::Place::Place(Place&& o) noexcept
    : m_owner(std::exchange(o.m_owner, nullptr)),
      m_peer(std::exchange(o.m_peer, nullptr)),
      m_at(o.m_at),
      m_inOrder(std::exchange(o.m_inOrder, false)) {}

PeerShares::Place& PeerShares::Place::operator=(Place&& o) noexcept {
  if (this != &o) {
    // The place this one held is given back first, or its count would never drop.
    Release();
    m_owner = std::exchange(o.m_owner, nullptr);
    m_peer = std::exchange(o.m_peer, nullptr);
    m_at = o.m_at;
    m_inOrder = std::exchange(o.m_inOrder, false);
  }
  return *this;
}

void PeerShares::Place::Settle() {
  if (m_inOrder) m_peer->order.erase(m_at);
  m_inOrder = false;
}

void PeerShares::Place::Release() {
  if (m_peer == nullptr) return;
  Settle();
  --m_owner->m_held;
  // The last place of an address removes its entry, so Find returns null again.
  if (--m_peer->held == 0) m_owner->m_peers.erase(m_owner->m_peers.find(m_peer->address));
  m_owner = nullptr;
  m_peer = nullptr;
}

PeerShares::Place PeerShares::Take(const std::string& address, std::uint64_t id) {
  Peer& peer = m_peers[address];
  if (peer.held++ == 0) peer.address = address;
  ++m_held;
  return Place(this, &peer, peer.order.insert(peer.order.end(), id));
}

const PeerShares::Peer* PeerShares::Find(const std::string& address) const {
  const auto found = m_peers.find(address);
  return found == m_peers.end() ? nullptr : &found->second;
}

std::size_t PeerShares::HeldBy(const std::string& address) const {
  const Peer* peer = Find(address);
  return peer == nullptr ? 0 : peer->held;
}

std::size_t ShareOf(std::size_t cap, std::size_t givenShare) {
  // Cap 10 with no given share gives 5; cap 1 gives 0, raised to 1.
  return std::max<std::size_t>(1, givenShare > 0 ? givenShare : cap / 2);
}

}  // namespace velk::server
