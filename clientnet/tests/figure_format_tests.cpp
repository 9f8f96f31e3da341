// The one check every dialog makes of a typed figure before its own: "1,000" or "1e5" was
// refused with whatever the field said of zero or of range ("初始余额不能为零！", "金额超出允许的
// 范围！", "核销数量不能大于未结款数量"), which told the user nothing of what was wrong.
#include "clientnet/figure_format.h"

#include <gtest/gtest.h>

#include "clientnet/money_text.h"
#include "clientnet/quantity_text.h"

namespace velk::clientnet {
namespace {

// A text the check lets through is one the readers read, unless only its size is wrong; a
// text it refuses is one the readers refuse (the check and the readers share one grammar).
TEST(FigureFormat, ATextThatIsNoNumberIsToldSoAndOneTooLargeIsLeftToTheRangeCheck) {
  struct Case {
    const char* typed;
    bool amount;            // written as an amount
    bool quantity;          // written as a whole quantity
    bool tooLarge = false;  // for both readers
  };
  const Case cases[] = {
      {"", true, true},        {"-.5", true, false},
      {"  ", true, true},      {"1000", true, true},
      {" -12 ", true, true},   {"12.5", true, false},
      {"-0.05", true, false},  {".5", true, false},
      {"7.", true, false},     {"99999999999999999", true, true, true},  // a number: the range message's
      {"1,000", false, false}, {"1e5", false, false},
      {"12abc", false, false}, {"2盒", false, false},
      {"7.125", false, false}, {"0x10", false, false},
      {"nan", false, false},   {"-", false, false},
      {".", false, false},     {"--5", false, false},
      {"1 000", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_STREQ(AmountFormatRefusal(c.typed), c.amount ? nullptr : kNotAnAmountText);
    EXPECT_STREQ(QuantityFormatRefusal(c.typed), c.quantity ? nullptr : kNotAQuantityText);
    EXPECT_EQ(ReadMoney(c.typed).has_value(), c.amount && !c.tooLarge);
    EXPECT_EQ(ReadQuantity(c.typed).has_value(), c.quantity && !c.tooLarge);
  }
}

}  // namespace
}  // namespace velk::clientnet
