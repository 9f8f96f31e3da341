// How the server's process keeps the memory of its answers. A list answer is megabytes (10,000
// goods records of 407 bytes, the rows read for them several times that), made and freed by
// every request. By default the C library hands blocks that large back to the system at once
// and takes fresh ones for the next answer, whose every page then faults in and is zeroed
// again: on a virtual machine that costs more than reading and sorting the rows. Kept instead,
// up to a bound, the next answer reuses the same pages.
#pragma once

namespace velk::server {

// Blocks up to 32 MiB come from the heap and freed memory up to 64 MiB a heap stays with the
// process. Process-wide; the server's assembly calls it once at start.
void KeepAnswerMemory();

}  // namespace velk::server
