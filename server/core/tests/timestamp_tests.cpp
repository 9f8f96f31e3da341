// The session timestamp: what the login hands out must decode to the two dates, stay in
// the printable band, and differ between logins; whatever else a client sends must not.
#include "server/core/timestamp.h"

#include <gtest/gtest.h>

#include <set>

namespace velk::server {
namespace {

TEST(Timestamp, DecodesToTheSystemDateThenTheFinancialDate) {
  const std::string t = MakeTimestamp("20240105", "20240103");
  ASSERT_EQ(t.size(), kTimestampLength);
  EXPECT_EQ(DecodeTimestamp(t), "2024010520240103");
  EXPECT_EQ(DecodeTimestamp(t), TimestampDigits("2024-01-05 23:59:59", "2024-01-03"));
}

// Each digit d lands in 63 + 6d .. 68 + 6d; the last character encodes the first digit.
TEST(Timestamp, KeepsEveryByteInTheBandOfItsDigit) {
  for (int round = 0; round < 50; ++round) {
    const std::string digits = "2024010520240103";
    const std::string t = MakeTimestamp(digits.substr(0, 8), digits.substr(8));
    for (std::size_t i = 0; i < kTimestampLength; ++i) {
      const int byte = static_cast<unsigned char>(t[i]);
      const int d = digits[kTimestampLength - 1 - i] - '0';
      EXPECT_GE(byte, 63 + 6 * d);
      EXPECT_LE(byte, 68 + 6 * d);
    }
  }
}

// Two logins in the same second must not get the same timestamp.
TEST(Timestamp, DiffersBetweenCallsWithTheSameDates) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) seen.insert(MakeTimestamp("20240105", "20240103"));
  EXPECT_GT(seen.size(), 1u);
}

// Decoding takes each byte as signed and truncates toward zero, so a byte just below the
// band of '0' still reads '0' while an empty or high-bit text reads nothing like digits.
TEST(Timestamp, DecodesForeignBytesTheWayTheFormatSays) {
  EXPECT_EQ(DecodeTimestamp(std::string(16, char(58))), std::string(16, '0'));
  EXPECT_EQ(DecodeTimestamp(std::string(16, char(57)))[0], '0' - 1);
  EXPECT_EQ(DecodeTimestamp(std::string(16, char(0x80)))[0], static_cast<char>('0' - 31));
  EXPECT_NE(DecodeTimestamp(""), TimestampDigits("2024-01-05 10:00:00", "2024-01-03"));
}

}  // namespace
}  // namespace velk::server
