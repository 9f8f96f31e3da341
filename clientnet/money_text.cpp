// See money_text.h.
#include "clientnet/money_text.h"

#include <cmath>
#include <cstdint>

#include "clientnet/figure_grammar.h"
#include "platform/text/number.h"
#include "platform/text/trim.h"

namespace velk::clientnet {
namespace {

// Thirteen digits before the point (more than any money field holds) keep every amount's
// cents below 2^53, exact in a double.
constexpr std::size_t kMaxWholeDigits = 13;

struct Amount {
  std::int64_t cents = 0;
  int decimals = 0;
};

// `value` with the digits written after it.
std::int64_t DigitsValue(std::string_view digits, std::int64_t value) {
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// An amount (figure_grammar.h) of at most kMaxWholeDigits before the point, in cents.
std::optional<Amount> ParseAmount(std::string_view s) {
  const std::optional<FigureDigits> figure = SplitAmount(s);
  if (!figure || figure->whole.size() > kMaxWholeDigits) return std::nullopt;
  std::int64_t cents = DigitsValue(figure->decimals, DigitsValue(figure->whole, 0));
  for (std::size_t d = figure->decimals.size(); d < 2; ++d) cents *= 10;
  return Amount{figure->negative ? -cents : cents, static_cast<int>(figure->decimals.size())};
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
  if (IsMoneyOverflow(money)) return kMoneyOverflowText;
  return MoneyText(text::DivideMoney(money, quantity));
}

}  // namespace velk::clientnet
