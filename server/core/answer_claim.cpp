// AnswerClaim: see answer_claim.h.
#include "server/core/answer_claim.h"

#include <utility>

#include "server/core/snapshot_readers.h"

namespace velk::server {

AnswerClaim::AnswerClaim(AnswerRoom& room, std::string address, const net::Socket& peer, bool mayWait,
                         AnswerRoom::TimePoint until, const std::atomic<bool>& cut)
    : m_room(room), m_address(std::move(address)), m_peer(peer), m_mayWait(mayWait), m_until(until), m_cut(cut) {}

bool AnswerClaim::Grow(std::size_t size) {
  const auto bytes = static_cast<long long>(size);
  // A building stopped still writes the failure's few bytes, which go nowhere.
  if (m_outcome != Outcome::kGrowing) return bytes <= AnswerRoom::kSmallAnswer;
  if (OutgrowsItsTurn(bytes)) {
    m_asked = bytes;
    return Stop(Outcome::kOutgrew);
  }
  if (bytes <= m_held.bytes()) return true;
  if (bytes <= AnswerRoom::kSmallAnswer || !m_mayWait || m_cut) {
    m_room.GrowAnyway(m_address, m_held, bytes);
    return true;
  }
  if (m_peer.HungUp()) return Stop(Outcome::kPeerGone);
  if (m_room.Grow(m_address, m_held, bytes)) return true;
  if (!SnapshotReaders::Lease::HeldByThisThread()) {
    m_room.GrowAnyway(m_address, m_held, bytes);
    return true;
  }
  const auto wanted = [this] { return !m_cut && !m_peer.HungUp(); };
  switch (m_room.WaitToGrow(m_address, m_held, bytes, m_until, wanted)) {
    case AnswerRoom::Waited::kGrown: return true;
    case AnswerRoom::Waited::kNotWanted: return Stop(Outcome::kPeerGone);
    case AnswerRoom::Waited::kGiveWay:
    case AnswerRoom::Waited::kTimedOut: m_asked = bytes; return Stop(Outcome::kGaveWay);
  }
  return Stop(Outcome::kGaveWay);
}

// Past a small answer on a turn for a small one that cannot be made one for a big answer now;
// only a query on a read snapshot can be built again. Asked before the room held is looked at:
// the room an earlier building asked, taken ahead, is no turn for a big answer.
bool AnswerClaim::OutgrowsItsTurn(long long bytes) {
  if (bytes <= AnswerRoom::kSmallAnswer || m_turn == nullptr || !*m_turn) return false;
  if (!m_mayWait || m_cut || !SnapshotReaders::Lease::HeldByThisThread()) return false;
  return !m_turn->ForABigAnswer();
}

void AnswerClaim::TakeAhead(long long bytes) {
  if (bytes > 0) m_room.Grow(m_address, m_held, bytes);
}

AnswerRoom::Held AnswerClaim::Settle(std::size_t size) {
  const auto bytes = static_cast<long long>(size);
  if (bytes > m_held.bytes()) m_room.GrowAnyway(m_address, m_held, bytes);
  m_room.Trim(m_held, bytes);
  return std::move(m_held);
}

// The room is kept until the claim ends, after the building has unwound and its bytes are
// gone: given back here, another answer could grow into it while these bytes still live.
bool AnswerClaim::Stop(Outcome outcome) {
  m_outcome = outcome;
  return false;
}

}  // namespace velk::server
