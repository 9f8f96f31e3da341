// The answer bytes the request server holds at once. An answer is built whole on a worker
// and held until its peer has taken it: a peer that reads nothing kept every book it asked
// for, whole, until the answer's deadline (150 connections of one user asking a book of
// 11.8 MiB each took a server from 498 MB to 1,819 MB). So the bytes of the answers held are
// counted against a cap, and one address holds a share of the cap at most (an office behind
// one NAT address shares it), so that one address's unread answers leave room for another's.
// An answer's bytes count from the moment it is built until its peer has taken the last of
// them or its connection has gone: its memory is one block, which goes only then (given back
// as they were sent, 56 books of 5.9 MiB that the kernel had taken 4 MiB of each counted as
// 128 MiB).
//
// An answer fits when its address's share and the cap both have room for it; its address's
// first answer fits its share however large, and the server's first answer the cap, so that
// no answer is too large to be served (one larger than the cap while nothing else is held:
// meanwhile every other answer waits for it). An answer that must go whatever the room is
// counted over the cap (HoldAnyway).
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace velk::server {

// What a request whose answer found no room is answered, with status -1.
inline constexpr const char* MSG_NO_ANSWER_ROOM = "服务器繁忙：等待读取的应答过多，请稍后再试！";

class AnswerRoom {
 public:
  struct Peer {
    std::string address;
    long long held = 0;
  };

  // The bytes of one answer held, given back when it goes.
  class Held {
   public:
    Held() = default;
    Held(Held&& o) noexcept;
    Held& operator=(Held&& o) noexcept;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { Release(); }
    void Release();

   private:
    friend class AnswerRoom;
    Held(AnswerRoom* room, Peer* peer, long long bytes) : m_room(room), m_peer(peer), m_bytes(bytes) {}
    AnswerRoom* m_room = nullptr;
    Peer* m_peer = nullptr;
    long long m_bytes = 0;
  };

  // roomBack is called, with the room's lock let go, when bytes have come back after a
  // request found no room: HasRoom may say otherwise now.
  AnswerRoom(long long cap, long long share, std::function<void()> roomBack);
  AnswerRoom(const AnswerRoom&) = delete;
  AnswerRoom& operator=(const AnswerRoom&) = delete;

  // Whether an answer of the address fits now: one of `bytes`, or, with 0 (its size not
  // known yet), any answer while its share and the cap have room left.
  bool HasRoom(const std::string& address, long long bytes = 0);
  // Holds the answer's bytes under the address when they fit; false, with nothing held, when
  // they do not.
  bool Hold(const std::string& address, long long bytes, Held& held);
  // Holds the bytes whether they fit or not.
  Held HoldAnyway(const std::string& address, long long bytes);

 private:
  bool Fits(long long peerHeld, long long bytes) const;
  Held Take(const std::string& address, long long bytes);
  void GiveBack(Peer& peer, long long bytes);

  const long long m_cap, m_share;
  const std::function<void()> m_roomBack;

  mutable std::mutex m_mutex;
  std::unordered_map<std::string, Peer> m_peers;  // node-based: a Peer stays where it is
  long long m_held = 0;
  bool m_wanted = false;  // a request found no room since bytes last came back
};

}  // namespace velk::server
