// A database object on a temporary data folder, for tests of what runs inside the server
// without the request road: credentials, ids and the administration operations.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/record_reader.h"
#include "server/core/db_access.h"
#include "server/testing/temp_folder.h"

namespace velk::server {

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = velk::testing::MakeTempFolder("velk-cred");
    settings.dataDir = root + "/data";
    settings.notifyPort = 6668;
    settings.readersAtStart = 0;  // keyed on a thread of their own, tens of milliseconds each
  }
  void TearDown() override {
    dba.reset();
    std::filesystem::remove_all(root);
  }

  // Constructs the database object and opens the database (which folds the credential files).
  CDBAccess& Start() {
    dba.reset();
    dba = std::make_unique<CDBAccess>(settings, handlers);
    std::string error;
    EXPECT_EQ(dba->OpenOrCreateDatabase(&error), 0) << error;
    return *dba;
  }

  store::Database& db() { return dba->current(); }

  std::string Text(const std::string& sql) {
    store::Statement s = db().Prepare(sql);
    return s.Step() ? s.Text(0) : "<no row>";
  }
  long long Int(const std::string& sql) {
    store::Statement s = db().Prepare(sql);
    return s.Step() ? s.Int(0) : -1;
  }

  std::string PathOf(const std::string& name) const { return settings.dataDir + "/" + name; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }
  std::vector<unsigned char> ReadFile(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) const {
    std::filesystem::create_directories(settings.dataDir);
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  unsigned Mode(const std::string& name) const {
    struct stat st {};
    return ::stat(PathOf(name).c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
  }

  std::string root;
  ServerSettings settings;
  HandlerTable handlers;
  std::unique_ptr<CDBAccess> dba;
};

}  // namespace velk::server
