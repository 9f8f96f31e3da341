// Texts for checking fixed-width fields by hand: a text long enough to overflow its field,
// and the bytes a field must hold, its text followed by zero bytes to its width.
#pragma once

#include <cstddef>
#include <string>

namespace velk::wire {

inline std::string Repeat(const std::string& s, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += s;
  return all;
}

inline std::string Padded(const std::string& s, std::size_t width) { return s + std::string(width - s.size(), '\0'); }

}  // namespace velk::wire
