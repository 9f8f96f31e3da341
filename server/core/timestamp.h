// The session timestamp: 16 printable bytes that encode the server's system date and the
// financial date of the login ("YYYYMMDD" each, system date first). The 16 digits are
// reversed and each digit d becomes a byte in 63 + 6*(d-'0') .. 68 + 6*(d-'0'), the offset
// inside its band of six drawn at random, so the same dates give a different timestamp on
// each login. Decoding: digit = '0' + (byte - 63) / 6, the byte taken as signed and the
// division truncating toward zero, then reversed again.
#pragma once

#include <string>
#include <string_view>

namespace velk::server {

inline constexpr std::size_t kTimestampLength = 16;

// systemDate and finDate: 8 digits each ("20240105").
std::string MakeTimestamp(std::string_view systemDate, std::string_view finDate);

// The 16 characters a timestamp decodes to; bytes missing from a short text count as 0.
std::string DecodeTimestamp(std::string_view timestamp);

// A date text without its '-' ("2024-01-05" -> "20240105").
std::string DateDigits(std::string_view date);

// What a valid timestamp decodes to, from SystemPara's CurrentSystemTime and CurrentAccDate:
// the first 10 characters of the one and the other, with every '-' removed.
std::string TimestampDigits(std::string_view currentSystemTime, std::string_view currentAccDate);

}  // namespace velk::server
