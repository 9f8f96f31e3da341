// The 40-byte answer header; layout in answer_header.h. The server builds every answer
// header here and the clients read theirs here, so both agree byte for byte.
#include "wire/answer_header.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/text/field.h"
#include "wire/length_field.h"

// Offset and width of a header field, for the field reader and writer.
#define VELK_ANSWER_FIELD(name) offsetof(_ANSWER_HEADER, name), sizeof(_ANSWER_HEADER::name)

namespace velk::wire {

void MakeAnswerHeader(_ANSWER_HEADER& out, int status, const clock::DateTime& when, int bodyLength) {
  std::memset(&out, 0, sizeof out);
  // Integer conversions of printf do not depend on the locale.
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%4d-%02d-%02d %02d:%02d:%02d", when.year, when.month, when.day, when.hour,
                when.minute, when.second);
  text::FieldWriter w(reinterpret_cast<char*>(&out), sizeof out);
  w.Raw(VELK_ANSWER_FIELD(DateTime), stamp);
  w.Int(VELK_ANSWER_FIELD(Status), status);
  w.Int(VELK_ANSWER_FIELD(BodyLength), bodyLength);
}

AnswerHeaderFields ParseAnswerHeader(const _ANSWER_HEADER& h) {
  text::FieldReader r(reinterpret_cast<const char*>(&h), sizeof h);
  AnswerHeaderFields f;
  f.dateTime = r.Raw(VELK_ANSWER_FIELD(DateTime));
  // Eight characters hold every status a server sends; clamp what a broken peer might send.
  long long status = r.Int(VELK_ANSWER_FIELD(Status));
  f.status =
      static_cast<int>(std::clamp<long long>(status, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  f.bodyLength = ParseLengthField(h.BodyLength, sizeof h.BodyLength, std::numeric_limits<long long>::max());
  return f;
}

}  // namespace velk::wire
