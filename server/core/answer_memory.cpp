// The C library's allocation thresholds (see answer_memory.h).
#include "server/core/answer_memory.h"

#include <malloc.h>

namespace velk::server {

void KeepAnswerMemory() {
  constexpr int kLargestHeapBlock = 32 << 20;  // the most glibc's heaps serve
  constexpr int kKeptFreeMemory = 64 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
}

}  // namespace velk::server
