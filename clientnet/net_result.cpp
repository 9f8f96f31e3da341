// Reading an answer header into a _NET_RESULT; see net_result.h.
#include "clientnet/net_result.h"

#include "platform/text/field.h"
#include "platform/text/number.h"

namespace velk::clientnet {
namespace {

// Position and length of each number in "YYYY-MM-DD hh:mm:ss".
struct DatePart {
  // Where each number sits in the stamp, and the DateTime member that number fills.
  std::size_t offset, width;
  int clock::DateTime::*member;
};
constexpr DatePart kDateParts[] = {
    {0, 4, &clock::DateTime::year},  {5, 2, &clock::DateTime::month},   {8, 2, &clock::DateTime::day},
    {11, 2, &clock::DateTime::hour}, {14, 2, &clock::DateTime::minute}, {17, 2, &clock::DateTime::second},
};

}  // namespace

clock::DateTime AnswerTime(const wire::_ANSWER_HEADER& header) {
  const std::string stamp = text::FieldReader(header.DateTime, sizeof header.DateTime).Raw(0, sizeof header.DateTime);
  clock::DateTime t;
  for (const DatePart& p : kDateParts) {
    // A stamp cut short leaves the later members at their defaults; a number that starts inside
    // the text but runs past its end is read from what is there, since substr clamps the width.
    if (p.offset < stamp.size()) {
      t.*p.member = static_cast<int>(text::ParseInt(std::string_view(stamp).substr(p.offset, p.width)));
    }
  }
  return t;
}

_NET_RESULT ResultOf(const wire::_ANSWER_HEADER& header, const std::vector<char>& answerBody) {
  _NET_RESULT r;
  r.status = wire::ParseAnswerHeader(header).status;
  r.time = AnswerTime(header);
  // Only a failure's body is taken as text; a success's body holds records. Failures made on this
  // side by the transaction routine arrive the same way, as status -1 with a 40-byte message body.
  if (r.status < 0 && !answerBody.empty()) {
    r.message = text::FieldReader(answerBody).Text(0, answerBody.size());
  }
  return r;
}

}  // namespace velk::clientnet
