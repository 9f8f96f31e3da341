// The key derived once from a file's salt and passphrase (file_key.h): it opens the file as
// the passphrase does, at every page size a data folder has, it is shared by the
// connections for queries instead of derived for each, and a wrong passphrase is refused
// as before, without a word of either key in the failure.
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <string>

#include "platform/store/database.h"
#include "platform/store/file_key.h"
#include "platform/store/tests/temp_store.h"

namespace velk::store::testing {
namespace {

using FileKeyTest = TempStore;

long long CountRows(Database& db) {
  Statement s = db.Prepare("select count(*) from T");
  return s.Step() ? s.Int(0) : -1;
}

// A raw key derived otherwise than SQLCipher derives it (another salt, round count or
// length) opens no file, and every reader then fell back to deriving its own. New books
// have 4 KiB pages; earlier data folders the default 1 KiB without a note of it.
TEST_F(FileKeyTest, TheDerivedKeyAloneOpensAFileMadeWithThePassphraseAtEachPageSize) {
  for (const int pageSize : {0, 4096}) {
    SCOPED_TRACE(pageSize);
    const std::string path = PathOf("Made" + std::to_string(pageSize) + ".db");
    {
      Database made;
      made.Open(path, kKey, true, Database::Proof::kKey, pageSize);
      made.ExecScript("create table T(x); insert into T values('a'); insert into T values('b')");
    }
    const std::shared_ptr<const FileKey> key = FileKey::Of(path, kKey);
    ASSERT_NE(key, nullptr);
    const std::string raw(key->text());
    ASSERT_EQ(raw.size(), 67u);
    EXPECT_EQ(raw.substr(0, 2) + raw.substr(66), "x''");
    Database keyedRaw;
    keyedRaw.Open(path, raw, false, Database::Proof::kWholeFile);
    EXPECT_EQ(CountRows(keyedRaw), 2);
    Statement size = keyedRaw.Prepare("PRAGMA page_size");
    ASSERT_TRUE(size.Step());
    EXPECT_EQ(size.Int(0), pageSize == 0 ? 1024 : pageSize);
  }
}

// Each reader derived the key again, tens of milliseconds of the processor each. The
// connections for queries on one file share one derivation while one of them is open; a
// file made again (another salt) or another passphrase gets a key of its own, never the
// one kept for the old file.
TEST_F(FileKeyTest, ConnectionsForQueriesShareOneKeyWhileOneOfThemIsOpen) {
  const std::string path = PathOf("Current.db");
  db_.ExecScript("create table T(x); insert into T values(1)");
  Database first, second;
  first.OpenForQueries(path, kKey);
  second.OpenForQueries(path, kKey);
  EXPECT_EQ(CountRows(first), 1);
  EXPECT_EQ(CountRows(second), 1);
  std::weak_ptr<const FileKey> shared = FileKey::Of(path, kKey);
  EXPECT_EQ(shared.use_count(), 2);  // held by the two connections, derived for the first
  EXPECT_EQ(FileKey::Of(path, kKey).get(), shared.lock().get());
  EXPECT_NE(FileKey::Of(path, "another passphrase")->text(), shared.lock()->text());
  first.Close();
  second.Close();
  EXPECT_TRUE(shared.expired());

  db_.Close();
  const std::shared_ptr<const FileKey> before = FileKey::Of(path, kKey);
  const std::string beforeText(before->text());
  std::filesystem::remove(path);
  db_.Open(path, kKey, true);
  db_.ExecScript("create table T(x)");
  const std::shared_ptr<const FileKey> after = FileKey::Of(path, kKey);
  EXPECT_NE(after->text(), beforeText);
  Database reader;
  reader.OpenForQueries(path, kKey);
  EXPECT_EQ(CountRows(reader), 0);
}

// The writer's connection derived the key from the passphrase, and the first reader then
// derived it again: two derivations at every start of a server on its data folder. The
// writer's open of an existing file now keys it with the derived key and keeps it for the
// readers; a wrong passphrase is refused there as before.
TEST_F(FileKeyTest, TheWritersOpenOfAnExistingFileDerivesTheKeyTheReadersThenShare) {
  const std::string path = PathOf("Current.db");
  db_.ExecScript("create table T(x); insert into T values(1)");
  db_.Close();
  Database owner;
  owner.Open(path, kKey, false, Database::Proof::kWholeFile);
  EXPECT_EQ(CountRows(owner), 1);
  std::weak_ptr<const FileKey> kept = FileKey::Of(path, kKey);
  EXPECT_EQ(kept.use_count(), 1);  // the writer's
  Database reader;
  reader.OpenForQueries(path, kKey);
  EXPECT_EQ(CountRows(reader), 1);
  EXPECT_EQ(kept.use_count(), 2);
  owner.Close();
  reader.Close();
  EXPECT_TRUE(kept.expired());

  Database wrong;
  try {
    wrong.Open(path, "wrong passphrase", false);
    ADD_FAILURE() << "a wrong passphrase opened the file";
  } catch (const DbError& e) {
    EXPECT_EQ(e.code(), SQLITE_NOTADB);
  }
  EXPECT_FALSE(wrong.IsOpen());
}

// Pins a reader that a wrong passphrase opens, or whose failure quotes either key, and one
// that no longer opens when the derived key cannot be had (a file without its salt yet).
TEST_F(FileKeyTest, AWrongPassphraseIsRefusedAndAFileWithoutASaltStillOpensWithThePassphrase) {
  const std::string path = PathOf("Current.db");
  db_.ExecScript("create table T(x); insert into T values(1)");
  const std::string wrong = "wrong passphrase";
  const std::string wrongRaw(FileKey::Of(path, wrong)->text());
  for (const std::string& key : {wrong, wrongRaw}) {
    Database reader;
    try {
      reader.OpenForQueries(path, key);
      ADD_FAILURE() << "a wrong key opened the file";
    } catch (const DbError& e) {
      EXPECT_EQ(e.code(), SQLITE_NOTADB);
      for (const std::string& text : {std::string(e.what()), e.errstr(), e.detail()})
        for (const std::string& secret : {wrong, wrongRaw, wrongRaw.substr(2, 64), std::string(kKey)})
          EXPECT_EQ(text.find(secret), std::string::npos) << text;
    }
    EXPECT_FALSE(reader.IsOpen());
  }

  EXPECT_EQ(FileKey::Of(PathOf("Missing.db"), kKey), nullptr);
  const std::string unsalted = PathOf("Unsalted.db");
  {
    Database made;
    made.Open(unsalted, kKey, true);  // made, keyed, nothing written yet
  }
  EXPECT_EQ(FileKey::Of(unsalted, kKey), nullptr);
  Database reader;
  reader.OpenForQueries(unsalted, kKey);
  EXPECT_TRUE(reader.IsOpen());
}

}  // namespace
}  // namespace velk::store::testing
