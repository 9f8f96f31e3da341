// CDBAccess on a temporary data folder: making the folder and the encrypted database, the
// first-start preparation, keeping data across starts, refusing a wrong key, and the
// year tests that decide which file a request reaches.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/store/file_key.h"
#include "platform/store/record_reader.h"
#include "server/core/db_access.h"
#include "server/core/open_refusal.h"
#include "server/core/schema.h"
#include "server/core/tests/data_folder_fixture.h"
#include "server/core/tests/failing_allocation.h"
#include "wire/status.h"

namespace velk::server {
namespace {

class DbAccessTest : public DataFolderTest {
 protected:
  // A later start of the server on the same folder.
  void Reopen() { Start(); }
};

// A fresh machine: the folder and the database file are private (a copy of the folder
// keeps the modes), the database exists and is encrypted, and the first start leaves
// exactly one SystemPara row with the accounts not yet established.
TEST_F(DbAccessTest, FirstStartMakesAPrivateFolderAndAnEncryptedInitialisedDatabase) {
  Start();
  struct stat st {};
  ASSERT_EQ(::stat(settings.dataDir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(dba->CurrentPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  std::ifstream file(dba->CurrentPath(), std::ios::binary);
  std::string head(16, '\0');
  file.read(head.data(), 16);
  EXPECT_NE(head, std::string("SQLite format 3\0", 16));

  store::CRecordReader r;
  r.Open(dba->current(), "select * from SystemPara");
  ASSERT_EQ(r.RecordCount(), 1);
  EXPECT_FALSE(r.GetBool("IsAccEstablished"));
  EXPECT_EQ(r.GetString("CreateTime"), r.GetString("CurrentSystemTime"));
  EXPECT_EQ(r.GetString("CurrentAccDate"), r.GetString("CreateTime").substr(0, 10));
  EXPECT_EQ(Int("select count(*) from Years"), 0);
}

// A later start must keep the data: the preparation runs only while SystemPara is empty.
TEST_F(DbAccessTest, LaterStartKeepsTheData) {
  Start();
  dba->current().Exec("insert into Years(TheYear,IsCurrent) values('2024',1)");
  Reopen();
  EXPECT_EQ(Int("select count(*) from Years"), 1);
  EXPECT_EQ(Int("select count(*) from SystemPara"), 1);
}

// A database whose SystemPara was emptied counts as never initialised: the business tables
// are emptied (sub-accounts only those with flag 1) and a new SystemPara row is written.
TEST_F(DbAccessTest, EmptySystemParaRunsTheFirstStartPreparationAgain) {
  Start();
  store::Database& db = dba->current();
  db.Exec("insert into Years(TheYear,IsCurrent) values('2024',1)");
  db.Exec("insert into SubAccounts(LedgerId,AccountId,AccountName,Flag) values(9999,1,'a',1)");
  db.Exec("insert into SubAccounts(LedgerId,AccountId,AccountName,Flag) values(9999,2,'b',0)");
  db.Exec("delete from SystemPara");
  Reopen();
  EXPECT_EQ(Int("select count(*) from Years"), 0);
  EXPECT_EQ(Int("select count(*) from SubAccounts where LedgerId=9999 and Flag=1"), 0);
  EXPECT_EQ(Int("select count(*) from SubAccounts where LedgerId=9999 and Flag=0"), 1);
  EXPECT_EQ(Int("select count(*) from SystemPara"), 1);
}

// A database that the configured key does not open, or a file that is no database, stops
// the start with -2, the cause's line and below it the key kestrune.ini names (never the key
// itself), or the data-access text. With no log beside, a wrong key cannot be told from a torn
// first page, and the cause's line says both.
TEST_F(DbAccessTest, WrongKeyOrDamagedFileFailsWithMinus2) {
  Start();
  dba.reset();
  settings.dbPassword = "another key";
  dba = std::make_unique<CDBAccess>(settings, handlers);
  std::string error;
  EXPECT_EQ(dba->OpenOrCreateDatabase(&error), wire::RESULT_DATA_ACCESS_ERROR);
  EXPECT_EQ(error, std::string(MSG_DATABASE_KEY_OR_FIRST_PAGE) + "\n" + MSG_INI_KEY_OPENS_NOTHING + dba->CurrentPath())
      << error;
  EXPECT_EQ(error.find("another key"), std::string::npos);

  dba.reset();
  std::ofstream(settings.dataDir + "/Current.db", std::ios::trunc) << "not a database at all";
  dba = std::make_unique<CDBAccess>(settings, handlers);
  EXPECT_EQ(dba->OpenOrCreateDatabase(&error), wire::RESULT_DATA_ACCESS_ERROR);
  EXPECT_EQ(error.rfind(std::string(MSG_NOT_A_DATABASE) + "\n< 数据访问错误:", 0), 0u) << error;
}

// Memory that runs out while the database opens was said as "数据库不能打开" over an unknown
// system error: the operator looks for a cause in the books. It is said as memory.
TEST_F(DbAccessTest, AnAllocationThatFailsInTheOpenIsSaidAsMemory) {
  Start();
  dba.reset();
  dba = std::make_unique<CDBAccess>(settings, handlers);
  std::string error;
  velk::testing::FailTheNextAllocationOfThisThread();
  EXPECT_EQ(dba->OpenOrCreateDatabase(&error), wire::RESULT_SYSTEM_ERROR);
  EXPECT_EQ(error, std::string(MSG_OUT_OF_MEMORY) + "\n" + wire::MSG_SYSTEM_ERROR);
}

// A data folder made before page sizes were written down holds a Current.db of SQLCipher's
// 1 KiB pages and no note of its size: a start must open it at that size (at any other the
// key would seem wrong), keep its pages as they are and write the size down.
TEST_F(DbAccessTest, AnEarlierDataFolderWithoutAWrittenPageSizeOpensAtItsOwnSizeAndGetsItWrittenDown) {
  {
    std::filesystem::create_directories(settings.dataDir);
    store::Database earlier;
    earlier.Open(PathOf("Current.db"), settings.dbPassword, true);
    earlier.Begin();
    CreateSchema(earlier);
    earlier.Exec(
        "insert into SystemPara(CreateTime,CurrentSystemTime,IsAccEstablished,CurrentAccDate) "
        "values('2024-01-02 09:00:00','2024-01-02 09:00:00',0,'2024-01-02')");
    earlier.Exec("insert into Years(TheYear,IsCurrent) values('2024',1)");
    earlier.Commit();
  }
  for (int start = 0; start < 2; ++start) {
    Start();
    EXPECT_EQ(Int("PRAGMA page_size"), 1024) << start;
    EXPECT_EQ(Int("select count(*) from Years"), 1) << start;
    const std::vector<unsigned char> note = ReadFile("Current.db.pagesize");
    EXPECT_EQ(std::string(note.begin(), note.end()), "1024\n") << start;
  }
}

// A new Current.db has 4 KiB pages, a quarter of the pages to read, decrypt and log of
// SQLCipher's 1 KiB; its size is written down beside it, so that the next start opens it.
TEST_F(DbAccessTest, ANewDatabaseHas4KiBPagesAndOpensWithThemAfterARestart) {
  Start();
  EXPECT_EQ(Int("PRAGMA page_size"), 4096);
  db().Exec("insert into Years(TheYear,IsCurrent) values('2024',1)");
  Reopen();
  EXPECT_EQ(Int("PRAGMA page_size"), 4096);
  EXPECT_EQ(Int("select count(*) from Years"), 1);
  const std::vector<unsigned char> note = ReadFile("Current.db.pagesize");
  EXPECT_EQ(std::string(note.begin(), note.end()), "4096\n");
}

// Which texts name a closed year: only four digits naming a row of Years that is not the
// current one; everything else is the current database.
TEST_F(DbAccessTest, IsCurrentYearAndAttachClosedYearAgreeOnWhatIsClosed) {
  Start();
  store::Database& db = dba->current();
  db.Exec("insert into Years(TheYear,IsCurrent) values('2023',0)");
  db.Exec("insert into Years(TheYear,IsCurrent) values('2024',1)");
  store::Database archive;
  archive.Open(dba->ArchivePath("2023"), settings.dbPassword, true);
  CreateSchema(archive);
  archive.Close();

  struct Case {
    const char* year;
    int isCurrent;
    const char* alias;
  } cases[] = {{"2023", 0, "y2023"}, {"2024", 1, ""}, {"2031", 1, ""}, {"CUR", 1, ""},
               {"", 1, ""},          {"20a3", 1, ""}, {"2023 ", 1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(dba->IsCurrentYear(db, c.year), c.isCurrent);
    const std::string alias = dba->AttachClosedYear(db, c.year);
    EXPECT_EQ(alias, c.alias);
    if (!alias.empty()) {
      EXPECT_EQ(Int("select count(*) from y2023.SystemPara"), 0);
      db.Detach(alias);
    }
  }
}

// A closed year attached to the writer's connection was keyed with the passphrase, its key
// derived again at every attach under the writers' lock (45-106 ms of each closed year's
// reversal on a busy machine, every save waiting). Its derived key is kept for the next.
TEST_F(DbAccessTest, AClosedYearIsAttachedWithItsDerivedKeyWhichIsKeptForTheNextAttach) {
  Start();
  store::Database& db = dba->current();
  db.Exec("insert into Years(TheYear,IsCurrent) values('2023',0)");
  store::Database archive;
  archive.Open(dba->ArchivePath("2023"), settings.dbPassword, true);
  CreateSchema(archive);
  archive.Close();
  for (int attach = 0; attach < 2; ++attach) {
    SCOPED_TRACE(attach);
    ASSERT_EQ(dba->AttachClosedYear(db, "2023"), "y2023");
    EXPECT_EQ(Int("select count(*) from y2023.SystemPara"), 0);
    db.Detach("y2023");
    const std::shared_ptr<const store::FileKey> key = store::FileKey::Of(dba->ArchivePath("2023"), settings.dbPassword);
    ASSERT_TRUE(key);
    EXPECT_GT(key.use_count(), 1) << "the archive's derived key was not kept";
  }
}

// A closed year without its archive file is an error, and ATTACH must not leave an empty
// file that would later pass for the archive.
TEST_F(DbAccessTest, AttachingAClosedYearWithoutItsFileFailsAndMakesNoFile) {
  Start();
  dba->current().Exec("insert into Years(TheYear,IsCurrent) values('2022',0)");
  EXPECT_THROW(dba->AttachClosedYear(dba->current(), "2022"), store::DbError);
  EXPECT_FALSE(std::filesystem::exists(dba->ArchivePath("2022")));
}

// Every index of a database file with its columns and the rows it holds
// ("ixVouchersMember MemberId,LedgerId,SubId WHERE MemberId<>0").
std::set<std::string> IndexesOf(store::Database& db, const std::string& schema = "main") {
  std::set<std::string> indexes;
  store::Statement names =
      db.Prepare("select name,sql from " + schema + ".sqlite_master where type='index' and name like 'ix%'");
  while (names.Step()) {
    std::string columns;
    store::Statement info = db.Prepare("PRAGMA " + schema + ".index_info(" + names.Text(0) + ")");
    while (info.Step()) columns += (columns.empty() ? "" : ",") + info.Text(2);
    const std::string sql = names.Text(1);
    const std::size_t where = sql.find(" WHERE ");
    indexes.insert(names.Text(0) + " " + columns + (where == std::string::npos ? "" : sql.substr(where)));
  }
  return indexes;
}

// A database made by an earlier version, with the indexes it was made with: the member
// index without the sub-account, the voucher lines' relation and goods indexes and the
// receivable items' member and relation indexes over every row, and the dates' and bills'
// indexes no statement uses.
void GiveEarlierIndexes(store::Database& db, const std::string& schema) {
  using Made = std::pair<const char*, const char*>;  // an index and what it was made on
  constexpr Made kRemade[] = {
      {"ixVouchersMember", "Vouchers(MemberId,LedgerId)"},
      {"ixVouchersRelation", "Vouchers(BsRelationId,LedgerId,SubId)"},
      {"ixVouchersGoods", "Vouchers(InventoryId,LedgerId,SubId)"},
      {"ixReceivablesMember", "Receivables(MemberId)"},
      {"ixReceivablesRelation", "Receivables(BsRelationId)"},
  };
  constexpr Made kRetired[] = {
      {"ixVouchersAccDate", "Vouchers(AccDate)"},
      {"ixVouchersBill", "Vouchers(BillId)"},
      {"ixFinancialSheetDate", "FinancialSheet(CountDate)"},
  };
  for (const auto& [name, on] : kRemade) db.ExecScript("DROP INDEX " + schema + "." + name);
  for (const auto& [name, on] : kRemade) db.ExecScript("CREATE INDEX " + schema + "." + name + " ON " + on);
  for (const auto& [name, on] : kRetired) db.ExecScript("CREATE INDEX " + schema + "." + name + " ON " + on);
}

// The indexes are what the books seek by: a database and its archives made by an earlier
// version must get them at the next start (or the rare key's book walks the member's whole
// ledger), keep their rows, and a start after that must change nothing.
TEST_F(DbAccessTest, AStartGivesADatabaseAndItsArchivesThisVersionsIndexesOnce) {
  Start();
  const std::set<std::string> current = IndexesOf(db());
  store::Database& db = dba->current();
  db.Exec("insert into Years(TheYear,IsCurrent) values('2023',0)");
  db.Exec("insert into Vouchers(VoucherId,MemberId,LedgerId,SubId) values('202401000001',7,6601,3)");
  db.Attach(dba->ArchivePath("2023"), "y2023", settings.dbPassword);
  CreateSchema(db, "y2023");
  GiveEarlierIndexes(db, "y2023");
  db.Detach("y2023");
  GiveEarlierIndexes(db, "main");
  ASSERT_NE(IndexesOf(db), current);

  Reopen();
  EXPECT_EQ(IndexesOf(dba->current()), current);
  EXPECT_EQ(Int("select count(*) from Vouchers where MemberId=7"), 1);
  // The key indexes hold only the rows that name a key, the line of before the start among
  // them.
  for (const char* partial :
       {"ixVouchersMember MemberId,LedgerId,SubId WHERE MemberId<>0",
        "ixVouchersRelation BsRelationId,LedgerId,SubId WHERE BsRelationId<>0",
        "ixVouchersGoods InventoryId,LedgerId,SubId WHERE InventoryId<>0",
        "ixReceivablesMember MemberId WHERE MemberId<>0", "ixReceivablesRelation BsRelationId WHERE BsRelationId<>0"})
    EXPECT_EQ(IndexesOf(dba->current()).count(partial), 1u) << partial;
  EXPECT_EQ(Int("select count(*) from Vouchers indexed by ixVouchersMember where MemberId=7 and MemberId<>0"), 1);
  const long long version = Int("PRAGMA schema_version");
  store::Database archive;
  archive.Open(dba->ArchivePath("2023"), settings.dbPassword, false);
  EXPECT_EQ(IndexesOf(archive), current);
  const long long archiveVersion = [&] {
    store::Statement s = archive.Prepare("PRAGMA schema_version");
    return s.Step() ? s.Int(0) : -1;
  }();
  archive.Close();

  Reopen();
  EXPECT_EQ(Int("PRAGMA schema_version"), version);
  archive.Open(dba->ArchivePath("2023"), settings.dbPassword, false);
  store::Statement s = archive.Prepare("PRAGMA schema_version");
  EXPECT_TRUE(s.Step() && s.Int(0) == archiveVersion);
}

// Every start keyed every closed year's archive to look at its indexes, a key derivation
// per year. A start on a database whose indexes are this version's opens no archive: one
// left with earlier indexes is not touched.
TEST_F(DbAccessTest, AStartOnADatabaseWithThisVersionsIndexesOpensNoArchive) {
  Start();
  store::Database& db = dba->current();
  db.Exec("insert into Years(TheYear,IsCurrent) values('2023',0)");
  db.Attach(dba->ArchivePath("2023"), "y2023", settings.dbPassword);
  CreateSchema(db, "y2023");
  GiveEarlierIndexes(db, "y2023");
  db.Detach("y2023");
  const auto archiveIndexes = [&] {
    store::Database archive;
    archive.Open(dba->ArchivePath("2023"), settings.dbPassword, false);
    return IndexesOf(archive);
  };
  const std::set<std::string> earlier = archiveIndexes();

  Reopen();
  EXPECT_EQ(archiveIndexes(), earlier);
}

// Compacting rewrites the whole file, which made every restart of a large year take
// seconds: a start compacts only when a quarter of the file or more is free pages.
TEST_F(DbAccessTest, AStartCompactsOnlyWhenAQuarterOfTheFileIsFree) {
  Start();
  const std::string text(900, 'x');
  {
    store::Transaction t(dba->current());
    for (int i = 0; i < 400; ++i)
      dba->current().Exec("insert into Vouchers(VoucherId,Descript) values(?,?)", std::to_string(i), text);
    t.Commit();
  }
  dba->current().Exec("delete from Vouchers where cast(VoucherId as integer)<40");
  Reopen();
  EXPECT_GT(Int("PRAGMA freelist_count"), 0) << "a tenth free was compacted";

  dba->current().Exec("delete from Vouchers where cast(VoucherId as integer)<300");
  Reopen();
  EXPECT_EQ(Int("PRAGMA freelist_count"), 0) << "three quarters free were left";
  EXPECT_EQ(Int("select count(*) from Vouchers"), 100);
}

TEST_F(DbAccessTest, FilesLiveInTheDataFolder) {
  CDBAccess a(settings, handlers);
  EXPECT_EQ(a.CurrentPath(), settings.dataDir + "/Current.db");
  EXPECT_EQ(a.ArchivePath("2023"), settings.dataDir + "/2023.db");
}

}  // namespace
}  // namespace velk::server
