// The built kestrune started on a data folder whose database it cannot use: the start fails
// with its message, and leaves every file of the folder as it found it, byte for byte,
// with nothing new beside it. Whoever recovers the file must get back what was there.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "server/core/data_access_error.h"
#include "server/testing/child_process.h"
#include "server/testing/kestrune_process.h"

namespace velk::testing {
namespace {

namespace fs = std::filesystem;

// Every file of the folder (its path inside it) with its bytes.
std::map<std::string, std::string> FolderContents(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), dir).string()] = ReadTextFile(entry.path().string());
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

constexpr const char* kWrongKeyCause = "the key in kestrune.ini does not open data/Current.db";

void WriteAnotherKey(KestruneProcess& p) {
  std::ofstream(p.workDir() + "/kestrune.ini", std::ios::app) << "DbPassword=not the key\n";
}

struct BadFolder {
  const char* what;
  const char* cause;  // in the message the failed start prints
  std::function<void(KestruneProcess&)> spoil;
};

const BadFolder kBadFolders[] = {
    {"4 KiB of random bytes inside Current.db", "malformed",
     [](KestruneProcess& p) {
       const std::string path = p.dataDir() + "/Current.db";
       Overwrite(path, fs::file_size(path) / 2, RandomBytes(4096, 7));
     }},
    {"a key that is not the files' own", kWrongKeyCause, WriteAnotherKey},
    {"a key that is not the files' own, after a kill that left the log", kWrongKeyCause,
     [](KestruneProcess& p) {
       ASSERT_TRUE(p.Start()) << p.lastError() << p.Output();
       ASSERT_TRUE(p.EstablishAccounts("admin", "pw")) << p.lastError();
       p.Kill(SIGKILL);
       ASSERT_GT(fs::file_size(p.dataDir() + "/Current.db-wal"), 0u);
       WriteAnotherKey(p);
     }},
    {"an empty page-size note", "data/Current.db.pagesize names no page size: remove it",
     [](KestruneProcess& p) { std::ofstream(p.dataDir() + "/Current.db.pagesize", std::ios::trunc); }},
    {"a Current.db that is no database", "file is encrypted or is not a database",
     [](KestruneProcess& p) {
       std::ofstream(p.dataDir() + "/Current.db", std::ios::trunc | std::ios::binary) << RandomBytes(64 * 1024, 11);
     }},
    {"a page-size note of 1 KiB beside the 4 KiB Current.db",
     "Current.db.pagesize says 1024, but data/Current.db opens at a page size of 4096",
     [](KestruneProcess& p) { std::ofstream(p.dataDir() + "/Current.db.pagesize", std::ios::trunc) << "1024\n"; }},
    {"a key that is not the files' own, and no page-size note", kWrongKeyCause,
     [](KestruneProcess& p) {
       fs::remove(p.dataDir() + "/Current.db.pagesize");
       WriteAnotherKey(p);
     }},
};

// A folder as a stopped server leaves it (a person with a login, a request served); then
// spoiled, started headless and administered: both fail with the database's message, its
// cause on the line below it, and every file is as it was. A wrong key beside a log a kill
// had left copied the log into Current.db and removed it on the refusal's way out; an empty
// note and a wrong key were refused as a "malformed" image and a file that is "not a
// database", which named no cause a person could mend.
TEST(FailedStart, AStartThatCannotUseTheDatabaseLeavesEveryFileAsItWas) {
  for (const BadFolder& bad : kBadFolders) {
    SCOPED_TRACE(bad.what);
    KestruneProcess process;
    ASSERT_TRUE(process.AddAdministrator("admin", "pw")) << process.lastError();
    ASSERT_TRUE(process.Start()) << process.lastError() << process.Output();
    ASSERT_EQ(process.Session("admin", "pw", '4').Login(), 1);
    ASSERT_EQ(process.Stop(), 0);
    bad.spoil(process);
    const auto before = FolderContents(process.dataDir());

    EXPECT_FALSE(process.Start());
    EXPECT_FALSE(process.Running());
    EXPECT_NE(process.Output().find(std::string(server::kDatabaseHeldText) + "\n< 数据访问错误:"), std::string::npos)
        << process.Output();
    EXPECT_NE(process.Output().find(bad.cause), std::string::npos) << process.Output();
    EXPECT_TRUE(FolderContents(process.dataDir()) == before) << "the start changed a file";

    const ProgramRun admin = process.Admin({"list"});
    EXPECT_EQ(admin.exitStatus, 1);
    EXPECT_NE(admin.err.find(bad.cause), std::string::npos) << admin.err;
    EXPECT_TRUE(FolderContents(process.dataDir()) == before) << "the admin command changed a file";
  }
}

}  // namespace
}  // namespace velk::testing
