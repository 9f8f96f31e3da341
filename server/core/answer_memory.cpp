// The C library's allocation thresholds and the keeper (see answer_memory.h).
#include "server/core/answer_memory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include "server/core/answer_buffers.h"

namespace velk::server {

void BoundAnswerMemory() {
  // Fixed values also end the C library's own raising of the thresholds to the largest
  // block freed so far, which put every later answer of that size in an arena for good.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeMemory));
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

AnswerMemoryKeeper::AnswerMemoryKeeper(std::chrono::milliseconds period, std::function<std::size_t()> releaseIdle)
    : m_releaseIdle(std::move(releaseIdle)), m_thread([this, period] { Run(period); }) {}

AnswerMemoryKeeper::~AnswerMemoryKeeper() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_one();
  m_thread.join();
}

// Idle: no answer buffer was taken during a whole period. The resident size after a trim is
// what the live work needs; growth beyond it is mostly memory freed and kept. A trim walks
// every arena's free blocks, so it runs at most once a period.
void AnswerMemoryKeeper::Run(std::chrono::milliseconds period) {
  AnswerBuffers& buffers = AnswerBuffers::Shared();
  std::unique_lock<std::mutex> lock(m_mutex);
  std::size_t takes = buffers.takes();
  std::size_t afterTrim = ResidentBytes();
  bool wasIdle = false;
  while (!m_wake.wait_for(lock, period, [this] { return m_stopping; })) {
    const std::size_t now = buffers.takes();
    const bool idle = now == takes;
    takes = now;
    if (idle && !wasIdle) buffers.Release();
    const bool released = m_releaseIdle && m_releaseIdle() > 0;
    if ((idle && !wasIdle) || released || ResidentBytes() > afterTrim + kResidentGrowthBound) {
      TrimFreeMemory();
      afterTrim = ResidentBytes();
    }
    wasIdle = idle;
  }
}

}  // namespace velk::server
