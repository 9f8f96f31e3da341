// How the server's process keeps the memory of its answers. A list or a book answer is
// megabytes (10,000 goods records of 407 bytes, a book of 20,000 lines 4 MB, the rows read
// for them more), made and freed by every request, on up to 64 workers at once, each of which
// the C library gives an arena of its own. An arena keeps what it was given back up to its
// trim threshold, and blocks freed in its middle until a trim: left alone, every arena came
// to keep what its largest answers had freed (1.5 GB for a 17 MB database).
//
// So: answers are written into buffers the workers reuse (answer_buffers.h), blocks from
// kLargestHeapBlock up come from the system and go back at once, the workers share as many
// arenas as there are processors, an arena keeps at most kKeptFreeMemory at its top, and the
// keeper gives back what the arenas hold free: while the server works, whenever its
// resident size has grown by kResidentGrowthBound since the last time, and once it has been
// quiet for kQuietBeforeGivingBack (the answer buffers and every reader's page cache too).
//
// Not sooner: memory given back is faulted in again, page by page, by the first requests
// after it, and a trim holds each arena's lock while it walks it. Given back at the first
// quiet second (the buffers) and after ten (the readers' caches), an office's pause cost
// the next questions what their memory had to be made again: the relation list after a
// pause took 60-140 ms of the processor instead of 8-13 (2,000-2,600 pages faulted in), a
// balance sheet 80 instead of 5. While the server works, only what its work passed over
// goes (the caches of readers no query took, which stay in the process for other work).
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
// Quiet for so long, the office has stopped: 16 people asking once a second leave no second
// without a request, and a pause between a few people's questions is shorter.
inline constexpr std::chrono::seconds kQuietBeforeGivingBack{20};

// Sets the C library's thresholds. Process-wide; the server's assembly calls it at start.
void BoundAnswerMemory();
// The process's resident size in bytes (0 when it cannot be read).
std::size_t ResidentBytes();
// Gives the free memory of every arena back to the system.
void TrimFreeMemory();

// A thread that looks at the kept memory every period while it lives. The server worked in
// a period when an answer buffer was taken in it.
class AnswerMemoryKeeper {
 public:
  // passedOver, called after each period the server worked, gives back memory its work no
  // longer asks for (the caches of readers no query took for a while); all, called once the
  // server is quiet, gives back the rest of such memory (every reader's cache), which then
  // goes back to the system with a trim. Each says how many bytes.
  explicit AnswerMemoryKeeper(std::chrono::milliseconds period = std::chrono::seconds(1),
                              std::function<std::size_t()> passedOver = {}, std::function<std::size_t()> all = {},
                              std::chrono::milliseconds quietBeforeGivingBack = kQuietBeforeGivingBack);
  ~AnswerMemoryKeeper();
  AnswerMemoryKeeper(const AnswerMemoryKeeper&) = delete;
  AnswerMemoryKeeper& operator=(const AnswerMemoryKeeper&) = delete;

 private:
  void Run(std::chrono::milliseconds period, std::chrono::milliseconds quietBeforeGivingBack);

  std::function<std::size_t()> m_passedOver, m_all;

  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stopping = false;
  std::thread m_thread;
};

}  // namespace velk::server
