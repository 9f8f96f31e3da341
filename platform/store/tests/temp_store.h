// Test helper: a temporary folder that is removed with everything in it, a keyed database
// opened in it, and the bytes of the folder's files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/store/database.h"

namespace velk::store::testing {

inline constexpr const char* kKey = "qmudoq ohwnezyjv";

class TempStore : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "velk-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    db_.Open(PathOf("Current.db"), kKey, true);
  }
  void TearDown() override {
    db_.Close();
    std::filesystem::remove_all(dir_);
  }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  // Every file of the folder whose name begins with the prefix, with its bytes.
  std::map<std::string, std::string> FilesOf(const std::string& prefix) const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with(prefix)) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      files[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return files;
  }

  std::filesystem::path dir_;
  Database db_;
};

}  // namespace velk::store::testing
