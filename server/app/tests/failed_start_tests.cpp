// The built kestrune started on a data folder whose database it cannot use: the start fails
// with a message that names the cause, and leaves every file of the folder as it found it,
// byte for byte, with nothing new beside it. Whoever recovers the file must get back what
// was there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/store/database.h"
#include "server/core/open_refusal.h"
#include "server/core/settings.h"
#include "server/testing/child_process.h"
#include "server/testing/journal_writer.h"
#include "server/testing/kestrune_process.h"

namespace velk::testing {
namespace {

namespace fs = std::filesystem;

// Every file of the folder (its path inside it) with its bytes. The log's shared index
// (Current.db-shm) is built again from the log by whatever reads through the log first, the
// start's proof too: its bytes hold nothing of the books, only whether it is there.
std::map<std::string, std::string> FolderContents(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), dir).string();
    files[name] = name.ends_with("-shm") ? "the log's index" : ReadTextFile(entry.path().string());
  }
  return files;
}

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 draw(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(draw());
  return bytes;
}

void Overwrite(const std::string& path, std::size_t offset, const std::string& bytes) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

constexpr const char* kAnotherKey = "not the key";
const std::string kWrongKeyCause = std::string(server::MSG_INI_KEY_OPENS_NOTHING) + "data/Current.db";
const std::string kWrongBuiltInKeyCause = std::string(server::MSG_BUILT_IN_KEY_OPENS_NOTHING) + "data/Current.db";

void WriteAnotherKey(KestruneProcess& p) { p.SetSetting("DbPassword", kAnotherKey); }

// The server started on the folder and killed after a save, which leaves its write-ahead log
// beside Current.db.
void LeaveALog(KestruneProcess& p) {
  ASSERT_TRUE(p.Start()) << p.lastError() << p.Output();
  ASSERT_TRUE(p.EstablishAccounts("admin", "pw")) << p.lastError();
  p.Kill(SIGKILL);
  ASSERT_GT(fs::file_size(p.dataDir() + "/Current.db-wal"), 0u);
}

// The log a kill left beside another database, made under the key (empty: the built-in one),
// put beside the folder's whole Current.db.
void PutAnotherDatabasesLog(KestruneProcess& p, const std::string& key) {
  KestruneProcess other;
  if (!key.empty()) other.SetSetting("DbPassword", key);
  ASSERT_TRUE(other.AddAdministrator("admin", "pw")) << other.lastError();
  ASSERT_NO_FATAL_FAILURE(LeaveALog(other));
  fs::copy_file(other.dataDir() + "/Current.db-wal", p.dataDir() + "/Current.db-wal");
}

const std::string kLogNotItsOwnCause = "data/Current.db-wal beside data/Current.db does not belong to it";

// The data folder's lock held, as a running server holds it.
class HeldLock {
 public:
  explicit HeldLock(const std::string& dataDir) : fd_(::open((dataDir + "/kestrune.lock").c_str(), O_RDWR)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldLock() { ::close(fd_); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

 private:
  int fd_;
};

// The first line of a text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
// The line of a text after its first.
std::string SecondLine(const std::string& text) {
  const std::size_t second = text.find('\n');
  return second == std::string::npos ? "" : FirstLine(text.substr(second + 1));
}

struct BadFolder {
  const char* what;
  const char* firstLine;  // the cause as the first line of what the start and the command print
  std::string cause;      // in the line below it
  std::function<void(KestruneProcess&)> spoil;
  bool lockHeld = false;  // another server is running on the folder
  bool asRootToo = true;  // false: root writes every folder whatever its mode
};

const BadFolder kBadFolders[] = {
    {"another server running on the folder", server::MSG_DATABASE_HELD, "另一个服务器正在使用数据文件夹data",
     [](KestruneProcess&) {}, true},
    {"4 KiB of random bytes inside Current.db", server::MSG_NOT_A_DATABASE, "malformed",
     [](KestruneProcess& p) {
       const std::string path = p.dataDir() + "/Current.db";
       Overwrite(path, fs::file_size(path) / 2, RandomBytes(4096, 7));
     }},
    {"a key that is not the files' own", server::MSG_DATABASE_KEY_OR_FIRST_PAGE, kWrongKeyCause, WriteAnotherKey},
    {"a key that is not the files' own, after a kill that left the log", server::MSG_DATABASE_KEY_REFUSED,
     kWrongKeyCause,
     [](KestruneProcess& p) {
       ASSERT_NO_FATAL_FAILURE(LeaveALog(p));
       WriteAnotherKey(p);
     }},
    {"the log of another database of the same key beside a whole Current.db", server::MSG_LOG_NOT_ITS_OWN,
     kLogNotItsOwnCause, [](KestruneProcess& p) { PutAnotherDatabasesLog(p, ""); }},
    {"the log of another database of another key beside a whole Current.db", server::MSG_LOG_NOT_ITS_OWN,
     kLogNotItsOwnCause, [](KestruneProcess& p) { PutAnotherDatabasesLog(p, kAnotherKey); }},
    {"the second half of Current.db written over, beside the log a kill left", server::MSG_NOT_A_DATABASE,
     "data/Current.db is damaged",
     [](KestruneProcess& p) {
       ASSERT_NO_FATAL_FAILURE(LeaveALog(p));
       const std::string path = p.dataDir() + "/Current.db";
       const std::size_t half = fs::file_size(path) / 2;
       Overwrite(path, half, RandomBytes(half, 13));
     }},
    {"reads of the first page of Current.db failing", server::MSG_DISK_FAILED, "disk I/O error",
     [](KestruneProcess& p) { p.FailReadsOf(p.dataDir() + "/Current.db", 0); }},
    {"reads of a page in the midst of Current.db failing", server::MSG_DISK_FAILED, "disk I/O error",
     [](KestruneProcess& p) {
       const std::string path = p.dataDir() + "/Current.db";
       p.FailReadsOf(path, static_cast<long long>(fs::file_size(path) / 2));
     }},
    {"reads of a page in the midst of Current.db failing, beside the log a kill left", server::MSG_DISK_FAILED,
     "disk I/O error",
     [](KestruneProcess& p) {
       ASSERT_NO_FATAL_FAILURE(LeaveALog(p));
       const std::string path = p.dataDir() + "/Current.db";
       p.FailReadsOf(path, static_cast<long long>(fs::file_size(path) / 2));
     }},
    {"a key that is not the files' own, and a password set since the last start",
     server::MSG_DATABASE_KEY_OR_FIRST_PAGE, kWrongKeyCause,
     [](KestruneProcess& p) {
       ASSERT_EQ(p.Admin({"set-password", "admin"}, "\nnew pw\n").exitStatus, 0);
       ASSERT_TRUE(fs::exists(p.dataDir() + "/Identity.add"));
       WriteAnotherKey(p);
     }},
    {"an empty page-size note", server::MSG_PAGE_SIZE_NOTE_WRONG,
     "data/Current.db.pagesize names no page size: remove it",
     [](KestruneProcess& p) { std::ofstream(p.dataDir() + "/Current.db.pagesize", std::ios::trunc); }},
    {"a Current.db of random bytes, which no key opens, and no key in kestrune.ini",
     server::MSG_DATABASE_KEY_OR_FIRST_PAGE, kWrongBuiltInKeyCause,
     [](KestruneProcess& p) {
       std::ofstream(p.dataDir() + "/Current.db", std::ios::trunc | std::ios::binary) << RandomBytes(64 * 1024, 11);
     }},
    {"a Current.db that is a database written without a key", server::MSG_NOT_A_DATABASE,
     "data/Current.db is a database written without a key",
     [](KestruneProcess& p) {
       std::ofstream(p.dataDir() + "/Current.db", std::ios::trunc | std::ios::binary)
           << std::string("SQLite format 3\0", 16) << std::string(4096 - 16, '\0');
     }},
    {"an empty Current.db", server::MSG_NOT_A_DATABASE, "data/Current.db is empty (0 bytes)",
     [](KestruneProcess& p) { std::ofstream(p.dataDir() + "/Current.db", std::ios::trunc); }},
    {"an empty Current.db and no page-size note", server::MSG_NOT_A_DATABASE, "data/Current.db is empty (0 bytes)",
     [](KestruneProcess& p) {
       std::ofstream(p.dataDir() + "/Current.db", std::ios::trunc);
       fs::remove(p.dataDir() + "/Current.db.pagesize");
     }},
    {"a Current.db cut short at a whole number of pages, the key its own", server::MSG_NOT_A_DATABASE,
     "data/Current.db is damaged",
     [](KestruneProcess& p) {
       const std::string path = p.dataDir() + "/Current.db";
       fs::resize_file(path, fs::file_size(path) / 2 / 4096 * 4096);
     }},
    {"a Current.db that is a text", server::MSG_NOT_A_DATABASE, "bytes are no whole number of pages",
     [](KestruneProcess& p) { std::ofstream(p.dataDir() + "/Current.db", std::ios::trunc) << "not a database\n"; }},
    {"a page-size note of 1 KiB beside the 4 KiB Current.db", server::MSG_PAGE_SIZE_NOTE_WRONG,
     "Current.db.pagesize says 1024, but data/Current.db opens at a page size of 4096",
     [](KestruneProcess& p) { std::ofstream(p.dataDir() + "/Current.db.pagesize", std::ios::trunc) << "1024\n"; }},
    {"a key that is not the files' own, and no page-size note", server::MSG_DATABASE_KEY_OR_FIRST_PAGE, kWrongKeyCause,
     [](KestruneProcess& p) {
       fs::remove(p.dataDir() + "/Current.db.pagesize");
       WriteAnotherKey(p);
     }},
    {"the first page of Current.db torn, no log beside it", server::MSG_DATABASE_KEY_OR_FIRST_PAGE,
     kWrongBuiltInKeyCause,
     [](KestruneProcess& p) { Overwrite(p.dataDir() + "/Current.db", 1024, RandomBytes(512, 17)); }},
    {"a journal of a commit cut off beside Current.db, and room for its copy in no folder",
     server::MSG_NO_ROOM_FOR_PROOF, "是只读的；数据库所在的文件夹data只有0.0 MB可用",
     [](KestruneProcess& p) {
       const std::string current = p.dataDir() + "/Current.db";
       {
         store::Database db;  // off the log, as a commit over two files takes it
         db.Open(current, server::ServerSettings{}.dbPassword, false);
       }
       WriteJournal(current, {.pagesFrom = current, .pageSize = 4096});
       const std::string temporary = p.workDir() + "/tmp";
       fs::create_directory(temporary);
       p.SetTemporaryFolder(temporary);
       p.RefuseWritesIn(temporary, EROFS);
       p.SayNoRoomIn(p.dataDir());
     }},
    {"a data folder that cannot be made", server::MSG_DATA_FOLDER_REFUSED, "blocked/data/kestrune.lock",
     [](KestruneProcess& p) {
       std::ofstream(p.workDir() + "/blocked") << "a file where the folder's parent would be\n";
       p.SetSetting("DataDir", "blocked/data");
     }},
    {"a data folder that cannot be written", server::MSG_DATA_FOLDER_REFUSED, "cannot write into data",
     [](KestruneProcess& p) { fs::permissions(p.dataDir(), fs::perms::owner_read | fs::perms::owner_exec); }, false,
     false},
};

// A copy of a folder as a stopped server leaves it (a person with a login, a request
// served); then spoiled, started headless and administered: both fail, the first line of what they print
// naming the cause a person can mend, the line below it the database's or the system's own
// words, and every file is as it was. Every refusal said that another process held the
// database; a wrong key merged Identity.add into Identity.sys and removed it; a wrong key
// beside a log a kill had left copied the log into Current.db and removed it on the
// refusal's way out; an empty note and a wrong key were refused as a "malformed" image and
// a file that is "not a database", which named no cause a person could mend; a file cut
// short, opened by its own key, was refused as one the key does not open. Another database's
// log beside a whole Current.db was copied into it by the refused start, which called it
// damaged (that log's key the same) or opened by a wrong key (another), and so was the own log
// of a damaged file; a read the disk failed was called a wrong key (page 1) or damage. A first
// page torn with nothing beside the file was called a wrong key alone, the right key in
// kestrune.ini; a journal that no folder had room to prove on was refused in SQLite's words
// ("SQL logic error", "database or disk is full"), saying neither where nor how much room was
// wanted, nor that the books were sound.
TEST(FailedStart, AStartThatCannotUseTheDatabaseNamesItsCauseAndLeavesEveryFileAsItWas) {
  KestruneProcess served;
  ASSERT_TRUE(served.AddAdministrator("admin", "pw")) << served.lastError();
  ASSERT_TRUE(served.Start()) << served.lastError() << served.Output();
  ASSERT_EQ(served.Session("admin", "pw", '4').Login(), 1);
  ASSERT_EQ(served.Stop(), 0);
  for (const BadFolder& bad : kBadFolders) {
    if (!bad.asRootToo && ::geteuid() == 0) continue;
    SCOPED_TRACE(bad.what);
    KestruneProcess process;
    fs::copy(served.dataDir(), process.dataDir(), fs::copy_options::recursive);
    bad.spoil(process);
    std::optional<HeldLock> held;
    if (bad.lockHeld) held.emplace(process.dataDir());
    const auto before = FolderContents(process.dataDir());

    EXPECT_FALSE(process.Start());
    EXPECT_FALSE(process.Running());
    const auto expectCauseSaid = [&](const std::string& said) {
      EXPECT_EQ(FirstLine(said), bad.firstLine) << said;
      EXPECT_NE(SecondLine(said).find(bad.cause), std::string::npos) << said;
      // The key's line is the system's own words, whole: which key, in Chinese.
      if (bad.firstLine == std::string(server::MSG_DATABASE_KEY_REFUSED) ||
          bad.firstLine == std::string(server::MSG_DATABASE_KEY_OR_FIRST_PAGE)) {
        EXPECT_EQ(SecondLine(said), bad.cause);
      }
      for (const std::string& key : {std::string(kAnotherKey), server::ServerSettings{}.dbPassword})
        EXPECT_EQ(said.find(key), std::string::npos) << "the key is said";
    };
    expectCauseSaid(ReadTextFile(process.workDir() + "/kestrune.err"));
    EXPECT_TRUE(FolderContents(process.dataDir()) == before) << "the start changed a file";

    const ProgramRun admin = process.Admin({"list"});
    EXPECT_EQ(admin.exitStatus, 1);
    expectCauseSaid(admin.err);
    EXPECT_TRUE(FolderContents(process.dataDir()) == before) << "the admin command changed a file";
    if (!bad.asRootToo) fs::permissions(process.dataDir(), fs::perms::owner_all);
  }
}

}  // namespace
}  // namespace velk::testing
