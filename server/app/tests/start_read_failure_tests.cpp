// The built kestrune started on books a kill left with their log beside, on a disk that fails
// every read of Current.db from some moment of the start on: whichever step of the start
// meets the failure, the start is refused in the table's words and its exit status, and
// the books are left for the start after the disk is mended.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>

#include "server/core/open_refusal.h"
#include "server/testing/child_process.h"
#include "server/testing/kestrune_process.h"

namespace velk::testing {
namespace {

namespace fs = std::filesystem;

// The reads below the first count that lets the start serve, each tried: the last reads of
// the open's proof and every read of the steps after it (the stored day).
constexpr long long kReadsBeforeServing = 16;

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// A copy of the books started with every read of its Current.db failing after `reads` reads.
struct FailingStart {
  FailingStart(const std::string& books, long long reads) {
    fs::copy(books, process.dataDir(), fs::copy_options::recursive);
    process.FailReadsOfAfter(process.dataDir() + "/Current.db", reads);
    served = process.Start();
    status = served ? process.Stop() : process.Kill(SIGKILL);
    err = ReadTextFile(process.workDir() + "/kestrune.err");
  }
  KestruneProcess process;
  bool served = false;
  int status = -1;
  std::string err;
};

// Every read failing after the proof read Current.db whole (the start read the stored day
// of the books next) ended the server with an abort and a core dump, "terminate called
// after throwing an instance of 'velk::store::DbError'", the cause said nowhere: the reads
// of the start's steps after the open were outside every catch. Each count of reads below
// the first that serves, the open's last reads and the later steps' alike, is refused in
// the disk's words of the table with status 1, and the same books then open whole.
TEST(StartReadFailure, AReadFailingInAnyStepOfTheStartIsRefusedInTheDisksWordsAndLeavesTheBooks) {
  KestruneProcess books;
  ASSERT_TRUE(books.AddAdministrator("admin", "pw")) << books.lastError();
  ASSERT_TRUE(books.Start()) << books.lastError() << books.Output();
  ASSERT_TRUE(books.EstablishAccounts("admin", "pw")) << books.lastError();
  books.Kill(SIGKILL);
  ASSERT_GT(fs::file_size(books.dataDir() + "/Current.db-wal"), 0u);

  // The fewest reads that let the start serve: a start that was let fewer did not.
  long long refused = 0, serves = 1;
  while (!FailingStart(books.dataDir(), serves).served) {
    refused = serves;
    serves *= 2;
    ASSERT_LT(serves, 1 << 20) << "no count of reads lets the start serve";
  }
  while (serves - refused > 1) {
    const long long middle = (refused + serves) / 2;
    (FailingStart(books.dataDir(), middle).served ? serves : refused) = middle;
  }

  for (long long reads = std::max(0LL, serves - kReadsBeforeServing); reads < serves; ++reads) {
    SCOPED_TRACE("reads before the failure: " + std::to_string(reads));
    FailingStart start(books.dataDir(), reads);
    if (start.served) continue;  // the reader threads took some of the reads first
    EXPECT_EQ(start.status, 1) << start.err;
    EXPECT_EQ(FirstLine(start.err), server::MSG_DISK_FAILED) << start.err;
    EXPECT_NE(start.err.find("disk I/O error"), std::string::npos) << start.err;

    start.process.FailReadsOfAfter("", -1);
    ASSERT_TRUE(start.process.Start()) << start.process.lastError() << start.process.Output();
    EXPECT_EQ(start.process.Session("admin", "pw").Login(), 1) << "the accounts established before the kill";
  }
}

}  // namespace
}  // namespace velk::testing
