// The notification channel's messages, which the server and the client programs frame from
// the same functions.
#include "wire/notify_messages.h"

#include <gtest/gtest.h>

namespace velk::wire {
namespace {

// A client computing the answer differently from the server would never be admitted;
// these values are the ones the client programs are built against.
TEST(NotifyMessages, ChallengeAnswerIsTheUpperCaseHexOfTheFourCombinations) {
  struct Case {
    std::uint8_t b1, b2, b3;
    const char* answer;
  } cases[] = {
      {0x01, 0x02, 0x04, "03060505"},
      {0x12, 0x34, 0x56, "36765668"},
      {0xA0, 0x0B, 0xC1, "ABCBE161"},  // upper case: the server refuses "abcbe161"
      {0xFF, 0x01, 0x02, "FF03FF01"},  // the sum wraps modulo 256
  };
  for (const auto& c : cases) EXPECT_EQ(RegistrationAnswer(c.b1, c.b2, c.b3), c.answer);
}

TEST(NotifyMessages, NoticesAreTheCodeRightAlignedInThreeCharacters) {
  EXPECT_EQ(NoticeMessage(998), "B998");
  EXPECT_EQ(NoticeMessage(98), "B 98");
  EXPECT_EQ(NoticeMessage(5), "B  5");
  // A wider code would shift every later message of the stream out of its frame.
  EXPECT_EQ(NoticeMessage(1000), "");
}

}  // namespace
}  // namespace velk::wire
