// The C library's allocation thresholds and the keeper (see answer_memory.h).
#include "server/core/answer_memory.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "server/core/answer_buffers.h"

namespace velk::server {

void BoundAnswerMemory() {
  // Fixed values also end the C library's own raising of the thresholds to the largest
  // block freed so far, which put every later answer of that size in an arena for good.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeMemory));
  // Up to eight arenas a processor, the workers each took one of their own, and each kept
  // what was freed into it: with 32 clients reading books of 5.9 MiB the arenas held 250 MB
  // free at the peak. No more threads work at once than processors (the queries take turns
  // as many), and as many arenas served the mixed load of 64 clients as fast.
  mallopt(M_ARENA_MAX, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

std::size_t ResidentBytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  unsigned long size = 0, resident = 0;
  const bool read = std::fscanf(statm, "%lu %lu", &size, &resident) == 2;
  std::fclose(statm);
  return read ? resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

void TrimFreeMemory() { malloc_trim(0); }

AnswerMemoryKeeper::AnswerMemoryKeeper(std::chrono::milliseconds period, std::function<std::size_t()> passedOver,
                                       std::function<std::size_t()> all,
                                       std::chrono::milliseconds quietBeforeGivingBack)
    : m_passedOver(std::move(passedOver)),
      m_all(std::move(all)),
      m_thread([this, period, quietBeforeGivingBack] { Run(period, quietBeforeGivingBack); }) {}

AnswerMemoryKeeper::~AnswerMemoryKeeper() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_one();
  m_thread.join();
}

// The resident size after a trim is what the live work needs; growth beyond it is mostly
// memory freed and kept. A trim walks every arena's free blocks, so it runs at most once a
// period. What is given back at quiet is given back once a quiet spell.
void AnswerMemoryKeeper::Run(std::chrono::milliseconds period, std::chrono::milliseconds quietBeforeGivingBack) {
  AnswerBuffers& buffers = AnswerBuffers::Shared();
  std::unique_lock<std::mutex> lock(m_mutex);
  std::size_t takes = buffers.takes();
  std::size_t afterTrim = ResidentBytes();
  std::chrono::milliseconds quiet{0};
  bool givenBack = false;
  while (!m_wake.wait_for(lock, period, [this] { return m_stopping; })) {
    const std::size_t now = buffers.takes();
    const bool worked = now != takes;
    takes = now;
    quiet = worked ? std::chrono::milliseconds(0) : quiet + period;
    if (worked) {
      givenBack = false;
      if (m_passedOver) m_passedOver();
    }
    const bool giveBack = !givenBack && quiet >= quietBeforeGivingBack;
    if (giveBack) {
      buffers.Release();
      if (m_all) m_all();
      givenBack = true;
    }
    if (giveBack || ResidentBytes() > afterTrim + kResidentGrowthBound) {
      TrimFreeMemory();
      afterTrim = ResidentBytes();
    }
  }
}

}  // namespace velk::server
