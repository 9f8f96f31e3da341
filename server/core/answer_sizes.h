// AnswerSizes: what the request server has learnt of the sizes of its queries' answers, so
// that a query asks for a turn of the right kind before it runs (turn_gate.h): one for a big
// answer when the same request (its number, its year selector and its body) last answered
// more than AnswerRoom::kSmallAnswer bytes, one for a small answer otherwise and when it has
// not answered yet; one that outgrows its small turn takes a big one (answer_claim.h) and is
// learnt big. A request not answered yet asked as its number once had: the first look at an
// account's book of a few hundred bytes waited behind the readers of the cash book (2 s beside
// 64 of them). Only sizes are learnt: a small answer of long work asks for a small turn. At
// most kRemembered requests are kept, the one learnt longest ago forgotten first: forgetting
// all at once made most looks of a working office first looks.
//
// Thread-safe: the request loop asks, the workers learn, each holding no other lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace velk::server {

class AnswerSizes {
 public:
  static constexpr std::size_t kRemembered = 4096;

  // The request's key: its number, its year selector and its body.
  static std::uint64_t KeyOf(int requestNo, std::string_view dataSet, std::string_view body);

  // Whether the request asks for a turn for a big answer.
  bool AsksBig(std::uint64_t key) const;
  // The bytes the request was last answered in; 0 when not learnt.
  long long Size(std::uint64_t key) const;
  // The request was answered in `bytes` (or outgrew a small answer at them).
  void Learn(std::uint64_t key, long long bytes);

 private:
  struct Learnt {
    long long bytes = 0;
    std::list<std::uint64_t>::iterator at;  // in m_order
  };
  mutable std::mutex m_mutex;
  std::unordered_map<std::uint64_t, Learnt> m_learnt;
  std::list<std::uint64_t> m_order;  // the keys, the one learnt longest ago first
};

}  // namespace velk::server
