// The answer header's bytes as clients read them, and the client's strict reading of it.
#include "wire/answer_header.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/clock/test_time.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::wire {
namespace {

std::string BytesOf(const _ANSWER_HEADER& h) { return std::string(reinterpret_cast<const char*>(&h), sizeof h); }

using clock::At;

// A failed request carries a negative status and its message as the body; the sign and the
// zero padding must sit exactly where every client reads them.
TEST(AnswerHeaderTest, NegativeStatusLayoutIsPinnedByteForByte) {
  _ANSWER_HEADER h;
  std::memset(&h, 0x55, sizeof h);  // leftovers must not leak into the answer
  MakeAnswerHeader(h, HandlerFailure(REQ_VOUCHER_SAVE, 1), At(2024, 3, 5, 7, 8, 9), 50);
  const std::string expected =
      std::string("2024-03-05 07:08:09\0", 20) + std::string("-5050101\0", 9) + std::string("50\0\0\0\0\0\0\0\0\0", 11);
  EXPECT_EQ(BytesOf(h), expected);
}

TEST(AnswerHeaderTest, ParseReadsBackWhatMakeWrote) {
  struct Case {
    int status;
    int length;
  };
  for (const Case& c : {Case{0, 0}, Case{17, 636 * 17}, Case{RESULT_SYSTEM_ERROR, 50}, Case{-9999901, 40}}) {
    _ANSWER_HEADER h;
    MakeAnswerHeader(h, c.status, At(2023, 12, 31, 23, 59, 58), c.length);
    const AnswerHeaderFields f = ParseAnswerHeader(h);
    EXPECT_EQ(f.dateTime, "2023-12-31 23:59:58");
    EXPECT_EQ(f.status, c.status);
    EXPECT_EQ(f.bodyLength, c.length);
  }
}

// A client that trusted a garbled length would allocate or wait for the wrong number of
// bytes; it must see the header as malformed instead.
TEST(AnswerHeaderTest, MalformedOrNegativeBodyLengthReadsAsMinusOne) {
  for (const char* field : {"", "-40", "4x", " 40", "+40"}) {
    _ANSWER_HEADER h{};
    std::memcpy(h.BodyLength, field, std::strlen(field));
    EXPECT_EQ(ParseAnswerHeader(h).bodyLength, -1) << '"' << field << '"';
  }
}

// A header of 40 non-zero bytes (a broken or hostile server) reads bounded.
TEST(AnswerHeaderTest, HeaderWithoutTerminatorsReadsBounded) {
  _ANSWER_HEADER h;
  std::memset(&h, '9', sizeof h);
  const AnswerHeaderFields f = ParseAnswerHeader(h);
  EXPECT_EQ(f.dateTime, std::string(20, '9'));
  EXPECT_EQ(f.bodyLength, 99999999999LL);
}

}  // namespace
}  // namespace velk::wire
