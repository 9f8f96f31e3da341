// For tests that export: while an ExportFolder lives, TMPDIR names a fresh folder of the
// test's own, so exports land there and never in the machine's temporary folder; the folder
// goes with everything in it when the ExportFolder ends, and TMPDIR is set back. A test can
// also point TMPDIR somewhere else (at a file, say) for its failure cases.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace velk::sheet::testing {

class ExportFolder {
 public:
  ExportFolder() {
    if (const char* old = ::getenv("TMPDIR")) old_ = old;
    path_ = (std::filesystem::temp_directory_path() / "velk-export-XXXXXX").string();
    if (::mkdtemp(path_.data()) == nullptr) throw std::runtime_error("no temporary folder");
    ::setenv("TMPDIR", path_.c_str(), 1);
  }
  ~ExportFolder() {
    if (old_) {
      ::setenv("TMPDIR", old_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ExportFolder(const ExportFolder&) = delete;
  ExportFolder& operator=(const ExportFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::optional<std::string> old_;
  std::string path_;
};

}  // namespace velk::sheet::testing
