// Reading the amount field: what a bookkeeper types must post as the amount it shows, and
// nothing that is no decimal amount may pass the zero check.
#include "finance/vouchers/voucher_amount.h"

#include <gtest/gtest.h>

#include "platform/text/number.h"

namespace velk::finance {
namespace {

// C's atof read "nan" as a number that passes every "not zero" check and "0x10" as 16; a
// C decimal reading takes neither, nor infinities, and rounds to cents as every posted
// amount is.
TEST(VoucherAmountTest, TheTextReadsAsACDecimalRoundedToCents) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"12.5", "12.50"},     {"-5", "-5.00"},        {"  +7", "7.00"},        {".5", "0.50"},
      {"5.", "5.00"},        {"1e2", "100.00"},      {"2.5E-1", "0.25"},      {"3e", "3.00"},
      {"12abc", "12.00"},    {"1,234.5", "1.00"},    {"1.005", "1.01"},       {"-1.005", "-1.01"},
      {"0.004", "0.00"},     {"-0.001", "0.00"},     {"-0", "0.00"},          {"", "0.00"},
      {"abc", "0.00"},       {"-", "0.00"},          {".", "0.00"},           {"+-1", "0.00"},
      {"nan", "0.00"},       {"NAN", "0.00"},        {"-nan", "0.00"},        {"inf", "0.00"},
      {"-Infinity", "0.00"}, {"0x10", "0.00"},       {"0X1p4", "0.00"},       {"1e999", "0.00"},
      {"99999999999.99", "99999999999.99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const double amount = ReadAmount(c.text);
    EXPECT_EQ(AmountText(amount), c.shown);
    EXPECT_EQ(IsZeroAmount(amount), std::string(c.shown) == "0.00");
  }
}

}  // namespace
}  // namespace velk::finance
