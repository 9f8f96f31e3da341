// Test helper: a temporary folder that is removed with everything in it, and a keyed
// database opened in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

  std::filesystem::path dir_;
  Database db_;
};

}  // namespace velk::store::testing
