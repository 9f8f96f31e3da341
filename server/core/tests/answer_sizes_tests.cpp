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
// year answered megabytes and the book of an account with a few lines a kilobyte. Each
// request asks as it last answered; one not answered yet asks big when its number has once
// answered big, and a number that never did asks small.
TEST(AnswerSizes, ARequestAsksAsItLastAnsweredAndOneNotAnsweredYetAsItsNumberOnceDid) {
  AnswerSizes sizes;
  const std::uint64_t cash = Key(kBook, "cash"), fewLines = Key(kBook, "few lines"), list = Key(kYearList, "");
  EXPECT_FALSE(sizes.AsksBig(cash, kBook)) << "nothing learnt yet";
  sizes.Learn(fewLines, kBook, kSmall);
  sizes.Learn(cash, kBook, kBig);
  sizes.Learn(list, kYearList, 9);
  const struct {
    const char* what;
    std::uint64_t key;
    int requestNo;
    bool big;
  } kCases[] = {
      {"the cash book", cash, kBook, true},
      {"the book of a few lines", fewLines, kBook, false},
      {"another book, not answered yet", Key(kBook, "another"), kBook, true},
      {"the cash book of a closed year, not answered yet", Key(kBook, "cash", "2024"), kBook, true},
      {"the year list", list, kYearList, false},
      {"the year list of another selector", Key(kYearList, "", "2024"), kYearList, false},
  };
  for (const auto& c : kCases) EXPECT_EQ(sizes.AsksBig(c.key, c.requestNo), c.big) << c.what;
  sizes.Learn(cash, kBook, kSmall);
  EXPECT_FALSE(sizes.AsksBig(cash, kBook)) << "the cash book answered small since";
}

// The requests remembered are bounded: past kRemembered they are forgotten, and a request
// then asks as its number does until it is learnt again.
TEST(AnswerSizes, RequestsPastTheBoundAreForgottenAndAskAsTheirNumber) {
  AnswerSizes sizes;
  const std::uint64_t fewLines = Key(kBook, "few lines");
  sizes.Learn(Key(kBook, "cash"), kBook, kBig);
  sizes.Learn(fewLines, kBook, kSmall);
  ASSERT_FALSE(sizes.AsksBig(fewLines, kBook));
  for (std::size_t i = 0; i < AnswerSizes::kRemembered; ++i) sizes.Learn(Key(kYearList, std::to_string(i)), 1, 9);
  EXPECT_TRUE(sizes.AsksBig(fewLines, kBook));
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
