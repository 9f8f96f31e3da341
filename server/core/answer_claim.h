// AnswerClaim: the room in the AnswerRoom that one answer takes as its body grows (the
// body's AnswerGrowth), under its peer's address. What it asks beyond what it holds it takes
// when it fits; when it does not, a query on a read snapshot waits for it before it builds
// more, or gives way: its room goes back and the request waits in line, without a slot,
// until room for what it asked has come back, and is built again then, on a turn for a big
// answer (turn_gate.h), with the room it asked taken ahead. Only such a query
// may be built again: its connection refuses every write, so it cannot have written (a
// request learnt writing never takes a snapshot). A request that stores something, or one
// whose answer is built under the writers' lock (a wait there would hold every writer), and
// an answer of at most AnswerRoom::kSmallAnswer bytes, never wait and are never built
// again: their bytes are counted over the cap. A connection hung up stops the building; a
// peer that has only finished sending has not gone (net::Socket::HungUp).
//
// A query on a read snapshot that holds a turn for a small answer (turn_gate.h) asks for a
// turn for a big one once its answer would pass AnswerRoom::kSmallAnswer; where none may be
// had at once it stops (kOutgrew), gives its turn back and is built again on a turn for a big
// answer, so that the turns kept for small answers are never held by a book for longer than
// it takes to build its first 64 KiB.
//
// Waiting with a read snapshot held: the wait holds the query's reader, its place among the
// queries at work and its read transaction, so it is bounded (the end of the request's wait
// for room, then the query gives way), ends as soon as its connection is hung up, and is one
// query's at a time (the room's rule), so that the others keep their places and a year-end
// that waits for the readers waits for that one at most that long. Room comes back from the
// peers that read, which the loop serves without any lock a query holds, so the wait never
// waits on itself.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include "platform/net/socket.h"
#include "server/core/answer_room.h"
#include "server/core/reply.h"
#include "server/core/turn_gate.h"

namespace velk::server {

class AnswerClaim final : public AnswerGrowth {
 public:
  enum class Outcome { kGrowing, kGaveWay, kPeerGone, kOutgrew };

  // mayWait: the request changes nothing (a request that stores something never waits: its
  // client would take a refusal for work not done). until: the end of its wait for room.
  // cut: the stop's grace is over, nothing waits any more.
  AnswerClaim(AnswerRoom& room, std::string address, const net::Socket& peer, bool mayWait, AnswerRoom::TimePoint until,
              const std::atomic<bool>& cut);
  AnswerClaim(const AnswerClaim&) = delete;
  AnswerClaim& operator=(const AnswerClaim&) = delete;

  // The query's turn among the queries, which outlives the building (see above).
  void HoldsATurn(TurnGate::Pass* turn) { m_turn = turn; }

  bool Grow(std::size_t bytes) override;
  // Takes the bytes ahead, when they fit: what an earlier building of the answer asked.
  void TakeAhead(long long bytes);
  // The answer is whole: the room it holds, its bytes exactly (counted over the cap for what
  // the body took without asking).
  AnswerRoom::Held Settle(std::size_t bytes);

  Outcome outcome() const { return m_outcome; }
  long long asked() const { return m_asked; }  // when it gave way or outgrew

 private:
  bool OutgrowsItsTurn(long long bytes);
  bool Stop(Outcome outcome);

  AnswerRoom& m_room;
  const std::string m_address;
  const net::Socket& m_peer;
  const bool m_mayWait;
  const AnswerRoom::TimePoint m_until;
  const std::atomic<bool>& m_cut;
  TurnGate::Pass* m_turn = nullptr;
  AnswerRoom::Held m_held;
  Outcome m_outcome = Outcome::kGrowing;
  long long m_asked = 0;
};

}  // namespace velk::server
