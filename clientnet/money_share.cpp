// See money_share.h.
#include "clientnet/money_share.h"

#include <limits>

#include "platform/text/number.h"

namespace velk::clientnet {

std::int64_t ShareOfCents(std::int64_t cents, std::int64_t whole, std::int64_t part) {
  if (part == whole) return cents;
  if (whole == 0) return 0;
  // The product of a money field's cents and a quantity field's count does not fit 64 bits:
  // 128 keep the division exact, so the one rounding is the one below.
  __int128 numerator = static_cast<__int128>(cents) * part;
  __int128 denominator = whole;
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const bool negative = numerator < 0;
  const __int128 magnitude = negative ? -numerator : numerator;
  __int128 share = magnitude / denominator;
  if (2 * (magnitude % denominator) >= denominator) ++share;
  if (negative) share = -share;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  if (share > kMax) return kMax;
  if (share < kMin) return kMin;
  return static_cast<std::int64_t>(share);
}

double ShareOfMoney(double money, std::int64_t whole, std::int64_t part) {
  if (part == whole) return money;
  return text::FromCents(ShareOfCents(text::ToCents(money), whole, part));
}

double MoneyAtUnitCost(double unitCost, std::int64_t quantity) {
  return text::RoundToCents(static_cast<double>(quantity) * unitCost);
}

}  // namespace velk::clientnet
