// The clients' one way to read, show, divide and add up money: every list, total and unit
// price of the four programs goes through it, so one table says what each of them shows.
#include "clientnet/money_text.h"

#include <gtest/gtest.h>

#include "clientnet/cent_sum.h"
#include "platform/text/number.h"

namespace velk::clientnet {
namespace {

// A money field the server cut to its width ("-1234567890.12" in 14 bytes arrives as
// "-1234567890.1") is some other amount: lists showed it as if true, a unit price divided
// it, a bill total added it, and a cut negative amount was sometimes not red. Such a text,
// and every figure made from it, must show "######"; nothing else may show "-0.00".
TEST(MoneyTextTest, AFieldReadsShowsDividesAndAddsUpTheSameWayEverywhere) {
  struct Case {
    const char* field;      // an answer's money field, or a money text a client wrote
    const char* shown;      // MoneyText of what it reads as
    const char* plusOne;    // a CentSum of it and 1.00
    const char* perThree;   // its unit price at a quantity of 3
    bool negative;          // whether a list shows it red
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
    EXPECT_EQ(MoneyText(MoneyOfField(c.field) / 3), c.perThree);
    EXPECT_EQ(text::ToCents(MoneyOfField(c.field)) < 0, c.negative);
  }
}

}  // namespace
}  // namespace velk::clientnet
