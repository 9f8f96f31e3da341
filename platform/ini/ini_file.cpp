// Private-profile files, read and written the way Windows profiles behave:
//   [Section]        names are trimmed and compared without regard to ASCII case
//   Key=Value        key and value trimmed; the first occurrence of a section or key wins
//   ; comment        and every other line is kept verbatim across writes
// The file is held as its lines; a write edits or inserts one line, and Save replaces the
// file through a temporary file and rename so a crash never leaves half a settings file.
#include "platform/ini/ini_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/text/ascii_case.h"
#include "platform/text/number.h"

namespace velk::ini {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// The section a "[Name]" line opens, or nothing for any other line.
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

struct Entry {
  std::string_view key, value;
};

std::optional<Entry> EntryOf(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return Entry{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

struct Position {
  std::optional<std::size_t> section;  // index of the "[Section]" line
  std::optional<std::size_t> key;      // index of the "Key=" line inside it
  std::size_t insertAt = 0;            // after the section's last non-blank line
};

Position Find(const std::vector<std::string>& lines, const std::string& section, const std::string& key) {
  Position pos;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (i == 0 && line.starts_with(kBom)) line.remove_prefix(kBom.size());
    if (auto s = SectionOf(line)) {
      if (pos.section) break;  // the section's end
      if (text::SameAsciiCaseless(*s, section)) {
        pos.section = i;
        pos.insertAt = i + 1;
      }
      continue;
    }
    if (!pos.section) continue;
    if (!Trim(line).empty()) pos.insertAt = i + 1;
    auto e = EntryOf(line);
    if (e && text::SameAsciiCaseless(e->key, key)) {
      pos.key = i;
      break;
    }
  }
  return pos;
}

// A value is one line of the file: a line break inside it would start a new key.
std::string OneLine(std::string value) {
  for (char& c : value) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return value;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  std::ifstream in(path_, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) lines_.push_back(line);
}

std::string IniFile::GetString(const std::string& section, const std::string& key, const std::string& def) const {
  Position pos = Find(lines_, section, key);
  if (!pos.key) return def;
  return std::string(EntryOf(lines_[*pos.key])->value);
}

long long IniFile::GetInt(const std::string& section, const std::string& key, long long def) const {
  if (!Has(section, key)) return def;
  return text::ParseInt(GetString(section, key));
}

bool IniFile::Has(const std::string& section, const std::string& key) const {
  return Find(lines_, section, key).key.has_value();
}

void IniFile::SetString(const std::string& section, const std::string& key, const std::string& value) {
  // New lines follow the file's own line ends, so a file written on Windows stays CRLF.
  std::string eol = !lines_.empty() && lines_.front().ends_with('\r') ? "\r" : "";
  Position pos = Find(lines_, section, key);
  if (pos.key) {
    std::string_view oldKey = EntryOf(lines_[*pos.key])->key;
    std::string indent = lines_[*pos.key].substr(0, lines_[*pos.key].find_first_not_of(" \t"));
    lines_[*pos.key] = indent + std::string(oldKey) + "=" + OneLine(value) + eol;
    return;
  }
  std::string entry = key + "=" + OneLine(value) + eol;
  if (pos.section) {
    lines_.insert(lines_.begin() + pos.insertAt, entry);
    return;
  }
  if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.push_back(eol);
  lines_.push_back("[" + section + "]" + eol);
  lines_.push_back(entry);
}

void IniFile::SetInt(const std::string& section, const std::string& key, long long value) {
  SetString(section, key, text::FormatInt(value));
}

bool IniFile::Save() const {
  std::ostringstream text;
  for (const auto& line : lines_) text << line << '\n';
  std::string body = text.str();

  static std::atomic<unsigned> serial{0};
  std::string tmp = path_ + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(body.data(), 1, body.size(), f) == body.size();
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  // The new file keeps the old one's permissions (kestrune.ini may hold the database key).
  struct stat st;
  if (ok && stat(path_.c_str(), &st) == 0) ok = chmod(tmp.c_str(), st.st_mode & 07777) == 0;
  if (ok) ok = std::rename(tmp.c_str(), path_.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

}  // namespace velk::ini
