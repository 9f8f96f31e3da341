// Locale-free number text and whole-cent money.
#include "platform/text/number.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

namespace velk::text {
namespace {

constexpr long long kMax = std::numeric_limits<long long>::max();
constexpr long long kMin = std::numeric_limits<long long>::min();

std::string Printf2(double v) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%-.2f", v);
  return buf;
}

// Every money field on the wire is "%-.2f"; the peer parses exactly that text.
TEST(Number, MoneyTextIsPrintfsTextInTheCLocale) {
  const double values[] = {0,           -0.0,  1234.5, -1234.5, 0.005,   0.015,    -0.001,
                           1e15 + 0.25, 2.675, 1e300,  99.995,  -99.995, 0.1 + 0.2};
  for (double v : values) EXPECT_EQ(FormatMoney(v), Printf2(v)) << v;
  EXPECT_EQ(FormatMoney(-0.001), "-0.00");
  EXPECT_EQ(FormatInt(-42), "-42");
  EXPECT_EQ(FormatInt(kMin), "-9223372036854775808");
}

// Makes a locale with ',' as decimal point available, building one in a temporary folder
// when the machine has none installed. Returns false when that cannot be done.
bool SwitchToGermanLocale(const std::filesystem::path& dir) {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return true;
  std::string out = (dir / "de_DE.UTF-8").string();
  std::string cmd = "localedef -i de_DE -f UTF-8 '" + out + "' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0 && !std::filesystem::exists(out)) return false;
  setenv("LOCPATH", dir.c_str(), 1);
  return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

// Qt sets the process locale from the environment; a German desktop must not turn the
// wire's "1234.50" into "1234,50" or parse it as 1234.
TEST(Number, NumbersIgnoreTheProcessLocale) {
  auto dir = std::filesystem::temp_directory_path() / ("velk-locale-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  bool switched = SwitchToGermanLocale(dir);
  if (switched) {
    ASSERT_EQ(Printf2(1.5), "1,50");  // the locale really is in force
    EXPECT_EQ(FormatMoney(1234.5), "1234.50");
    EXPECT_EQ(ParseDouble("1234.50"), 1234.5);
    EXPECT_EQ(ParseInt("1234"), 1234);
  }
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  std::filesystem::remove_all(dir);
  if (!switched) GTEST_SKIP() << "no German locale available";
}

// Peers send numbers padded, signed or followed by junk; atoi reads the leading number.
TEST(Number, ParseIntFollowsAtoi) {
  struct Case {
    const char* text;
    long long value;
  } cases[] = {
      {" 12abc", 12},
      {"abc", 0},
      {"-7", -7},
      {"+7", 7},
      {"\t\n 5", 5},
      {"", 0},
      {"-", 0},
      {"+-3", 0},
      {"1 2", 1},
      {"0012", 12},
      {"99999999999999999999", kMax},
      {"-99999999999999999999", kMin},
      {"9223372036854775807", kMax},
      {"-9223372036854775808", kMin},
      {"9223372036854775808", kMax},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
  // Not NUL-terminated: the view's end bounds the number.
  EXPECT_EQ(ParseInt(std::string_view("123456", 3)), 123);
}

TEST(Number, ParseDoubleFollowsAtof) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"-12.5", -12.5}, {" 3", 3},  {".5", 0.5},       {"+2.25", 2.25}, {"1.", 1},          {"abc", 0},
      {"", 0},          {"+-1", 0}, {"12.5xyz", 12.5}, {"1e2", 100},    {"  -0.01", -0.01},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDouble(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(ParseDouble("1e999"), HUGE_VAL);  // atof's overflow answer
  EXPECT_EQ(ParseDouble(std::string_view("2.75", 3)), 2.7);
}

// Amounts typed as x.xx5 are stored a hair below the half cent; plain llround(v*100)
// would round 1.005 down and make a balanced voucher unbalanced by a cent.
TEST(Number, CentsRoundHalfAwayFromZeroOnTheTypedDecimal) {
  struct Case {
    double money;
    std::int64_t cents;
  } cases[] = {
      {1.005, 101},
      {-1.005, -101},
      {2.675, 268},
      {0.125, 13},
      {0.124999, 12},
      {0.1 + 0.2, 30},
      {-0.004, 0},
      {123456789.99, 12345678999},
      {0, 0},
      {1e20, INT64_MAX},
      {-1e20, INT64_MIN},
      {NAN, 0},
      // Tiny amounts (a salvage value typed as 1e-70) once wrote their fixed form past the
      // buffer and read garbage cents back.
      {1e-70, 0},
      {-1e-70, 0},
      {4.9e-324, 0},
      {-4.9e-324, 0},
      {0.000999, 0},
      {0.001, 0},
      {0.004999, 0},
      {0.005, 1},
      {-0.005, -1},
      {123456789012.34, 12345678901234},
  };
  for (const auto& c : cases) EXPECT_EQ(ToCents(c.money), c.cents) << c.money;
  EXPECT_EQ(FormatMoney(RoundToCents(ParseDouble("4.9e-324"))), "0.00");
  EXPECT_EQ(FromCents(-12345), -123.45);
  EXPECT_EQ(RoundToCents(1.005), 1.01);
  EXPECT_EQ(FormatMoney(RoundToCents(0.1 + 0.2)), "0.30");
}

// A month's depreciation of (8,585.71 - 100.00) / 6 = 1,414.285 was booked 1,414.28: the
// quotient of the doubles is 1,414.2849999999999, and rounding it to cents rounds down. Every
// share of money is divided in whole cents and rounded once, half away from zero, whatever
// the signs (a reversal and a red-ink bill carry their original's share negated).
TEST(Number, AShareOfMoneyIsDividedInWholeCentsAndRoundedHalfAwayFromZeroOnce) {
  struct Case {
    std::int64_t cents, times, divisor, share;
  } cases[] = {
      {858571 - 10000, 1, 6, 141429},  // the month's depreciation
      {848571, 1, 6, 141429},          // a deferred item's month
      {3, 1, 2, 2},                    // 0.03 over 2
      {-3, 1, 2, -2},
      {3, 1, -2, -2},
      {-3, 1, -2, 2},
      {-848571, 1, 6, -141429},
      {1, 1, 3, 0},
      {2, 1, 3, 1},
      {848571, 1, 1, 848571},
      {10000, 2, 3, 6667},  // 2 of 3 pieces worth 100.00
      {10000, 1, 3, 3333},
      {-10000, 2, 3, -6667},
      {6667, 10, 20, 3334},  // 10 of 20 pieces worth 66.67: 33.335
      {5, 1, 0, 0},          // nothing to share among
      {0, 7, 3, 0},
      {kMax, 1, 1, kMax},
      {kMin, 1, -1, kMax},  // beyond the int64 range: saturates
      {kMax, 2, 1, kMax},
      {kMax, 3, 3, kMax},
      {kMin, 2, 1, kMin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cents) + " x " + std::to_string(c.times) + " / " + std::to_string(c.divisor));
    EXPECT_EQ(MultiplyDivideCents(c.cents, c.times, c.divisor), c.share);
    if (c.times == 1) {
      EXPECT_EQ(DivideCents(c.cents, c.divisor), c.share);
    }
  }
  EXPECT_EQ(DivideMoney(8585.71 - 100.00, 6), 1414.29);
  EXPECT_EQ(DivideMoney(8485.71, 6), 1414.29);
  EXPECT_EQ(DivideMoney(0.03, 2), 0.02);
  EXPECT_EQ(DivideMoney(-0.03, 2), -0.02);
  EXPECT_EQ(DivideMoney(100.00, 3), 33.33);
  EXPECT_EQ(DivideMoney(100.00, 0), 0);
}

// Pins money that cannot be written back into its field being stored cut or summed into
// an overflow: a 14-byte field holds "%-.2f" texts of 13 bytes at most.
TEST(Number, MoneyFitsItsFieldOnlyAsItsTwoDecimalText) {
  struct Case {
    double money;
    bool fits;
  } cases[] = {
      {0, true},     {9999999999.99, true},   {-999999999.99, true},
      {1e-70, true}, {99999999999.99, false}, {-9999999999.99, false},
      {1e17, false}, {HUGE_VAL, false},       {-HUGE_VAL, false},
      {NAN, false},
  };
  for (const auto& c : cases) EXPECT_EQ(FitsMoneyField(c.money, 14), c.fits) << c.money;
}

TEST(Number, IsDigitsWantsExactlyNDigits) {
  EXPECT_TRUE(IsDigits("2024", 4));
  EXPECT_FALSE(IsDigits("202", 4));
  EXPECT_FALSE(IsDigits("20245", 4));
  EXPECT_FALSE(IsDigits("20a4", 4));
  EXPECT_FALSE(IsDigits("+024", 4));
  EXPECT_TRUE(IsDigits("", 0));
}

}  // namespace
}  // namespace velk::text
