// How the server's process keeps the memory of its answers. A list or a book answer is
// megabytes (10,000 goods records of 407 bytes, a book of 20,000 lines 4 MB, the rows read
// for them more), made and freed by every request, on up to 64 workers at once, each of which
// the C library gives an arena of its own. An arena keeps what it was given back up to its
// trim threshold, and blocks freed in its middle until a trim: left alone, every arena came
// to keep what its largest answers had freed (1.5 GB for a 17 MB database).
//
// So: answers are written into buffers the workers reuse (answer_buffers.h), blocks from
// kLargestHeapBlock up come from the system and go back at once, an arena keeps at most
// kKeptFreeMemory at its top, and the keeper gives back what the arenas hold free: while the
// server is busy, whenever its resident size has grown by kResidentGrowthBound since the
// last time, and once it is idle (the answer buffers too).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>

namespace velk::server {

inline constexpr std::size_t kLargestHeapBlock = 512u << 10;
inline constexpr std::size_t kKeptFreeMemory = 2u << 20;
inline constexpr std::size_t kResidentGrowthBound = 64u << 20;

// Sets the C library's thresholds. Process-wide; the server's assembly calls it at start.
void BoundAnswerMemory();
// The process's resident size in bytes (0 when it cannot be read).
std::size_t ResidentBytes();
// Gives the free memory of every arena back to the system.
void TrimFreeMemory();

// A thread that looks at the kept memory every period while it lives.
class AnswerMemoryKeeper {
 public:
  // releaseIdle, called every period, gives back memory held for work no longer asked (the
  // readers' page caches) and says how many bytes; they go back to the system with a trim.
  explicit AnswerMemoryKeeper(std::chrono::milliseconds period = std::chrono::seconds(1),
                              std::function<std::size_t()> releaseIdle = {});
  ~AnswerMemoryKeeper();
  AnswerMemoryKeeper(const AnswerMemoryKeeper&) = delete;
  AnswerMemoryKeeper& operator=(const AnswerMemoryKeeper&) = delete;

 private:
  void Run(std::chrono::milliseconds period);

  std::function<std::size_t()> m_releaseIdle;

  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stopping = false;
  std::thread m_thread;
};

}  // namespace velk::server
