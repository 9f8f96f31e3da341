// AnswerSizes: what the request server has learnt of the sizes of its queries' answers, so
// that a query asks for a turn of the right kind before it runs (turn_gate.h): one for a big
// answer when the same request (its number, its year selector and its body) last answered
// more than AnswerRoom::kSmallAnswer bytes, or, not answered yet, when its number has once
// answered that much; one for a small answer otherwise. A query that asked for a small one
// and whose answer outgrows it gives way and asks again for a big one (answer_claim.h), and
// its request is learnt big. So a year list, a lookup or a short list never asks among
// the books, nor does the book of an account with a few lines once it has answered
// small, while 150 connections asking one 5.9 MiB book ask for big turns from its first
// answer on. Sizes are learnt, not kept in a table of request numbers: a book is big or small
// by its account and its year, and a list by the rows the books hold.
//
// Only sizes are learnt: a query whose answer is small but whose work is long (a statement
// summing a whole year) asks for a small turn. At most kRemembered requests are kept; past
// that they are forgotten at once and learnt again.
//
// Thread-safe: the request loop asks, the workers learn, each holding no other lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace velk::server {

class AnswerSizes {
 public:
  static constexpr std::size_t kRemembered = 4096;

  // The request's key: its number, its year selector and its body.
  static std::uint64_t KeyOf(int requestNo, std::string_view dataSet, std::string_view body);

  // Whether the request asks for a turn for a big answer.
  bool AsksBig(std::uint64_t key, int requestNo) const;
  // The request was answered in `bytes` (or outgrew a small answer at them).
  void Learn(std::uint64_t key, int requestNo, long long bytes);

 private:
  mutable std::mutex m_mutex;
  std::unordered_map<std::uint64_t, bool> m_bigByKey;  // whether each request answered big last
  std::unordered_set<int> m_bigNumbers;                // the numbers that answered big once
};

}  // namespace velk::server
