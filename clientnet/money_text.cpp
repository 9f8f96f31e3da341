// See money_text.h.
#include "clientnet/money_text.h"

#include <cmath>
#include <cstdint>

#include "platform/text/number.h"
#include "platform/text/trim.h"

namespace velk::clientnet {
namespace {

// Thirteen digits before the point (more than any money field holds) keep every amount's
// cents below 2^53, exact in a double.
constexpr int kMaxWholeDigits = 13;

struct Amount {
  std::int64_t cents = 0;
  int decimals = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "[-]digits[.digits]" with at least one digit and at most two decimals, and nothing else.
std::optional<Amount> ParseAmount(std::string_view s) {
  const bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  std::int64_t cents = 0;
  int whole = 0;
  int decimals = -1;  // -1: no point yet
  for (char c : s) {
    if (c == '.' && decimals < 0) {
      decimals = 0;
    } else if (IsDigit(c) && decimals < 0 && whole < kMaxWholeDigits) {
      cents = cents * 10 + (c - '0');
      ++whole;
    } else if (IsDigit(c) && decimals >= 0 && decimals < 2) {
      cents = cents * 10 + (c - '0');
      ++decimals;
    } else {
      return std::nullopt;
    }
  }
  decimals = decimals < 0 ? 0 : decimals;
  if (whole + decimals == 0) return std::nullopt;
  for (int d = decimals; d < 2; ++d) cents *= 10;
  return Amount{negative ? -cents : cents, decimals};
}

}  // namespace

bool IsMoneyOverflow(double money) { return !std::isfinite(money); }

std::optional<double> ReadMoney(std::string_view text) {
  const std::string trimmed = text::TrimSpaces(text);
  if (trimmed.empty()) return 0.0;
  const std::optional<Amount> amount = ParseAmount(trimmed);
  if (!amount) return std::nullopt;
  return text::FromCents(amount->cents);
}

double MoneyOfField(std::string_view text) {
  if (text.empty()) return 0;
  const std::optional<Amount> amount = ParseAmount(text::TrimSpaces(text));
  if (!amount || amount->decimals != 2) return kMoneyOverflow;
  return text::FromCents(amount->cents);
}

bool IsNegativeMoney(double money) { return !IsMoneyOverflow(money) && text::ToCents(money) < 0; }

std::string MoneyText(double money) {
  if (IsMoneyOverflow(money)) return kMoneyOverflowText;
  return text::FormatMoney(text::FromCents(text::ToCents(money)));
}

std::string UnitPriceText(double money, long long quantity) {
  if (quantity == 0) return {};
  return MoneyText(money / static_cast<double>(quantity));
}

}  // namespace velk::clientnet
