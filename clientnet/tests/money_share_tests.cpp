// The one rule by which the clients cost part of a quantity held at a value.
#include "clientnet/money_share.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "clientnet/money_text.h"

namespace velk::clientnet {
namespace {

// A share is worked out in cents and rounded once, half away from zero like every amount the
// clients show: 30 of 150 pieces worth 22,000.00 cost 4,400.00, where the unit cost shown
// (146.67) times 30 gave 4,400.10 and the last 120 pieces 17,600.40 of 17,599.90 left.
TEST(MoneyShare, APartIsItsShareOfTheValueRoundedOnceAndTheWholeTakesAll) {
  struct Case {
    std::int64_t cents, whole, part, want;
  };
  constexpr std::int64_t kBig = 99999999999999;  // the widest money field, in cents
  for (const Case& c : {Case{2200000, 150, 30, 440000}, Case{1760000, 120, 120, 1760000}, Case{10000, 30, 10, 3333},
                        Case{6667, 20, 10, 3334},  // 33.335 -> 33.34
                        Case{10000, 3, 2, 6667}, Case{-10000, 3, 1, -3333}, Case{-10000, 3, 2, -6667},
                        Case{1, 2, 1, 1},            // half a cent rounds away from 0
                        Case{848571, 6, 1, 141429},  // 8,485.71 for 6: 1,414.285
                        Case{-1, 2, 1, -1}, Case{5000, -5, 3, -3000}, Case{5000, 0, 3, 0}, Case{5000, 0, 0, 5000},
                        Case{kBig, 2000000000, 1999999999, kBig - 50000},
                        Case{kBig, 1, 2000000000, std::numeric_limits<std::int64_t>::max()}}) {
    SCOPED_TRACE(std::to_string(c.part) + " of " + std::to_string(c.whole) + " at " + std::to_string(c.cents));
    EXPECT_EQ(ShareOfCents(c.cents, c.whole, c.part), c.want);
  }
}

// Amounts go in and out in whole cents; the whole is the value itself; a typed or shown unit
// cost times a quantity is rounded once (30 x 146.67 is 4,400.10, not a binary neighbour).
TEST(MoneyShare, AmountsAndUnitCostsUseTheSameRounding) {
  EXPECT_EQ(MoneyText(ShareOfMoney(22000.00, 150, 30)), "4400.00");
  EXPECT_EQ(MoneyText(ShareOfMoney(100.00, 3, 1)), "33.33");
  EXPECT_EQ(ShareOfMoney(100.004, 3, 3), 100.004);
  EXPECT_EQ(MoneyAtUnitCost(146.67, 30), 4400.10);
  EXPECT_EQ(MoneyAtUnitCost(1.005, 1), 1.01);
  EXPECT_EQ(MoneyAtUnitCost(-2.5, 3), -7.50);
}

}  // namespace
}  // namespace velk::clientnet
