// Memory that runs out on purpose, for the tests of what a failure to allocate leaves
// behind. Linked into a test program, failing_allocation.cpp replaces the program's
// operator new and delete: every allocation is malloc's, except the one a thread has asked to
// fail.
#pragma once

namespace velk::testing {

// The next operator new of the calling thread throws std::bad_alloc; the ones after it are
// served again.
void FailTheNextAllocationOfThisThread();

}  // namespace velk::testing
