// A server process on a SQLite other than the one the readers' kept page cache was proven on
// (named so to the store before the process's first open): its readers get SQLite's own
// page cache, and its start says so in one line. A test program of its own, since the store
// judges the SQLite under it once in a process, at the first open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/kept_page_cache.h"
#include "platform/store/test_hooks.h"
#include "platform/store/tests/temp_store.h"
#include "server/core/server_runtime.h"
#include "server/testing/temp_folder.h"

namespace velk::server {
namespace {

const store::detail::SqliteVersions kUnproven = {3040001, "4.5.6"};

class JudgedUnproven : public ::testing::Environment {
  void SetUp() override { ASSERT_TRUE(store::detail::JudgeSqliteVersionsAs(kUnproven)); }
};
[[maybe_unused]] ::testing::Environment* const kJudgedUnproven =
    ::testing::AddGlobalTestEnvironment(new JudgedUnproven);

class UnprovenSqliteTest : public store::testing::TempStore {};

// The kept page cache on a SQLite whose ways it was not proven on could hand back pages a
// commit changed. Here SQLite's own cache serves: a reader reads its whole file again at the
// first query after any commit.
TEST_F(UnprovenSqliteTest, AReaderReadsEveryPageAgainAfterACommit) {
  constexpr int kRows = 3000;
  db_.SetJournalMode(store::Database::JournalMode::kWriteAheadLog);
  db_.ExecScript("create table T(Id integer primary key, N integer, Pad blob)");
  {
    store::Transaction tx(db_);
    for (int id = 1; id <= kRows; ++id) db_.Exec("insert into T values(?,0,zeroblob(300))", id);
    tx.Commit();
  }
  store::Database reader;
  reader.OpenForQueries(PathOf("Current.db"), store::testing::kKey);
  reader.SetPageCacheKiB(64 * 1024);
  const auto sumOfN = [&reader] {
    store::Statement s = reader.Prepare("select sum(N), sum(length(Pad)) from T");
    return s.Step() ? s.Int(0) : -1;
  };
  ASSERT_EQ(sumOfN(), 0);
  const long long firstRead = reader.pagesRead();
  db_.Exec("update T set N=N+5 where Id=1234");
  EXPECT_EQ(sumOfN(), 5);
  EXPECT_GT(reader.pagesRead() - firstRead, firstRead * 9 / 10);
}

// The operator learns at the start, once, that queries read every page again after a save,
// and on which SQLite: the monitor and the standard error stream have the line.
TEST(UnprovenSqliteStartTest, TheStartSaysOnceThatSqlitesOwnPageCacheServes) {
  const std::string root = velk::testing::MakeTempFolder("velk-unproven");
  ServerSettings settings;
  settings.dataDir = root + "/data";
  settings.listenAddress = "127.0.0.1";
  settings.requestPort = settings.notifyPort = 0;
  std::vector<std::string> warnings;
  RuntimeSinks sinks;
  sinks.warning = [&warnings](const std::string& text) { warnings.push_back(text); };
  HandlerTable handlers;
  {
    ServerRuntime runtime(settings, handlers, std::move(sinks));
    ASSERT_EQ(runtime.Start(), ServerRuntime::StartResult::kStarted);
  }
  const std::string notice = store::KeptPageCacheNotice();
  EXPECT_NE(notice.find("SQLite 3.40.1 with SQLCipher 4.5.6"), std::string::npos) << notice;
  EXPECT_NE(notice.find("SQLite's own page cache serves"), std::string::npos) << notice;
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), notice), 1);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace velk::server
