// TurnGate: the queries at work on the read snapshots at once, let in by turns. A holder
// asks for a turn of a kind, by what its answer costs (answer_sizes.h says how a query's
// kind is told before it runs):
// - kBig, a query that may answer more than a small answer (a book, a statement): it takes a
//   place only while fewer than `places` (the processors) are held in all, so that big
//   answers never share a processor with one another or with more small ones than places;
// - kSmall, a year list, a lookup, a short list: it takes a place while fewer than `places`
//   small ones are held and fewer than places + beyond() in all. The places beyond the
//   processors (a quarter of them, at least one) are only ever taken by small answers, so
//   that the small question of an address that holds no turn waits for no big book to end,
//   however many addresses hold every processor with books, and at worst for another small
//   one. With 64 or 150 addresses each holding two unread 5.9 MiB books, every turn was at a
//   book and another address's year list got no answer in 30 s.
// A small query whose answer outgrows a small one turns its turn into one for a big answer
// where a big one is free (Pass::ForABigAnswer); where none is, it gives its turn back and
// asks for a big one (answer_claim.h, request_server.cpp).
//
// Each holder comes under a key (the address of its peer). A key alone on the server takes
// any place that is free: an office behind one address alone on the server got half the
// processors. While other keys are there (the caller says whether another address is on the
// server: request_line.h), the processors are shared among the keys as fair_places.h says: one
// key holds half of them at most, and keys that hold some take another place, of either kind,
// only while more than half the processors are free, the other half kept for keys that hold
// none; a key that holds none takes any place free for its kind, one beyond the processors
// included. With all eight places at one address's 150 books, a save from another took four
// times its time on an idle server (bench_save_beside_big_books, bench_save_beside_closed_books,
// 8 processors). The gate only counts: which query tries for a place first is the request
// line's order, and nothing waits in the gate.
//
// The request server takes a place for a query before a worker is given to it (TryEnter),
// so that a query waiting for its turn holds no worker: with 150 big books from each of two
// addresses, 56 of the 64 workers slept here and none was left for a 9-byte year list. The
// places are counted under the request server's lock (Serve), which its look at the line
// holds throughout: a place given back while it looked went to a key whose turn came after
// one that had found none.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "server/core/fair_places.h"

namespace velk::server {

class TurnGate {
 public:
  enum class Kind { kSmall, kBig };

  // A place inside the gate, given back when it ends.
  class Pass {
   public:
    Pass() = default;
    Pass(Pass&& o) noexcept : m_gate(std::exchange(o.m_gate, nullptr)), m_key(std::move(o.m_key)), m_kind(o.m_kind) {}
    Pass& operator=(Pass&& o) noexcept {
      if (this != &o) {
        Release();
        m_gate = std::exchange(o.m_gate, nullptr);
        m_key = std::move(o.m_key);
        m_kind = o.m_kind;
      }
      return *this;
    }
    ~Pass() { Release(); }
    explicit operator bool() const { return m_gate != nullptr; }
    Kind kind() const { return m_kind; }
    // A turn for a small answer made one for a big answer, when one is free (see above);
    // true once it is one.
    bool ForABigAnswer() {
      if (m_gate == nullptr) return false;
      if (m_kind == Kind::kSmall && m_gate->MakeBig(m_key)) m_kind = Kind::kBig;
      return m_kind == Kind::kBig;
    }
    void Release() {
      if (m_gate) std::exchange(m_gate, nullptr)->Leave(m_key, m_kind);
    }

   private:
    friend class TurnGate;
    Pass(TurnGate* gate, std::string key, Kind kind) : m_gate(gate), m_key(std::move(key)), m_kind(kind) {}
    TurnGate* m_gate = nullptr;
    std::string m_key;
    Kind m_kind = Kind::kSmall;
  };

  explicit TurnGate(int places)
      : m_places(places < 1 ? 1 : static_cast<std::size_t>(places)),
        m_beyond(std::max<std::size_t>(1, m_places / 4)),
        m_shares(m_places, 2) {}
  TurnGate(const TurnGate&) = delete;
  TurnGate& operator=(const TurnGate&) = delete;

  // The places beyond the processors, which only small answers take.
  int beyond() const { return static_cast<int>(m_beyond); }

  // A place now, when the key may take one; none else. othersThere: another key is on the
  // server (see above). The caller holds the gate's lock.
  Pass TryEnter(const std::string& key, Kind kind = Kind::kSmall, bool othersThere = false) {
    if (!MayTake(key, kind, othersThere)) return {};
    Add(m_insideOf[key], kind);
    Add(m_inside, kind);
    return Pass(this, key, kind);
  }
  // The gate's lock from now on, and what is called with it let go each time a place is
  // given back; its own lock and nothing when `lock` is null. Set while no place is held.
  void Serve(std::mutex* lock, std::function<void()> placeBack) {
    m_lock = lock != nullptr ? lock : &m_own;
    m_placeBack = std::move(placeBack);
  }
  // The places held, by all and by the key.
  int inside() {
    std::lock_guard<std::mutex> lock(*m_lock);
    return static_cast<int>(m_inside.all);
  }
  int insideOf(const std::string& key) {
    std::lock_guard<std::mutex> lock(*m_lock);
    return static_cast<int>(HeldBy(key).all);
  }

 private:
  // Places held, in all and of them for big answers.
  struct Held {
    std::size_t all = 0;
    std::size_t big = 0;
    std::size_t Of(Kind kind) const { return kind == Kind::kBig ? big : all - big; }
  };

  void Leave(const std::string& key, Kind kind) {
    {
      std::lock_guard<std::mutex> lock(*m_lock);
      if (const auto found = m_insideOf.find(key); found != m_insideOf.end()) {
        Remove(found->second, kind);
        if (found->second.all == 0) m_insideOf.erase(found);
      }
      Remove(m_inside, kind);
    }
    if (m_placeBack) m_placeBack();
  }

  // A small place of the key's made a big one: while it is counted among the small, fewer
  // than the places are held in all without it. The key holds as many places as before, so
  // its share is kept; the small place it leaves is given back.
  bool MakeBig(const std::string& key) {
    {
      std::lock_guard<std::mutex> lock(*m_lock);
      if (m_inside.all > m_places) return false;
      ++m_inside.big;
      ++m_insideOf[key].big;
    }
    if (m_placeBack) m_placeBack();
    return true;
  }

  static void Add(Held& held, Kind kind) {
    ++held.all;
    if (kind == Kind::kBig) ++held.big;
  }
  static void Remove(Held& held, Kind kind) {
    --held.all;
    if (kind == Kind::kBig) --held.big;
  }

  Held HeldBy(const std::string& key) const {
    const auto found = m_insideOf.find(key);
    return found == m_insideOf.end() ? Held{} : found->second;
  }

  // Lock held: whether the key may take a place of the kind now, shared with others or not
  // (see above).
  bool MayTake(const std::string& key, Kind kind, bool shared) const {
    const std::size_t small = m_inside.Of(Kind::kSmall);
    const bool free =
        kind == Kind::kBig ? m_inside.all < m_places : small < m_places && m_inside.all < m_places + m_beyond;
    if (!free) return false;
    const std::size_t own = HeldBy(key).all;
    return !shared || own == 0 || m_shares.MayTake(own, m_inside.all);
  }

  std::mutex m_own;
  std::mutex* m_lock = &m_own;  // over the counts
  const std::size_t m_places;   // the processors
  const std::size_t m_beyond;   // beyond them, for small answers only
  const FairPlaces m_shares;    // of the processors, while other keys are there
  Held m_inside;
  std::unordered_map<std::string, Held> m_insideOf;  // holders inside, by key
  std::function<void()> m_placeBack;
};

}  // namespace velk::server
