// AnswerBuffers: the memory answers are built in, lent to one request at a time and given
// back once its answer is sent, so that the next answer is written into pages the process
// already has instead of a fresh large block (a book of 20,000 lines is 4 MB, made and
// freed by every request that reads it).
//
// What is kept is bounded: a buffer larger than kLargestKept goes back to the C library,
// and so does any buffer that would take the buffers kept past kMostKept. Release gives
// every kept buffer back (the server idle).
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

namespace velk::server {

class AnswerBuffers {
 public:
  static constexpr std::size_t kLargestKept = 8u << 20;
  static constexpr std::size_t kMostKept = 64u << 20;

  // The process's buffers, which every Reply takes from.
  static AnswerBuffers& Shared();

  // Counts an answer begun: its body takes a buffer (TakeAtLeast) only once it is written.
  void AnswerBegun() { m_takes.fetch_add(1, std::memory_order_relaxed); }
  // An empty buffer of at least the capacity: the smallest kept one that has it, or none
  // (capacity 0) when no kept buffer is that large.
  std::vector<char> TakeAtLeast(std::size_t capacity);
  // Keeps the buffer's memory for a later Take, within the bounds; any thread.
  void Give(std::vector<char>&& buffer);
  // Gives every kept buffer back to the C library; true when there was one.
  bool Release();
  std::size_t keptBytes() const;
  // Answers begun and buffers taken so far: a count that stands still while no request is
  // answered.
  std::size_t takes() const { return m_takes.load(std::memory_order_relaxed); }

 private:
  mutable std::mutex m_mutex;
  std::vector<std::vector<char>> m_kept;
  std::size_t m_keptBytes = 0;
  std::atomic<std::size_t> m_takes{0};
};

}  // namespace velk::server
