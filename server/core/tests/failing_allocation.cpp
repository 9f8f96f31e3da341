// The program's operator new and delete on malloc, with one failure a thread may ask for
// (failing_allocation.h).
#include "server/core/tests/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace velk::testing {
namespace {

thread_local bool t_failNext = false;

}  // namespace

void FailTheNextAllocationOfThisThread() { t_failNext = true; }

}  // namespace velk::testing

void* operator new(std::size_t size) {
  if (velk::testing::t_failNext) {
    velk::testing::t_failNext = false;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
