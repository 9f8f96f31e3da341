// The messages of the notification channel, framed alike by the server and every client
// program. Every message is 4 bytes, with no length prefix and no terminator:
//
//   server -> client  once           'X' b1 b2 b3, three random challenge bytes
//   client -> server  once           the 8 characters "%02X%02X%02X%02X" of b1|b2, b2|b3,
//                                    b1|b3, (b1+b3)%256 (RegistrationAnswer), upper-case
//   server -> client  periodically   "AAAA", the heartbeat
//   server -> client  per notice     'B' + "%3d" of the code ("B101", "B 98", "B  5")
//
// A client that computed the answer differently from the server would never be admitted,
// so both sides take it from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velk::wire {

inline constexpr std::size_t kNotifyMessageSize = 4;
inline constexpr std::size_t kRegistrationAnswerSize = 8;
inline constexpr char kChallengeTag = 'X';
inline constexpr char kNoticeTag = 'B';
inline constexpr char kHeartbeat[] = "AAAA";

// The answer a client owes for the challenge bytes b1, b2, b3.
std::string RegistrationAnswer(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);
// 'B' and "%3d" of the code; empty for a code that does not fit three characters.
std::string NoticeMessage(int code);

}  // namespace velk::wire
