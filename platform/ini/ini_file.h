// Private-profile settings files ("[Section]" and "Key=Value" lines, like velk.ini and
// kestrune.ini). Reading never fails: a missing file or key gives the default. Writing a
// key keeps every other line of the file as it was. Files are UTF-8 text.
#pragma once

#include <string>
#include <vector>

namespace velk::ini {

class IniFile {
 public:
  explicit IniFile(std::string path);  // loads the file if it exists

  std::string GetString(const std::string& section, const std::string& key, const std::string& def = "") const;
  long long GetInt(const std::string& section, const std::string& key, long long def) const;
  bool Has(const std::string& section, const std::string& key) const;

  void SetString(const std::string& section, const std::string& key, const std::string& value);
  void SetInt(const std::string& section, const std::string& key, long long value);
  bool Save() const;  // writes a new file and renames it over the old one

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::vector<std::string> lines_;
};

}  // namespace velk::ini
