// CDBAccess on a temporary data folder: making the folder and the encrypted database, the
// first-start preparation, keeping data across starts, refusing a wrong key, and the
// year tests that decide which file a request reaches.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/store/record_reader.h"
#include "server/core/db_access.h"
#include "server/core/schema.h"
#include "server/core/tests/data_folder_fixture.h"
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
  struct stat st{};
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
// the start with -2 and a data-access text that never shows the key.
TEST_F(DbAccessTest, WrongKeyOrDamagedFileFailsWithMinus2) {
  Start();
  dba.reset();
  settings.dbPassword = "another key";
  dba = std::make_unique<CDBAccess>(settings, handlers);
  std::string error;
  EXPECT_EQ(dba->OpenOrCreateDatabase(&error), wire::RESULT_DATA_ACCESS_ERROR);
  EXPECT_EQ(error.rfind("< 数据访问错误:", 0), 0u) << error;
  EXPECT_EQ(error.find("another key"), std::string::npos);

  dba.reset();
  std::ofstream(settings.dataDir + "/Current.db", std::ios::trunc) << "not a database at all";
  dba = std::make_unique<CDBAccess>(settings, handlers);
  EXPECT_EQ(dba->OpenOrCreateDatabase(&error), wire::RESULT_DATA_ACCESS_ERROR);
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
               {"", 1, ""},         {"20a3", 1, ""}, {"2023 ", 1, ""}};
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

// A closed year without its archive file is an error, and ATTACH must not leave an empty
// file that would later pass for the archive.
TEST_F(DbAccessTest, AttachingAClosedYearWithoutItsFileFailsAndMakesNoFile) {
  Start();
  dba->current().Exec("insert into Years(TheYear,IsCurrent) values('2022',0)");
  EXPECT_THROW(dba->AttachClosedYear(dba->current(), "2022"), store::DbError);
  EXPECT_FALSE(std::filesystem::exists(dba->ArchivePath("2022")));
}

TEST_F(DbAccessTest, FilesLiveInTheDataFolder) {
  CDBAccess a(settings, handlers);
  EXPECT_EQ(a.CurrentPath(), settings.dataDir + "/Current.db");
  EXPECT_EQ(a.ArchivePath("2023"), settings.dataDir + "/2023.db");
}

}  // namespace
}  // namespace velk::server
