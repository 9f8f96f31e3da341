// AnswerSizes: which requests ask for a turn for a big answer, learnt from their answers.
#include "server/core/answer_sizes.h"

#include <gtest/gtest.h>

#include <string>

#include "server/core/answer_room.h"

namespace velk::server {
namespace {

constexpr int kBook = 50585, kYearList = 90241;
constexpr long long kBig = AnswerRoom::kSmallAnswer + 1, kSmall = AnswerRoom::kSmallAnswer;

std::uint64_t Key(int requestNo, const std::string& body, const std::string& dataSet = "CUR") {
  return AnswerSizes::KeyOf(requestNo, dataSet, body);
}

// A book is big or small by its account and its year, not by its number: the cash book of a
// year answered megabytes and the book of an account with a few lines a kilobyte. A request
// not answered yet asked for a big turn when its number had once answered big, so that the
// first look at every small book waited with the readers of the cash book (2 s beside 64 of
// them). Each request asks as it last answered, and one not answered yet asks small.
TEST(AnswerSizes, ARequestAsksAsItLastAnsweredAndOneNotAnsweredYetAsksForASmallTurn) {
  AnswerSizes sizes;
  const std::uint64_t cash = Key(kBook, "cash"), fewLines = Key(kBook, "few lines"), list = Key(kYearList, "");
  EXPECT_FALSE(sizes.AsksBig(cash)) << "nothing learnt yet";
  sizes.Learn(fewLines, kSmall);
  sizes.Learn(cash, kBig);
  sizes.Learn(list, 9);
  const struct {
    const char* what;
    std::uint64_t key;
    bool big;
  } kCases[] = {
      {"the cash book", cash, true},
      {"the book of a few lines", fewLines, false},
      {"another book, not answered yet", Key(kBook, "another"), false},
      {"the cash book of a closed year, not answered yet", Key(kBook, "cash", "2024"), false},
      {"the year list", list, false},
      {"the year list of another selector", Key(kYearList, "", "2024"), false},
  };
  for (const auto& c : kCases) EXPECT_EQ(sizes.AsksBig(c.key), c.big) << c.what;
  sizes.Learn(cash, kSmall);
  EXPECT_FALSE(sizes.AsksBig(cash)) << "the cash book answered small since";
}

// Past kRemembered requests the table forgot all it had learnt at once, so that in a working
// office most looks were first looks. It forgets the request learnt longest ago, one for each
// learnt beyond the bound; a request learnt again is learnt anew.
TEST(AnswerSizes, PastTheBoundTheRequestLearntLongestAgoIsForgottenFirst) {
  AnswerSizes sizes;
  const std::uint64_t first = Key(kBook, "first"), again = Key(kBook, "learnt again"), last = Key(kBook, "last");
  sizes.Learn(first, kBig);
  sizes.Learn(again, kBig);
  for (std::size_t i = 0; i + 3 < AnswerSizes::kRemembered; ++i) sizes.Learn(Key(kYearList, std::to_string(i)), 9);
  sizes.Learn(again, kBig);
  sizes.Learn(last, kBig);
  ASSERT_TRUE(sizes.AsksBig(first)) << "forgotten within the bound";
  sizes.Learn(Key(kYearList, "one more"), 9);
  EXPECT_FALSE(sizes.AsksBig(first)) << "the one learnt longest ago";
  EXPECT_TRUE(sizes.AsksBig(again));
  EXPECT_TRUE(sizes.AsksBig(last));
  sizes.Learn(Key(kYearList, "and another"), 9);
  EXPECT_TRUE(sizes.AsksBig(again)) << "learnt again since the year lists";
}

// A request's key is made from its number, its year selector and its body apart: the same
// request has one key, and the same bytes parted otherwise among them are another request.
TEST(AnswerSizes, TheSameRequestHasOneKeyAndItsBytesPartedOtherwiseAnother) {
  EXPECT_EQ(Key(kBook, "cash", "2024"), Key(kBook, std::string("cash"), std::string("2024")));
  const struct {
    const char* what;
    std::uint64_t one, other;
  } kApart[] = {
      {"another number", Key(kBook, "cash"), Key(kYearList, "cash")},
      {"another selector", Key(kBook, "cash", "2023"), Key(kBook, "cash", "2024")},
      {"another body", Key(kBook, "cash"), Key(kBook, "bank")},
      {"a byte from the selector to the body", Key(kBook, "cash", "CUR"), Key(kBook, "Rcash", "CU")},
      {"the body as the selector", Key(kBook, "", "cash"), Key(kBook, "cash", "")},
      {"an empty body beside one zero byte", Key(kBook, ""), Key(kBook, std::string(1, '\0'))},
  };
  for (const auto& c : kApart) EXPECT_NE(c.one, c.other) << c.what;
}

}  // namespace
}  // namespace velk::server
