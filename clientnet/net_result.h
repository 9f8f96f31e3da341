// What every request function returns: the answer's status (0 or more success, for a list
// the number of records appended; negative failure), the failure's message (empty on
// success), the answer's date and time as the server stamped it (day of week and
// milliseconds 0), and, for a failure on this side of the network (status -1 with one of
// the transaction routine's messages), whether the request had gone out whole: the server
// may have carried out a request whose answer never came.
#pragma once

#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "wire/answer_header.h"

namespace velk::clientnet {

enum class NetFailure {
  kNone,        // the server answered (success or its own refusal)
  kUnsent,      // no connection, no challenge, or the request could not be sent
  kUnanswered,  // sent whole, but no whole answer came within the time-out
};

struct _NET_RESULT {
  int status = 0;
  std::string message;  // UTF-8
  clock::DateTime time;
  NetFailure failure = NetFailure::kNone;
};

inline bool IsNetworkFailure(const _NET_RESULT& r) { return r.failure != NetFailure::kNone; }
// The request went out whole and its answer never came: one that changes data may have
// been carried out.
inline bool AnswerLost(const _NET_RESULT& r) { return r.failure == NetFailure::kUnanswered; }

// The answer header's date and time text "%4d-%02d-%02d %02d:%02d:%02d" read number by
// number; a field that is not a number reads as 0.
clock::DateTime AnswerTime(const wire::_ANSWER_HEADER& header);

// The result of an answer before its records are read: status and time from the header;
// for a negative status with a body, the body's text (up to its first zero) as the message.
_NET_RESULT ResultOf(const wire::_ANSWER_HEADER& header, const std::vector<char>& answerBody);

}  // namespace velk::clientnet
