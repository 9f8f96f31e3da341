// The unit price and money that two fields keep together as the user leaves them.
#include <gtest/gtest.h>

#include <optional>

#include "clientnet/money_text.h"
#include "clientnet/price_and_money.h"

namespace velk::clientnet {
namespace {

// A click into tessaro's 单价 and out again, nothing typed, set 9999 x 1,234,567.89 to 9999 x
// 123.47 = 1,234,576.53 (and 3 at 10.00 to 9.99), as quorvel's fixed-asset purchase did with
// its 单价: the price shown is the money's quotient rounded, and leaving it computed the money
// back from it. Only a figure changed where the focus was
// computes the other; a figure changed back to what it was, or only reformatted, is unchanged.
TEST(PriceAndMoney, OnlyAFigureChangedWhereTheFocusWasComputesTheOther) {
  const struct {
    const char* name;
    int quantity;
    LeftFigure left;
    std::optional<const char*> money;  // of the price left
    std::optional<const char*> price;  // of the money left
  } cases[] = {
      {"passed through, 9999 at 123.47", 9999, {123.47, 123.47}, std::nullopt, std::nullopt},
      {"passed through, 3 at 3.33", 3, {3.33, 3.33}, std::nullopt, std::nullopt},
      {"typed over with the same figure", 3, {3.33, 3.330}, std::nullopt, std::nullopt},
      {"a price typed", 9999, {123.47, 123.48}, "1234676.52", "0.01"},
      {"a first figure into an empty row", 4, {0, 3.5}, "14.00", "0.88"},
      {"typed to 0", 3, {3.33, 0}, "0.00", "0.00"},
      // a price of half a cent rounds up (8,485.71 / 6 is 1,414.2849999999999 in binary)
      {"a money typed for 6", 6, {0, 8485.71}, "50914.26", "1414.29"},
      {"a money typed for 2", 2, {0, 0.03}, "0.06", "0.02"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<double> money = MoneyOnLeavingPrice(c.quantity, c.left);
    const std::optional<double> price = PriceOnLeavingMoney(c.quantity, c.left);
    ASSERT_EQ(money.has_value(), c.money.has_value());
    ASSERT_EQ(price.has_value(), c.price.has_value());
    if (money) {
      EXPECT_EQ(MoneyText(*money), *c.money);
    }
    if (price) {
      EXPECT_EQ(MoneyText(*price), *c.price);
    }
  }
  EXPECT_FALSE(PriceOnLeavingMoney(0, {0, 10}));  // no price of no quantity
}

}  // namespace
}  // namespace velk::clientnet
