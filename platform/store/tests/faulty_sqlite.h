// Faults of SQLite's memory and reads that a test asks for, in the whole test program, for the
// tests of what a proof makes of failures that say nothing of the books. Linked into a test
// program, faulty_sqlite.cpp gives SQLite an allocator over its own before SQLite's first use,
// and puts a file system over the process's default one at the first call that asks for a
// misread; both hand every call on unchanged until a test asks for a fault.
#pragma once

#include <cstdint>
#include <string>

namespace velk::store::testing {

// SQLite's allocations fail from the n-th from now on, as memory that has run out (SQLite
// answers SQLITE_NOMEM); 0: none. Counts the allocations of every thread.
void FailSqliteAllocationsFrom(long n);
// SQLite's allocations since the last call to FailSqliteAllocationsFrom.
long SqliteAllocationsSince();

// The next read through SQLite of a file whose name ends in nameEnd that covers the byte at
// offset returns the file's bytes with that byte changed, as a disk or memory that fails
// once: SQLCipher then finds the page not authenticated, as it finds one after a failed
// allocation inside its cipher. The reads after it are the file's.
void MisreadOnce(const std::string& nameEnd, std::int64_t offset);
// Whether the misread asked for has not been met yet.
bool MisreadPending();

}  // namespace velk::store::testing
