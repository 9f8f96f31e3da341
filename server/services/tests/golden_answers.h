// Answers pinned byte for byte in a file beside a test: one line per case, the case's name,
// a tab, the status and the body in hex. A test writes the file anew from the running code
// when VELK_WRITE_GOLDEN=1 is set (only ever from code whose answers are right) and compares
// against it otherwise.
#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace velk::testing {

inline std::string Hex(const std::vector<char>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// "<status> <hex body>", as a golden line holds an answer.
inline std::string AnswerLine(int status, const std::vector<char>& body) {
  return std::to_string(status) + " " + Hex(body);
}

inline bool WritingGolden() { return std::getenv("VELK_WRITE_GOLDEN") != nullptr; }

// The golden file's answers by case.
inline std::map<std::string, std::string> ReadGolden(const std::string& path) {
  std::map<std::string, std::string> pinned;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) pinned[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return pinned;
}

}  // namespace velk::testing
