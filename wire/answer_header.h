// The 40-byte answer header: the server's date and time of the answer, the status (0 or
// more: success, for lists the record count; negative: failure with its message as body)
// and the answer body's length.
#pragma once

#include <cstddef>
#include <string>

#include "platform/clock/clock.h"

namespace velk::wire {

#pragma pack(push, 1)
struct _ANSWER_HEADER {
  char DateTime[20];    //  0: "%4d-%02d-%02d %02d:%02d:%02d"
  char Status[9];       // 20: "%-d"
  char BodyLength[11];  // 29: "%-d"
};
#pragma pack(pop)
static_assert(sizeof(_ANSWER_HEADER) == 40);
inline constexpr std::size_t kAnswerHeaderSize = sizeof(_ANSWER_HEADER);

void MakeAnswerHeader(_ANSWER_HEADER& out, int status, const clock::DateTime& when, int bodyLength);

struct AnswerHeaderFields {
  std::string dateTime;
  int status = 0;
  long long bodyLength = 0;  // -1 when malformed
};
AnswerHeaderFields ParseAnswerHeader(const _ANSWER_HEADER& h);

}  // namespace velk::wire
