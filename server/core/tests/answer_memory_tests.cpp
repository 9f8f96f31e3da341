// The memory answers are built in: reused from one answer to the next, bounded in what is
// kept, and given back to the system instead of staying in the C library's arenas.
#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "server/core/answer_buffers.h"
#include "server/core/answer_memory.h"
#include "server/core/reply.h"

namespace velk::server {
namespace {

using namespace std::chrono_literals;

// Keeps the compiler from dropping an allocation whose bytes nothing reads.
void Touch(void* p, std::size_t size) {
  std::memset(p, 1, size);
  asm volatile("" : : "r"(p) : "memory");
}

// Every book answer was written into a fresh block of megabytes, whose pages the system
// faulted in and zeroed again for each request. An answer starts in the memory of the one
// before it.
TEST(AnswerBuffers, AnAnswerIsWrittenIntoTheMemoryOfTheAnswerBeforeIt) {
  AnswerBuffers::Shared().Release();
  constexpr int kBook = 1 << 20;
  {
    Reply first;
    first.Records(1, kBook);
  }
  Reply next;
  next.AddRecord(16);
  EXPECT_GE(next.body().capacity(), static_cast<std::size_t>(kBook));
  EXPECT_EQ(next.length(), 16);
}

// A list built row by row starts in the buffer given back last, most often a small answer's,
// and grew from there through fresh blocks of megabytes, faulted in and copied into at every
// step: the relation list was half of the server's time under the office's load. A body that
// outgrows its buffer moves into the smallest kept buffer large enough.
TEST(AnswerBuffers, AListThatOutgrowsItsBufferMovesIntoAKeptOneLargeEnough) {
  AnswerBuffers::Shared().Release();
  constexpr int kRow = 300, kRows = 10000;
  const char* large = nullptr;
  {
    Reply small;
    small.Records(1, kRow);
    Reply book;
    book.Records(1, 2 * kRow * kRows);
    large = book.body().data();
  }  // the small one goes back last: the next Reply starts in it
  Reply list;
  for (int i = 0; i < kRows; ++i) list.AddRecord(kRow).Int(0, 8, i);
  EXPECT_EQ(list.body().data(), large);
  ASSERT_EQ(list.length(), kRow * kRows);
  EXPECT_EQ(list.body()[static_cast<std::size_t>(kRow) * (kRows - 1)], '9');
}

// Kept buffers are memory the process holds while idle: a buffer too large to keep, or one
// past the bound of all kept, goes back to the C library, and Release gives back the rest.
TEST(AnswerBuffers, KeepsNoBufferPastItsBoundsAndReleasesTheRest) {
  AnswerBuffers buffers;
  std::vector<char> huge(AnswerBuffers::kLargestKept + 1);
  buffers.Give(std::move(huge));
  EXPECT_EQ(buffers.keptBytes(), 0u);
  for (std::size_t kept = 0; kept <= AnswerBuffers::kMostKept; kept += AnswerBuffers::kLargestKept) {
    std::vector<char> full;
    full.reserve(AnswerBuffers::kLargestKept);
    buffers.Give(std::move(full));
  }
  EXPECT_EQ(buffers.keptBytes(), AnswerBuffers::kMostKept);
  EXPECT_TRUE(buffers.Release());
  EXPECT_EQ(buffers.keptBytes(), 0u);
  EXPECT_EQ(buffers.TakeAtLeast(1).capacity(), 0u);
}

// Each request took a kept buffer, with the pages of the answer it had last held, as soon as
// it was taken up, and held it while it waited for its turn behind the queries at work: 64
// readers of 5.9 MiB books held 345 MB in buffers of answers not begun. A Reply takes its
// buffer when its body is first written.
TEST(AnswerBuffers, AnAnswerTakesNoBufferBeforeItsBodyIsWritten) {
  AnswerBuffers::Shared().Release();
  constexpr int kBook = 1 << 20;
  {
    Reply book;
    book.Records(1, kBook);
  }
  const std::size_t kept = AnswerBuffers::Shared().keptBytes();
  ASSERT_GE(kept, static_cast<std::size_t>(kBook));
  Reply waiting;
  EXPECT_EQ(waiting.body().capacity(), 0u);
  EXPECT_EQ(AnswerBuffers::Shared().keptBytes(), kept);
  waiting.AddRecord(16);
  EXPECT_GE(waiting.body().capacity(), static_cast<std::size_t>(kBook)) << "written into the book's memory";
}

// The server raised the C library's thresholds so far that each of 64 workers' arenas kept
// what its largest answers freed: 1.5 GB resident for a 17 MB database. A block of an
// answer's size, freed by the thread that made it, leaves no free memory behind in its arena.
TEST(AnswerMemory, ABlockOfAnAnswersSizeGoesBackToTheSystemWhenFreed) {
  BoundAnswerMemory();
  constexpr std::size_t kAnswer = 4u << 20;
  std::size_t keptBefore = 0, keptAfter = 0;
  std::thread worker([&] {
    void* warm = std::malloc(64);  // the thread's arena, made before the count
    keptBefore = mallinfo2().fordblks;
    void* answer = std::malloc(kAnswer);
    Touch(answer, kAnswer);
    std::free(answer);
    keptAfter = mallinfo2().fordblks;
    std::free(warm);
  });
  worker.join();
  EXPECT_LT(keptAfter, keptBefore + kAnswer / 2);
}

// Rows read by a busy time are many small blocks; freed below a block still in use they stay
// resident in the arena, which gives them back only when trimmed. Once the server is idle
// the keeper gives them back.
TEST(AnswerMemory, TheKeeperGivesBackWhatABusyTimeFreedOnceTheServerIsIdle) {
  BoundAnswerMemory();
  constexpr std::size_t kRow = 512, kRows = (96u << 20) / kRow;
  std::vector<void*> rows(kRows);
  void* pin = nullptr;
  for (void*& row : rows) {
    row = std::malloc(kRow);
    Touch(row, kRow);
  }
  pin = std::malloc(kRow);
  Touch(pin, kRow);
  for (void* row : rows) std::free(row);
  const std::size_t busy = ResidentBytes();
  ASSERT_GT(busy, 0u);
  AnswerMemoryKeeper keeper(10ms, {}, {}, 10ms);
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (ResidentBytes() + (48u << 20) > busy && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(5ms);
  EXPECT_LE(ResidentBytes() + (48u << 20), busy);
  std::free(pin);
}

// The readers' caches went after ten seconds without a query and the answer buffers after
// one, so a pause of the office cost its next questions all their memory again, faulted in
// page by page (a relation list 60-140 ms of the processor instead of 8-13). While the
// server is quiet the keeper asks for nothing until the quiet has lasted; after a period
// of work it asks for what the work passed over, and after the quiet for everything, once.
TEST(AnswerMemory, TheKeeperAsksForWhatWorkPassedOverAndForAllOnlyOnceTheServerHasBeenQuiet) {
  std::atomic<int> passedOver{0}, all{0};
  auto waitFor = [](const std::atomic<int>& count, int atLeast) {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (count < atLeast && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    return count >= atLeast;
  };
  {
    AnswerMemoryKeeper keeper(
        5ms, [&] { return std::size_t(++passedOver); }, [&] { return std::size_t(++all); }, 1h);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(passedOver, 0) << "asked while no request came";
    Reply answered;
    EXPECT_TRUE(waitFor(passedOver, 1));
  }
  EXPECT_EQ(all, 0) << "gave everything back before the quiet had lasted";
  AnswerMemoryKeeper keeper(
      5ms, [&] { return std::size_t(0); }, [&] { return std::size_t(++all); }, 50ms);
  EXPECT_TRUE(waitFor(all, 1));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(all, 1) << "given back again in the same quiet spell";
}

}  // namespace
}  // namespace velk::server
