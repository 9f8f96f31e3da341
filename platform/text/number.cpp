// Locale-free number text. Formatting goes through std::to_chars, whose fixed-precision
// form is defined as printf's in the "C" locale; parsing follows atoi/atof but never reads
// the process locale (a German locale would otherwise turn "1234.50" into 1234).
#include "platform/text/number.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <locale.h>

namespace velk::text {
namespace {

// isspace() in the "C" locale.
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view SkipSpace(std::string_view s) {
  while (!s.empty() && IsCSpace(s.front())) s.remove_prefix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// strtod in the "C" locale, for the rare text from_chars refuses with a range error
// (atof gives +-HUGE_VAL or a denormal/zero there, which from_chars does not report).
double StrtodC(std::string_view s) {
  static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  std::string copy(s);
  return strtod_l(copy.c_str(), nullptr, c);
}

}  // namespace

std::string FormatInt(long long v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string FormatMoney(double v) {
  char buf[400];  // the widest fixed form of a double is a little over 310 digits
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  return std::string(buf, r.ptr);
}

long long ParseInt(std::string_view s) {
  s = SkipSpace(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Accumulate towards the sign's side so that LLONG_MIN itself is reachable.
  constexpr long long kMax = std::numeric_limits<long long>::max();
  constexpr long long kMin = std::numeric_limits<long long>::min();
  long long v = 0;
  for (char c : s) {
    if (!IsDigit(c)) break;
    int d = c - '0';
    if (negative) {
      if (v < (kMin + d) / 10) return kMin;
      v = v * 10 - d;
    } else {
      if (v > (kMax - d) / 10) return kMax;
      v = v * 10 + d;
    }
  }
  return v;
}

double ParseDouble(std::string_view s) {
  s = SkipSpace(s);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return 0;  // "+-1" is no number for atof either
  }
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) return StrtodC(s);
  if (r.ec != std::errc()) return 0;
  return v;
}

std::int64_t ToCents(double money) {
  if (!std::isfinite(money)) return 0;
  constexpr double kLimit = 9.2e16;  // cents beyond this do not fit in int64
  if (money >= kLimit / 100) return std::numeric_limits<std::int64_t>::max();
  if (money <= -kLimit / 100) return std::numeric_limits<std::int64_t>::min();
  // Below a thousandth the third decimal is 0, so nothing rounds up to a cent; the fixed
  // form of such a value can run to hundreds of digits (4.9e-324), and is never written.
  if (std::fabs(money) < 0.001) return 0;
  // Round the shortest decimal that reads back as `money`, not its binary value: 1.005 is
  // stored as 1.00499999999999989..., but the amount the user typed was 1.005 -> 1.01.
  // Between a thousandth and 9.2e14 that decimal has at most 17 significant digits and two
  // zeros after the point before them: it fits the buffer many times over.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(money), std::chars_format::fixed);
  if (r.ec != std::errc()) return 0;  // unreachable in this range; never read unwritten bytes
  std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  std::size_t dot = text.find('.');
  std::string_view whole = text.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? "" : text.substr(dot + 1);
  auto digit = [&](std::size_t i) { return i < fraction.size() ? fraction[i] - '0' : 0; };
  std::int64_t cents = 0;
  for (char c : whole) cents = cents * 10 + (c - '0');
  cents = cents * 100 + digit(0) * 10 + digit(1);
  if (digit(2) >= 5) ++cents;
  return money < 0 ? -cents : cents;
}

double FromCents(std::int64_t cents) { return static_cast<double>(cents) / 100.0; }

double RoundToCents(double money) {
  if (!std::isfinite(money)) return 0;
  return FromCents(ToCents(money));
}

std::int64_t MultiplyDivideCents(std::int64_t cents, std::int64_t times, std::int64_t divisor) {
  if (divisor == 0) return 0;
  __int128 numerator = static_cast<__int128>(cents) * times;
  __int128 denominator = divisor;
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const bool negative = numerator < 0;
  const __int128 magnitude = negative ? -numerator : numerator;
  __int128 quotient = magnitude / denominator;
  if (2 * (magnitude % denominator) >= denominator) ++quotient;
  if (negative) quotient = -quotient;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  if (quotient > kMax) return kMax;
  if (quotient < kMin) return kMin;
  return static_cast<std::int64_t>(quotient);
}

std::int64_t DivideCents(std::int64_t cents, std::int64_t divisor) { return MultiplyDivideCents(cents, 1, divisor); }

double DivideMoney(double money, std::int64_t divisor) { return FromCents(DivideCents(ToCents(money), divisor)); }

bool FitsMoneyField(double money, std::size_t width) {
  return std::isfinite(money) && FormatMoney(RoundToCents(money)).size() < width;
}

bool IsDigits(std::string_view s, std::size_t n) {
  if (s.size() != n) return false;
  for (char c : s) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

}  // namespace velk::text
