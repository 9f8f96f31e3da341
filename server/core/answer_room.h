// The answer bytes the request server holds at once. A peer that reads nothing keeps every
// answer it asked for until the answer's deadline (150 connections of one user asking a book
// of 11.8 MiB each took a server from 498 MB to 1,819 MB). So the bytes of the answers are
// counted against a cap, and one address holds a share of the cap at most (an office behind
// one NAT address shares it), so that one address's unread answers leave room for another's.
// An answer's bytes count from the moment they are asked for, as it is built, until its peer
// has taken the last of them or its connection has gone: its memory is one block, which goes
// only then (given back as they were sent, 56 books of 5.9 MiB that the kernel had taken
// 4 MiB of each counted as 128 MiB). An answer built whole before it asked (every worker at
// once) took a server with a cap of 256 MiB to 847 MB.
//
// An answer grows when its address's share and the cap both have room for what it asks.
// The last quarter of the cap is a reserve that only an answer of an address that holds no
// other can take, so that addresses that hold answers cannot fill the cap against one that
// holds none. An address's only answer fits its share however large, and the server's only
// answer the cap, so that no answer is too large to be served (one larger than the cap while
// nothing else is held: meanwhile every other answer waits for it). An answer of at most
// kSmallAnswer bytes, and one that must go whatever the room, is counted over the cap
// (GrowAnyway, HoldAnyway): the small ones are bounded by the connections held at once.
//
// One answer at a time may wait for room while it is built (WaitToGrow), keeping what it has;
// another that finds no room meanwhile is told to give way (it gives its room back and waits
// in line without it). So the answers being built never wait on one another: the one that
// waits waits only for answers whose peers are taking them, or for answers still growing,
// which get their room or give way.
//
// While an address's request waits for room (in WaitToGrow, or in line: LineUp), the answers
// of the addresses that come after it grow no more: a bound, not an order (which waiting
// request goes first is request_line.h's), by one ranking of addresses (Fits), so that the
// first of those waiting is never held back and no answer waits on another for good:
// - first the address whose clients last took bytes of an answer, while it waits for room its
//   share has (room of the server's): every address whose clients read before, or have not
//   read within kReadsLately, or left an answer unread until it was let go since, comes after
//   it, its only answer and the server's only answer too. So the room let go goes to the
//   address it was let go for. Beside 150 addresses each holding two unread books of 5.9
//   MiB, another address's book came after 8-10.5 s on a loaded machine: each room let go
//   for it went to the first books of addresses come since, never served before, which held
//   it unread in turn;
// - of the addresses whose clients read as lately (none, say), the one that holds less,
//   before all but an address's only answer, so that busy addresses end up with even
//   shares. The first of two busy addresses held half the room and the second a quarter for
//   as long as both asked, the room coming back going to whichever asked first.
// When the two were bounds with rankings of their own, an address that read last and held a
// book waited for one that held nothing, which waited for it: 85 requests waited 3.5 s with
// 11 MiB of 160 held. Who waits, and since when (Waiting), tells the request server which
// answers left unread to let go.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace velk::server {

// What a request whose answer found no room is answered, with status -1.
inline constexpr const char* MSG_NO_ANSWER_ROOM = "服务器繁忙：等待读取的应答过多，请稍后再试！";

class AnswerRoom {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // An answer this small never waits for room.
  static constexpr long long kSmallAnswer = 64 << 10;
  // An address whose clients took bytes of an answer this long ago at most reads its own.
  static constexpr std::chrono::minutes kReadsLately{10};

  struct Peer {
    std::string address;
    long long held = 0;
    TimePoint lastTaken{};  // when its clients last took bytes of an answer; {}: not yet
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
    long long bytes() const { return m_bytes; }

   private:
    friend class AnswerRoom;
    AnswerRoom* m_room = nullptr;
    Peer* m_peer = nullptr;
    long long m_bytes = 0;
  };

  // A request of an address in line for room for its answer (see above), until it goes.
  class InLine {
   public:
    InLine() = default;
    InLine(InLine&& o) noexcept;
    InLine& operator=(InLine&& o) noexcept;
    InLine(const InLine&) = delete;
    InLine& operator=(const InLine&) = delete;
    ~InLine() { Release(); }
    void Release();
    explicit operator bool() const { return m_room != nullptr; }

   private:
    friend class AnswerRoom;
    AnswerRoom* m_room = nullptr;
    std::string m_address;
  };

  enum class Waited { kGrown, kGiveWay, kTimedOut, kNotWanted };

  struct Counts {
    long long held = 0;
    long long peak = 0;  // the most held at once so far
    int waiting = 0;     // requests waiting for room, in line for it or while built
  };

  // The requests of an address that wait for room, since the first of them began to, and
  // the fewest bytes more one of them asked since.
  struct Waits {
    int requests = 0;
    TimePoint since{};
    long long least = 0;
  };

  // changed is called, with the room's lock let go, when bytes have come back after a request
  // found no room (HasRoom may say otherwise now), and when a request begins to wait for room.
  AnswerRoom(long long cap, long long share, std::function<void()> changed);
  AnswerRoom(const AnswerRoom&) = delete;
  AnswerRoom& operator=(const AnswerRoom&) = delete;

  // Whether an answer of the address may begin now: one of `bytes`, or, with 0 (its size not
  // known yet), any answer.
  bool HasRoom(const std::string& address, long long bytes = 0);
  // Grows the answer held under the address to `bytes` when they fit; false, with nothing
  // more held, when they do not.
  bool Grow(const std::string& address, Held& held, long long bytes);
  // Grows it whether they fit or not.
  void GrowAnyway(const std::string& address, Held& held, long long bytes);
  Held HoldAnyway(const std::string& address, long long bytes);
  // Gives back what the answer holds beyond `bytes`.
  void Trim(Held& held, long long bytes);
  // Whether LineUp calls `changed`: not for a caller that holds the lock `changed` takes.
  enum class Tell { kChanged, kNobody };
  // A request of the address for an answer of `bytes` waits in line for room from now on,
  // until the InLine goes.
  InLine LineUp(const std::string& address, long long bytes, Tell tell = Tell::kChanged);
  // Grows the answer to `bytes` once they fit, waiting until `until` at most, while wanted()
  // (looked at as the wait goes on; called with the room's lock held, so it takes no lock).
  // kGiveWay at once when another answer waits already.
  Waited WaitToGrow(const std::string& address, Held& held, long long bytes, TimePoint until,
                    const std::function<bool()>& wanted);
  // Whether a client took bytes of its answer as they came (within a quarter of the request
  // server's wait for room of the last it took, or of the answer's first bytes), or only
  // after it had left them unread for longer.
  enum class Reading { kAsTheyCome, kLate };
  // The answer's client has taken bytes of it, more than the system's buffers took at once:
  // its address's clients read, and, when they took them as they came, read their answers.
  void Taken(const Held& held, Reading reading);
  // An answer of the address was let go, its client having taken none of it lately: its
  // clients no longer count as reading until they take bytes again.
  void LeftUnread(const std::string& address);
  // When the address's clients last took bytes of an answer it holds; {} when they have not,
  // or it holds none. Room given back by anything else (an answer that gave way, a refusal
  // sent into the system's buffers) says nothing of its clients.
  TimePoint LastTaken(const std::string& address) const;
  // By address, the requests that wait for room.
  std::unordered_map<std::string, Waits> Waiting() const;
  Counts counts() const;

 private:
  bool Fits(const std::string& address, long long mine, long long bytes) const;
  long long HeldBy(const std::string& address) const;
  TimePoint LastRead(const std::string& address, TimePoint now) const;
  bool AnotherGoesFirst(const std::string& address, long long held, bool alone) const;
  void Wait(const std::string& address, long long bytes);
  void Take(const std::string& address, Held& held, long long bytes);
  void GiveBack(Peer& peer, long long bytes);
  void Leave(const std::string& address);
  void OutOfLine(const std::string& address);

  const long long m_cap, m_share, m_reserve;
  const std::function<void()> m_changed;

  mutable std::mutex m_mutex;
  std::condition_variable m_cameBack;               // bytes came back: the one waiting looks again
  std::unordered_map<std::string, Peer> m_peers;    // node-based: a Peer stays where it is
  std::unordered_map<std::string, Waits> m_inLine;  // requests waiting for room, by address
  // When the clients of each address that read lately last took bytes of an answer, held
  // or not; the older are forgotten as it grows.
  std::unordered_map<std::string, TimePoint> m_read;
  static constexpr std::size_t kForgetReadAtLeast = 256;
  std::size_t m_forgetReadAt = kForgetReadAtLeast;
  long long m_held = 0;
  long long m_peak = 0;
  bool m_waiting = false;  // an answer waits for room while it is built
  bool m_wanted = false;   // a request found no room since bytes last came back
};

}  // namespace velk::server
