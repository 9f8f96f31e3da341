// The clients' one way to read, show, divide and add up money: every list, total and unit
// price of the four programs goes through it, so one table says what each of them shows.
#include "clientnet/money_text.h"

#include <gtest/gtest.h>

#include <string>

#include "clientnet/cent_sum.h"
#include "clientnet/quantity_text.h"

namespace velk::clientnet {
namespace {

// A money field the server cut to its width ("-1234567890.12" in 14 bytes arrives as
// "-1234567890.1") is some other amount: lists showed it as if true, a unit price divided
// it, a bill total added it, and a cut negative amount was sometimes not red. Such a text,
// and every figure made from it, must show "######"; nothing else may show "-0.00".
TEST(MoneyTextTest, AFieldReadsShowsDividesAndAddsUpTheSameWayEverywhere) {
  struct Case {
    const char* field;     // an answer's money field, or a money text a client wrote
    const char* shown;     // MoneyText of what it reads as
    const char* plusOne;   // a CentSum of it and 1.00
    const char* perThree;  // its unit price at a quantity of 3
    bool negative;         // whether a list shows it red
  };
  const Case cases[] = {
      {"12.50", "12.50", "13.50", "4.17", false},
      {"100.00", "100.00", "101.00", "33.33", false},
      {"200.00", "200.00", "201.00", "66.67", false},
      {"-0.50", "-0.50", "0.50", "-0.17", true},
      {"-0.05", "-0.05", "0.95", "-0.02", true},
      {"-0.01", "-0.01", "0.99", "0.00", true},
      {"0.01", "0.01", "1.01", "0.00", false},
      {"-0.00", "0.00", "1.00", "0.00", false},
      {"0.00", "0.00", "1.00", "0.00", false},
      {"", "0.00", "1.00", "0.00", false},
      {"9999999999.99", "9999999999.99", "10000000000.99", "3333333333.33", false},
      {"-999999999.99", "-999999999.99", "-999999998.99", "-333333333.33", true},
      // cut by the server: the ".dd" ending is gone
      {"-1234567890.1", "######", "######", "######", false},
      {"123456789012.", "######", "######", "######", false},
      {"12345678901", "######", "######", "######", false},
      {"12.5", "######", "######", "######", false},
      // shown by a client for an amount it could not read
      {"######", "######", "######", "######", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const double money = MoneyOfField(c.field);
    EXPECT_EQ(MoneyText(money), c.shown);
    CentSum sum(money);
    sum.Add(1.00);
    EXPECT_EQ(sum.Text(), c.plusOne);
    EXPECT_EQ(UnitPriceText(money, 3), c.perThree);
    EXPECT_EQ(UnitPriceText(money, 0), "");
    EXPECT_EQ(IsNegativeMoney(money), c.negative);
  }
}

// 8,485.71 for 6 pieces showed a unit price of 1,414.28: the quotient of the doubles is
// 1,414.2849999999999. A unit price is divided in whole cents and rounded once, a half cent up
// and away from zero on a negative amount or quantity.
TEST(MoneyTextTest, AUnitPriceOfHalfACentRoundsUp) {
  const struct {
    double money;
    long long quantity;
    const char* price;
  } cases[] = {{8485.71, 6, "1414.29"},
               {8585.71 - 100.00, 6, "1414.29"},
               {0.03, 2, "0.02"},
               {-0.03, 2, "-0.02"},
               {0.03, -2, "-0.02"},
               {-8485.71, -6, "1414.29"},
               {kMoneyOverflow, 2, "######"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.money) + " for " + std::to_string(c.quantity));
    EXPECT_EQ(UnitPriceText(c.money, c.quantity), c.price);
  }
}

// Typed figures were read as the number at their start: "1,000" as 1.00, "12abc" as 12.00,
// "1.5" as a quantity of 1; "1e5" became 100000 and "nan" passed every "not zero" check. A
// typed text is a figure only when it is wholly one; money has at most two decimals and is
// read in whole cents (1.005 is no amount, not 1.00 or 1.01).
TEST(MoneyTextTest, ATypedTextIsAFigureOnlyWhenItIsWhollyOne) {
  struct Case {
    const char* typed;
    const char* money;     // MoneyText of ReadMoney, or nullptr: no amount
    const char* quantity;  // ReadQuantity, or nullptr: no quantity
  };
  const Case cases[] = {
      {"20", "20.00", "20"},
      {"-5", "-5.00", "-5"},
      {" 7 ", "7.00", "7"},
      {"", "0.00", "0"},
      {"12.5", "12.50", nullptr},
      {"1.5", "1.50", nullptr},
      {".5", "0.50", nullptr},
      {"5.", "5.00", nullptr},
      {"-0", "0.00", "0"},
      {"-0.00", "0.00", nullptr},
      {"0.07", "0.07", nullptr},
      {"9999999999.99", "9999999999.99", nullptr},
      {"2147483647", "2147483647.00", "2147483647"},
      {"-2147483648", "-2147483648.00", "-2147483648"},
      {"2147483648", "2147483648.00", nullptr},
      {"9999999999999.99", "9999999999999.99", nullptr},
      {"99999999999999", nullptr, nullptr},
      {"1.005", nullptr, nullptr},
      {"1e5", nullptr, nullptr},
      {"1E2", nullptr, nullptr},
      {"1,000", nullptr, nullptr},
      {"12abc", nullptr, nullptr},
      {"abc", nullptr, nullptr},
      {"+7", nullptr, nullptr},
      {"-", nullptr, nullptr},
      {".", nullptr, nullptr},
      {"1.2.3", nullptr, nullptr},
      {"5-", nullptr, nullptr},
      {"1 000", nullptr, nullptr},
      {"nan", nullptr, nullptr},
      {"inf", nullptr, nullptr},
      {"0x10", nullptr, nullptr},
      {"１2", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<double> money = ReadMoney(c.typed);
    ASSERT_EQ(money.has_value(), c.money != nullptr);
    if (money) {
      EXPECT_EQ(MoneyText(*money), c.money);
    }
    const std::optional<int> quantity = ReadQuantity(c.typed);
    ASSERT_EQ(quantity.has_value(), c.quantity != nullptr);
    if (quantity) {
      EXPECT_EQ(std::to_string(*quantity), c.quantity);
    }
  }
}

}  // namespace
}  // namespace velk::clientnet
