// See money_share.h.
#include "clientnet/money_share.h"

#include "platform/text/number.h"

namespace velk::clientnet {

std::int64_t ShareOfCents(std::int64_t cents, std::int64_t whole, std::int64_t part) {
  // When part equals whole the held cents come back untouched, so the last quantity out takes
  // whatever the earlier rounded shares left.
  if (part == whole) return cents;
  return text::MultiplyDivideCents(cents, part, whole);
}

double ShareOfMoney(double money, std::int64_t whole, std::int64_t part) {
  if (part == whole) return money;
  // Works in whole cents and back: 22,000.00 with 30 of 150 goes 2200000 to 440000 cents, then
  // 4,400.00.
  return text::FromCents(ShareOfCents(text::ToCents(money), whole, part));
}

double MoneyAtUnitCost(double unitCost, std::int64_t quantity) {
  return text::RoundToCents(static_cast<double>(quantity) * unitCost);
}

}  // namespace velk::clientnet
