// The credential store against its files and the database rows it binds to: the fold at
// start, later records winning, removal records, the 20-byte limit, the management password
// of a new database, rows made anew, damaged or unwritable files, and files in place whose
// folder could not be synced.
#include "server/core/credential_store.h"

#include <gtest/gtest.h>

#include "platform/clock/clock.h"
#include "server/core/credential_codec.h"
#include "server/core/tests/data_folder_fixture.h"
#include "server/testing/failing_syncs.h"

namespace velk::server {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr int kMemberId = 1003;
const std::string kName = "张三";
const std::string kCreated = "2024-01-02 08:00:00";

Bytes DiskRecord(unsigned char kind, const std::string& owner, const std::string& time, const std::string& password,
                 unsigned char valid = 1) {
  _IDENTITY_REC rec;
  EXPECT_TRUE(MakeIdentityRecord(kind, owner, time, password, rec));
  rec.Valid = valid;
  ScrambleIdentityRecord(rec);
  const auto* b = reinterpret_cast<const unsigned char*>(&rec);
  return Bytes(b, b + sizeof rec);
}

Bytes Block(std::initializer_list<Bytes> records) {
  Bytes content;
  for (const Bytes& r : records) content.insert(content.end(), r.begin(), r.end());
  return CompressCredentialBlock(content.data(), content.size());
}

class CredentialStoreTest : public DataFolderTest {
 protected:
  void TearDown() override {
    clock::SetClockForTesting({});
    DataFolderTest::TearDown();
  }

  void AddMember(int id, const std::string& name, const std::string& created, int style = 32) {
    db().Exec("insert into Members(MemberId,MemberName,Style,CreateTime) values(?,?,?,?)", id, name, style, created);
  }
  Bytes MemberRecord(const std::string& password, unsigned char valid = 1) {
    return DiskRecord(IDENTITY_KIND_MEMBER, std::to_string(kMemberId), kCreated, password, valid);
  }
  int Check(const std::string& name, const std::string& password) {
    return dba->credentials().CheckPassword(db(), IDENTITY_KIND_MEMBER, name, password);
  }
  int Set(const std::string& name, const std::string& password) {
    return dba->credentials().SetPassword(db(), IDENTITY_KIND_MEMBER, name, password);
  }
  int CheckServer(const std::string& password) {
    return dba->credentials().CheckPassword(db(), IDENTITY_KIND_SERVER, "", password);
  }
  Bytes Content(const std::string& file) {
    Bytes out;
    const Bytes block = ReadFile(file);
    EXPECT_TRUE(DecompressCredentialBlock(block.data(), block.size(), out)) << file;
    return out;
  }
};

// The changes of a run live in Identity.add until the next start folds them into
// Identity.sys; the later of two records for one member is the one in force.
TEST_F(CredentialStoreTest, StartFoldsIdentityAddIntoIdentitySysAndLaterRecordsWin) {
  Start();
  AddMember(kMemberId, kName, kCreated);
  WriteFile(kIdentityAddFile, Block({MemberRecord("old"), MemberRecord("new")}));
  Start();
  EXPECT_EQ(Check(kName, "new"), 1);
  EXPECT_EQ(Check(kName, "old"), 0);
  EXPECT_FALSE(Exists(kIdentityAddFile));
  EXPECT_EQ(Mode(kIdentitySysFile), 0600u);
  EXPECT_EQ(Content(kIdentitySysFile).size(), 2 * sizeof(_IDENTITY_REC));  // server + member
}

// A record whose valid byte is not 1 takes the entry away, wherever it came from.
TEST_F(CredentialStoreTest, ARecordThatIsNotValidRemovesItsEntry) {
  Start();
  AddMember(kMemberId, kName, kCreated);
  WriteFile(kIdentityAddFile, Block({MemberRecord("pw"), MemberRecord("", 0)}));
  Start();
  EXPECT_EQ(Check(kName, "pw"), 0);
  EXPECT_EQ(Check(kName, ""), 0);
}

// 20 bytes fill the field up to its terminator; a 21st byte must be refused with nothing
// stored, not cut or written past the record.
TEST_F(CredentialStoreTest, TwentyBytePasswordsWorkLongerOnesAreRefusedAndCaseCounts) {
  Start();
  AddMember(kMemberId, kName, kCreated);
  const std::string twenty = "Abcdefghijklmnopqrs9";
  ASSERT_EQ(Set(kName, twenty), 0);
  EXPECT_EQ(Check(kName, twenty), 1);
  EXPECT_EQ(Check(kName, "abcdefghijklmnopqrs9"), 0);
  EXPECT_EQ(Check(kName, twenty.substr(0, 19)), 0);
  const Bytes add = ReadFile(kIdentityAddFile);
  EXPECT_EQ(Set(kName, twenty + "x"), -4);
  EXPECT_EQ(ReadFile(kIdentityAddFile), add);
  EXPECT_EQ(Check(kName, twenty), 1);
  const Bytes content = Content(kIdentityAddFile);
  ASSERT_EQ(content.size(), sizeof(_IDENTITY_REC));
  EXPECT_EQ(content[54], 0);  // the terminator of a 20-byte password
  EXPECT_EQ(Mode(kIdentityAddFile), 0600u);
}

// A database made anew accepts the empty management password and none of the earlier
// database's passwords, whose records stay in the store without matching anything.
TEST_F(CredentialStoreTest, ANewDatabaseHasAnEmptyManagementPasswordAndForgetsTheOldOnes) {
  clock::PinClock({2024, 1, 1, 8, 0, 0});
  Start();
  EXPECT_EQ(CheckServer(""), 1);
  EXPECT_EQ(CheckServer("x"), 0);
  ASSERT_EQ(dba->credentials().SetPassword(db(), IDENTITY_KIND_SERVER, "", "secret"), 0);
  EXPECT_EQ(CheckServer("secret"), 1);
  EXPECT_EQ(CheckServer(""), 0);

  db().Exec("delete from SystemPara");
  clock::PinClock({2024, 6, 1, 9, 30, 0});
  Start();
  EXPECT_EQ(Text("select CreateTime from SystemPara"), "2024-06-01 09:30:00");
  EXPECT_EQ(CheckServer(""), 1);
  EXPECT_EQ(CheckServer("secret"), 0);
  const auto keys = dba->credentials().Keys();
  EXPECT_NE(std::find(keys.begin(), keys.end(), "02024-01-01 08:00:00"), keys.end());
  EXPECT_NE(std::find(keys.begin(), keys.end(), "02024-06-01 09:30:00"), keys.end());
}

// Without a stored management password there is nothing to change.
TEST_F(CredentialStoreTest, ChangingAMissingManagementPasswordIsRefused) {
  Start();
  db().Exec("update SystemPara set CreateTime='1999-01-01 00:00:00'");
  EXPECT_EQ(dba->credentials().SetPassword(db(), IDENTITY_KIND_SERVER, "", "x"), -4);
  EXPECT_FALSE(Exists(kIdentityAddFile));
}

// The password belongs to the member row, not to the name: a rename keeps it, a row made
// anew (new creation time or id) does not.
TEST_F(CredentialStoreTest, ARenameKeepsThePasswordARowMadeAnewLosesIt) {
  Start();
  AddMember(kMemberId, kName, kCreated);
  ASSERT_EQ(Set(kName, "pw"), 0);
  db().Exec("update Members set MemberName='李四' where MemberId=?", kMemberId);
  EXPECT_EQ(Check("李四", "pw"), 1);
  EXPECT_EQ(Check(kName, "pw"), 0);
  db().Exec("update Members set CreateTime='2024-05-05 05:05:05'");
  EXPECT_EQ(Check("李四", "pw"), 0);
}

// Only one person of the name may sign in with it: directories and duplicate names refuse,
// and a quote in a name is just a character.
TEST_F(CredentialStoreTest, ChecksNeedExactlyOnePersonOfTheName) {
  Start();
  AddMember(kMemberId, "O'Brien", kCreated);
  ASSERT_EQ(Set("O'Brien", "pw"), 0);
  EXPECT_EQ(Check("O'Brien", "pw"), 1);
  EXPECT_EQ(Check("nobody", "pw"), 0);
  AddMember(2001, "Unit", kCreated, 1);  // a directory
  EXPECT_THROW(Set("Unit", "pw"), store::DbError);
  AddMember(1004, "O'Brien", kCreated);
  EXPECT_EQ(Check("O'Brien", "pw"), 0);
}

// A damaged credential file must not crash the start: it holds nothing, says so on
// standard error and is kept aside; the rest of the store still works.
TEST_F(CredentialStoreTest, DamagedFilesHoldNoRecordsAreReportedAndKeptAside) {
  Start();
  AddMember(kMemberId, kName, kCreated);
  ASSERT_EQ(Set(kName, "pw"), 0);
  dba.reset();
  Bytes sys = ReadFile(kIdentitySysFile);
  sys.resize(sys.size() - 2);
  WriteFile(kIdentitySysFile, sys);
  WriteFile(kIdentityAddFile, {0x47, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2});
  ::testing::internal::CaptureStderr();
  Start();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Identity.sys is damaged"), std::string::npos) << err;
  EXPECT_NE(err.find("Identity.add is damaged"), std::string::npos) << err;
  // The messages name the files by path, and a temporary folder's random name may hold the
  // two letters of the password by chance: the password is looked for in the rest.
  std::string logged = err;
  for (std::size_t at; (at = logged.find(root)) != std::string::npos;) logged.erase(at, root.size());
  EXPECT_EQ(logged.find("pw"), std::string::npos) << err;
  EXPECT_EQ(Check(kName, "pw"), 0);
  EXPECT_EQ(ReadFile("Identity.sys.damaged"), sys);
  ASSERT_EQ(Set(kName, "again"), 0);
  EXPECT_EQ(Check(kName, "again"), 1);
}

// A damaged Identity.add found while appending would lose the run's earlier changes at the
// next start; it is rewritten from the store in memory instead.
TEST_F(CredentialStoreTest, ADamagedIdentityAddIsRewrittenFromMemoryWhenAppending) {
  Start();
  AddMember(kMemberId, kName, kCreated);
  AddMember(1004, "李四", kCreated);
  ASSERT_EQ(Set(kName, "first"), 0);
  WriteFile(kIdentityAddFile, {1, 2, 3});
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(Set("李四", "second"), 0);
  ::testing::internal::GetCapturedStderr();
  Start();
  EXPECT_EQ(Check(kName, "first"), 1);
  EXPECT_EQ(Check("李四", "second"), 1);
  EXPECT_EQ(CheckServer(""), 1);
}

// When Identity.add cannot be written the change must not look stored: it is refused and
// the old password stays in force.
TEST_F(CredentialStoreTest, AChangeThatCannotBeWrittenIsRefusedAndChangesNothing) {
  Start();
  AddMember(kMemberId, kName, kCreated);
  ASSERT_EQ(Set(kName, "old"), 0);
  std::filesystem::create_directory(PathOf("Identity.add.new"));  // blocks the new file
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Set(kName, "new"), -4);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Check(kName, "old"), 1);
  EXPECT_EQ(Check(kName, "new"), 0);
}

// A credential file renamed into place whose folder then fails its sync is read by the
// running server and by a start after a crash of the process, but a machine that stops may
// bring the old file back. The change was said stored; and the start's fold, whose new
// Identity.sys was not synced, deleted Identity.add, so that such a stop lost every change
// of the run before it. The change is now neither stored nor refused (kPasswordMayBeStored),
// the store holds it, and Identity.add stays until a fold has synced Identity.sys.
TEST_F(CredentialStoreTest, AFileInPlaceWhoseFolderSyncFailedMayBeLostAndKeepsIdentityAdd) {
  Start();
  AddMember(kMemberId, kName, kCreated);
  velk::testing::FailTheNextSyncs(velk::testing::SyncOf::kCredentialFolder, 1);
  EXPECT_EQ(Set(kName, "new"), kPasswordMayBeStored);
  EXPECT_EQ(velk::testing::SyncFailuresToCome(velk::testing::SyncOf::kCredentialFolder), 0);
  EXPECT_EQ(Check(kName, "new"), 1);
  EXPECT_EQ(Content(kIdentityAddFile), MemberRecord("new"));

  velk::testing::FailTheNextSyncs(velk::testing::SyncOf::kCredentialFolder, 1);
  Start();
  EXPECT_EQ(Check(kName, "new"), 1);
  EXPECT_TRUE(Exists(kIdentityAddFile));  // Identity.sys holds it too, but may yet be the old one
  Start();
  EXPECT_EQ(Check(kName, "new"), 1);
  EXPECT_FALSE(Exists(kIdentityAddFile));
}

}  // namespace
}  // namespace velk::server
