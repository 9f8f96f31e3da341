// The reversing voucher of a posted one, as "制作冲正" makes it: every line of every
// sub-number, in order, copied with
//   summary      "冲正YYYYMM-NNNNNN号" (the voucher id's year and month, then its number)
//   quantity     negated; money negated in whole cents (never -0.00); the side kept
//   flag         bit 2 flipped on a line that books a bill (bill id not empty)
//   ReverseId    the reversed voucher's id
// and every other member (voucher id and sub-number too) as it was. The server posts such
// a voucher as the reversal of the original, once.
#pragma once

#include <string>

#include "finance/shell/voucher_display.h"

namespace velk::finance {

inline constexpr std::uint8_t kReversalFlipBit = 2;

VoucherLines ReversalOf(const VoucherLines& posted);
// "冲正%s-%s号" with the first six and the last six characters of the voucher id.
std::string ReversalSummary(const std::string& voucherId);

}  // namespace velk::finance
