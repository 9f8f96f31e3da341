// AnswerRoom: see answer_room.h.
#include "server/core/answer_room.h"

#include <algorithm>
#include <utility>

namespace velk::server {
namespace {

using Clock = std::chrono::steady_clock;

// How often the answer that waits for room looks whether it is still wanted (its peer there).
constexpr auto kLookAgain = std::chrono::milliseconds(50);

}  // namespace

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

AnswerRoom::InLine::InLine(InLine&& o) noexcept
    : m_room(std::exchange(o.m_room, nullptr)), m_address(std::move(o.m_address)) {}

AnswerRoom::InLine& AnswerRoom::InLine::operator=(InLine&& o) noexcept {
  if (this != &o) {
    Release();
    m_room = std::exchange(o.m_room, nullptr);
    m_address = std::move(o.m_address);
  }
  return *this;
}

void AnswerRoom::InLine::Release() {
  if (m_room != nullptr) std::exchange(m_room, nullptr)->Leave(m_address);
}

AnswerRoom::AnswerRoom(long long cap, long long share, std::function<void()> changed)
    : m_cap(cap), m_share(share), m_reserve(cap / 4), m_changed(std::move(changed)) {}

bool AnswerRoom::HasRoom(const std::string& address, long long bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const bool room = bytes <= 0 || Fits(address, 0, bytes);
  if (!room) m_wanted = true;
  return room;
}

bool AnswerRoom::Grow(const std::string& address, Held& held, long long bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (bytes > held.m_bytes && !Fits(address, held.m_bytes, bytes - held.m_bytes)) return false;
  Take(address, held, bytes);
  return true;
}

void AnswerRoom::GrowAnyway(const std::string& address, Held& held, long long bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Take(address, held, bytes);
}

AnswerRoom::Held AnswerRoom::HoldAnyway(const std::string& address, long long bytes) {
  Held held;
  GrowAnyway(address, held, bytes);
  return held;
}

void AnswerRoom::Trim(Held& held, long long bytes) {
  if (held.m_room == nullptr || bytes >= held.m_bytes) return;
  if (bytes <= 0) {
    held.Release();
    return;
  }
  const long long back = held.m_bytes - bytes;
  held.m_bytes = bytes;
  GiveBack(*held.m_peer, back);  // the peer still holds these bytes: it stays
}

AnswerRoom::InLine AnswerRoom::LineUp(const std::string& address, long long bytes, Tell tell) {
  InLine inLine;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    Wait(address, bytes);
    inLine.m_room = this;
    inLine.m_address = address;
  }
  if (m_changed && tell == Tell::kChanged) m_changed();
  return inLine;
}

// Lock held: one more request of the address waits, for `bytes` more.
void AnswerRoom::Wait(const std::string& address, long long bytes) {
  Waits& waits = m_inLine[address];
  if (waits.requests++ == 0) waits.since = Clock::now();
  waits.least = waits.requests == 1 ? bytes : std::min(waits.least, bytes);
}

void AnswerRoom::Leave(const std::string& address) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    OutOfLine(address);
  }
  m_cameBack.notify_all();
}

// Lock held: a request that waited for room goes. The answers it held back may grow again:
// the one waiting for room looks again at once, those in line when the request server looks
// at them next.
void AnswerRoom::OutOfLine(const std::string& address) {
  if (const auto found = m_inLine.find(address); found != m_inLine.end() && --found->second.requests == 0)
    m_inLine.erase(found);
}

AnswerRoom::Waited AnswerRoom::WaitToGrow(const std::string& address, Held& held, long long bytes, TimePoint until,
                                          const std::function<bool()>& wanted) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_wanted = true;
  if (m_waiting) return Waited::kGiveWay;
  m_waiting = true;
  Wait(address, bytes - held.m_bytes);
  lock.unlock();
  if (m_changed) m_changed();
  lock.lock();
  Waited waited;
  for (;;) {
    if (bytes <= held.m_bytes || Fits(address, held.m_bytes, bytes - held.m_bytes)) {
      Take(address, held, bytes);
      waited = Waited::kGrown;
      break;
    }
    if (!wanted()) {
      waited = Waited::kNotWanted;
      break;
    }
    const TimePoint now = Clock::now();
    if (now >= until) {
      waited = Waited::kTimedOut;
      break;
    }
    m_wanted = true;
    m_cameBack.wait_until(lock, std::min(until, now + kLookAgain));
  }
  m_waiting = false;
  OutOfLine(address);
  return waited;
}

void AnswerRoom::Taken(const Held& held, Reading reading) {
  if (held.m_peer == nullptr) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  const TimePoint now = Clock::now();
  held.m_peer->lastTaken = now;
  if (reading == Reading::kLate) return;
  m_read[held.m_peer->address] = now;
  if (m_read.size() < m_forgetReadAt) return;
  std::erase_if(m_read, [now](const auto& entry) { return now - entry.second >= kReadsLately; });
  m_forgetReadAt = std::max(kForgetReadAtLeast, 2 * m_read.size());
}

void AnswerRoom::LeftUnread(const std::string& address) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_read.erase(address);
}

AnswerRoom::TimePoint AnswerRoom::LastTaken(const std::string& address) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto found = m_peers.find(address);
  return found == m_peers.end() ? TimePoint{} : found->second.lastTaken;
}

std::unordered_map<std::string, AnswerRoom::Waits> AnswerRoom::Waiting() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_inLine;
}

AnswerRoom::Counts AnswerRoom::counts() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  int waiting = 0;
  for (const auto& [address, waits] : m_inLine) waiting += waits.requests;
  return {m_held, m_peak, waiting};
}

// `mine`: what the answer holds already, of the address's bytes and of the server's.
bool AnswerRoom::Fits(const std::string& address, long long mine, long long bytes) const {
  const long long peerHeld = HeldBy(address);
  const bool alone = peerHeld == mine;  // the address holds no other answer
  if (AnotherGoesFirst(address, peerHeld, alone)) return false;
  if (m_held == mine) return true;  // the server's only answer
  if (alone) return m_held + bytes <= m_cap;
  return peerHeld + bytes <= m_share && m_held + bytes <= m_cap - m_reserve;
}

long long AnswerRoom::HeldBy(const std::string& address) const {
  const auto found = m_peers.find(address);
  return found == m_peers.end() ? 0 : found->second.held;
}

// When the address's clients last took bytes of an answer, within kReadsLately; {} when
// they have not since, or an answer of the address was let go unread after.
AnswerRoom::TimePoint AnswerRoom::LastRead(const std::string& address, TimePoint now) const {
  const auto found = m_read.find(address);
  return found != m_read.end() && now - found->second < kReadsLately ? found->second : TimePoint{};
}

// Whether a request of another address that goes before the address (which holds `held`, and
// holds no answer but this one when `alone`) waits for room: one whose clients read later,
// waiting for room its share has (for room of the server's); of those whose clients read as
// lately (none, say), one that holds less, but not before an address's only answer. One
// ranking, so that the first of those waiting is never held back.
bool AnswerRoom::AnotherGoesFirst(const std::string& address, long long held, bool alone) const {
  if (m_inLine.empty()) return false;
  const TimePoint now = Clock::now();
  const TimePoint mine = LastRead(address, now);
  for (const auto& [waiting, waits] : m_inLine) {
    if (waiting == address) continue;
    const TimePoint theirs = LastRead(waiting, now);
    const long long own = HeldBy(waiting);
    if (theirs > mine && (own == 0 || own + waits.least <= m_share)) return true;  // an only answer fits the share
    if (theirs == mine && !alone && own < held) return true;
  }
  return false;
}

// Lock held: the answer holds `bytes` from now on (never fewer than it holds).
void AnswerRoom::Take(const std::string& address, Held& held, long long bytes) {
  const long long more = bytes - held.m_bytes;
  if (more <= 0) return;
  if (held.m_room == nullptr) {
    const auto [it, added] = m_peers.try_emplace(address);
    if (added) it->second.address = address;
    held.m_room = this;
    held.m_peer = &it->second;
  }
  held.m_peer->held += more;
  held.m_bytes = bytes;
  m_held += more;
  m_peak = std::max(m_peak, m_held);
}

// Wakes the answer that waits for room, and what found none in line since bytes last came
// back, with the lock let go.
void AnswerRoom::GiveBack(Peer& peer, long long bytes) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_held -= bytes;
  if ((peer.held -= bytes) == 0) m_peers.erase(m_peers.find(peer.address));
  const bool wanted = std::exchange(m_wanted, false);
  lock.unlock();
  m_cameBack.notify_all();
  if (wanted && m_changed) m_changed();
}

}  // namespace velk::server
