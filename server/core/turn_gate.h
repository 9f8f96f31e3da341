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
// processors. While other keys are there (for TryEnter: the caller says whether another
// address is on the server, request_line.h; for Enter: another key waits in it), the
// processors are shared among the keys as fair_places.h says: one key holds half of them at
// most, and keys that hold some take another place, of either kind, only while more than half
// the processors are free, the other half kept for keys that hold none; a key that holds none
// takes any place free for its kind, one beyond the processors included. A place that comes
// free goes to the first waiting of the key with the fewest inside, of those that may take
// one; under one key, in the order they came. So one address's burst of big books neither
// keeps another's book waiting for all of them, nor takes every processor from the saves of
// the others while they ask: with all eight places at one address's 150 books, a save from
// another took four times its time on an idle server (bench_save_beside_big_books,
// bench_save_beside_closed_books, 8 processors).
//
// The request server takes a place for a query before a worker is given to it (TryEnter),
// so that a query waiting for its turn holds no worker: with 150 big books from each of two
// addresses, 56 of the 64 workers slept here and none was left for a 9-byte year list. It
// hears of every place given back (SetPlaceBack). Enter, which waits, serves the callers
// that hold a thread of their own anyway.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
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

  // Waits until it is let in (see above).
  Pass Enter(const std::string& key = {}, Kind kind = Kind::kSmall) {
    std::unique_lock<std::mutex> lock(m_mutex);
    Waiter self{key, kind};
    m_waiting.push_back(&self);
    LetIn();
    m_turn.wait(lock, [&] { return self.in; });
    return Pass(this, key, kind);
  }
  // A place now, when the key may take one; none else. othersThere: another key is on the
  // server (see above). For tries made in turn, one key after another (a look of the request
  // server), the look notes the keys that found none, and when a try of each kind first found
  // none: a place given back later in the look is left to the look that its call back
  // brings, where the keys take their turns again, and not taken by a key whose turn came
  // after.
  class Look {
   public:
    // Whether the key found no place of the kind in this look.
    bool Missed(const std::string& key, Kind kind) const { return m_keys[Index(kind)].contains(key); }

   private:
    friend class TurnGate;
    std::uint64_t m_missed[2] = {0, 0};  // the places given back when a try first found none; 0: none has
    std::unordered_set<std::string> m_keys[2];
  };
  Pass TryEnter(const std::string& key, Kind kind, bool othersThere, Look& look) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::uint64_t& missed = look.m_missed[Index(kind)];
    if (missed != 0 && missed != m_givenBack) return {};
    if (!MayTake(key, kind, othersThere || EnterWaitsBeside(key, kind, nullptr))) {
      if (missed == 0) missed = m_givenBack;
      look.m_keys[Index(kind)].insert(key);
      return {};
    }
    TakePlace(key, kind);
    return Pass(this, key, kind);
  }
  Pass TryEnter(const std::string& key, Kind kind = Kind::kSmall, bool othersThere = false) {
    Look alone;
    return TryEnter(key, kind, othersThere, alone);
  }
  // Called, with the gate's lock let go, each time a place is given back. Set while no
  // place is held.
  void SetPlaceBack(std::function<void()> placeBack) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_placeBack = std::move(placeBack);
  }
  int waiting() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_waiting.size());
  }
  // The places held, by all and by the key.
  int inside() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_inside.all);
  }
  int insideOf(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(HeldBy(key).all);
  }

 private:
  struct Waiter {
    const std::string& key;
    Kind kind;
    bool in = false;
  };
  // Places held, in all and of them for big answers.
  struct Held {
    std::size_t all = 0;
    std::size_t big = 0;
    std::size_t Of(Kind kind) const { return kind == Kind::kBig ? big : all - big; }
  };

  static std::size_t Index(Kind kind) { return kind == Kind::kBig ? 1 : 0; }

  void Leave(const std::string& key, Kind kind) {
    std::function<void()> placeBack;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (const auto found = m_insideOf.find(key); found != m_insideOf.end()) {
        Remove(found->second, kind);
        if (found->second.all == 0) m_insideOf.erase(found);
      }
      Remove(m_inside, kind);
      ++m_givenBack;
      LetIn();
      placeBack = m_placeBack;
    }
    m_turn.notify_all();
    if (placeBack) placeBack();
  }

  // A small place of the key's made a big one: while it is counted among the small, fewer
  // than the places are held in all without it. The key holds as many places as before, so
  // its share is kept; the small place it leaves is given back.
  bool MakeBig(const std::string& key) {
    std::function<void()> placeBack;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_inside.all > m_places) return false;
      ++m_inside.big;
      ++m_insideOf[key].big;
      ++m_givenBack;
      LetIn();
      placeBack = m_placeBack;
    }
    m_turn.notify_all();
    if (placeBack) placeBack();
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

  // Mutex held: whether the key may take a place of the kind now, shared with others or not
  // (see above).
  bool MayTake(const std::string& key, Kind kind, bool shared) const {
    const std::size_t small = m_inside.Of(Kind::kSmall);
    const bool free =
        kind == Kind::kBig ? m_inside.all < m_places : small < m_places && m_inside.all < m_places + m_beyond;
    if (!free) return false;
    const std::size_t own = HeldBy(key).all;
    return !shared || own == 0 || m_shares.MayTake(own, m_inside.all);
  }

  // Mutex held: whether a holder of another key waits in Enter for a place of the kind (but
  // `self`).
  bool EnterWaitsBeside(const std::string& key, Kind kind, const Waiter* self) const {
    return std::any_of(m_waiting.begin(), m_waiting.end(),
                       [&](const Waiter* w) { return w != self && w->kind == kind && w->key != key; });
  }

  void TakePlace(const std::string& key, Kind kind) {
    Add(m_insideOf[key], kind);
    Add(m_inside, kind);
  }

  // Mutex held: the places free go to the waiting (see above).
  void LetIn() {
    for (;;) {
      auto next = m_waiting.end();
      for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
        const Waiter& w = **it;
        if (MayTake(w.key, w.kind, EnterWaitsBeside(w.key, w.kind, &w)) &&
            (next == m_waiting.end() || HeldBy(w.key).all < HeldBy((*next)->key).all))
          next = it;
      }
      if (next == m_waiting.end()) return;
      (*next)->in = true;
      TakePlace((*next)->key, (*next)->kind);
      m_waiting.erase(next);
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_turn;
  const std::size_t m_places;  // the processors
  const std::size_t m_beyond;  // beyond them, for small answers only
  const FairPlaces m_shares;   // of the processors, while other keys are there
  Held m_inside;
  std::list<Waiter*> m_waiting;                      // in the order they came
  std::unordered_map<std::string, Held> m_insideOf;  // holders inside, by key
  std::function<void()> m_placeBack;
  std::uint64_t m_givenBack = 1;  // the places given back, counted from 1
};

}  // namespace velk::server
