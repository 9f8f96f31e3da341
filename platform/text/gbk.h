// GBK <-> UTF-8 conversion. Inside every program text is UTF-8; GBK exists only on the
// wire and in the credential files. Conversion never fails: a character that GBK cannot
// hold becomes '?', an undecodable GBK byte becomes U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velk::text {

std::string Utf8ToGbk(std::string_view utf8);
std::string GbkToUtf8(std::string_view gbk);

// Length of the longest prefix of a GBK string that has at most maxBytes bytes and does
// not end inside a double-byte character.
std::size_t GbkPrefixLength(std::string_view gbk, std::size_t maxBytes);

// The bytes of a text's GBK form one at a time, without making the form: a comparison stops
// at the first byte that differs.
class GbkBytes {
 public:
  explicit GbkBytes(std::string_view utf8);
  int Next();  // the next byte (0..255), -1 after the last
 private:
  std::string_view rest_;
  int pending_ = -1;  // the trail byte of a two-byte character
};

// Negative, zero or positive as the GBK form of a sorts before, with or after that of b:
// byte by byte as unsigned bytes, a form that begins the other first.
int CompareAsGbk(std::string_view a, std::string_view b);

// True when GBK holds every character of the UTF-8 text (nothing would become '?').
bool FitsGbk(std::string_view utf8);

// Number of GBK bytes the UTF-8 text takes (the unit of every field width and input limit).
std::size_t GbkSize(std::string_view utf8);

// The UTF-8 text cut so that its GBK form has at most maxBytes bytes, never inside a character.
std::string CutToGbkBytes(std::string_view utf8, std::size_t maxBytes);

}  // namespace velk::text
