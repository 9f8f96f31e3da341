// Session timestamp encoding (see timestamp.h). The band offsets come from a generator per
// thread, seeded once, so that two logins in the same second still differ and no thread
// shares a generator's state.
#include "server/core/timestamp.h"

#include <algorithm>
#include <random>

namespace velk::server {
namespace {

std::mt19937& Generator() {
  thread_local std::mt19937 gen{std::random_device{}()};
  return gen;
}

}  // namespace

std::string DateDigits(std::string_view date) {
  std::string out;
  for (char c : date)
    if (c != '-') out += c;
  return out;
}

std::string MakeTimestamp(std::string_view systemDate, std::string_view finDate) {
  std::string digits = std::string(systemDate) + std::string(finDate);
  digits.resize(kTimestampLength, '0');
  std::reverse(digits.begin(), digits.end());
  std::uniform_int_distribution<int> band(0, 5);
  std::string out(kTimestampLength, '\0');
  for (std::size_t i = 0; i < kTimestampLength; ++i) {
    int code = static_cast<unsigned char>(digits[i]);
    out[i] = static_cast<char>((code * 6 + band(Generator()) + 31) % 256);
  }
  return out;
}

std::string DecodeTimestamp(std::string_view timestamp) {
  std::string out(kTimestampLength, '\0');
  for (std::size_t i = 0; i < kTimestampLength; ++i) {
    int t = i < timestamp.size() ? static_cast<signed char>(timestamp[i]) : 0;
    out[kTimestampLength - 1 - i] = static_cast<char>('0' + (t - 63) / 6);
  }
  return out;
}

std::string TimestampDigits(std::string_view currentSystemTime, std::string_view currentAccDate) {
  return DateDigits(currentSystemTime.substr(0, 10)) + DateDigits(currentAccDate);
}

}  // namespace velk::server
