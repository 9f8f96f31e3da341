// How many connections each peer address holds at once, so that one address gets a share
// of a server's places and no more: a peer that opens connections faster than the server
// can judge them then only pushes out its own. Each connection holds a Place, which counts
// it under its address while it lives and gives it back when it goes, whichever way the
// connection ends.
//
// An address also keeps its places in the order they were taken, each under the id its
// connection was given, until the place leaves that order (Settle: its connection may no
// longer give way): the one that gives way to a newcomer of a full address is then found
// among the first of its own, however many connections the server holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

namespace velk::server {

class PeerShares {
 public:
  struct Peer {
    std::string address;
    std::size_t held = 0;
    std::list<std::uint64_t> order;  // the ids of its places not settled, the longest held first
  };

  class Place {
   public:
    Place() = default;
    Place(Place&& o) noexcept;
    Place& operator=(Place&& o) noexcept;
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    ~Place() { Release(); }
    // Null for a place that counts nowhere. Peers of one address share one Peer, so two
    // places of the same address compare equal by it.
    const Peer* peer() const { return m_peer; }
    // Leaves its address's order; the place still counts.
    void Settle();

   private:
    friend class PeerShares;
    Place(PeerShares* owner, Peer* peer, std::list<std::uint64_t>::iterator at)
        : m_owner(owner), m_peer(peer), m_at(at), m_inOrder(true) {}
    void Release();
    PeerShares* m_owner = nullptr;
    Peer* m_peer = nullptr;
    std::list<std::uint64_t>::iterator m_at{};
    bool m_inOrder = false;
  };

  PeerShares() = default;
  PeerShares(const PeerShares&) = delete;
  PeerShares& operator=(const PeerShares&) = delete;

  // Counts one more connection of the address, last in its order under the id; the places
  // must go before this object.
  Place Take(const std::string& address, std::uint64_t id = 0);
  // The address's entry while it holds a place; null when it holds none.
  const Peer* Find(const std::string& address) const;
  // The places the address holds.
  std::size_t HeldBy(const std::string& address) const;
  // The places held, by every address.
  std::size_t held() const { return m_held; }
  // The addresses that hold places.
  std::size_t addresses() const { return m_peers.size(); }

 private:
  std::unordered_map<std::string, Peer> m_peers;  // node-based: a Peer stays where it is
  std::size_t m_held = 0;
};

// The most places one address may hold of a cap: a given share, else half the cap, and at
// least one.
std::size_t ShareOf(std::size_t cap, std::size_t givenShare);

}  // namespace velk::server
