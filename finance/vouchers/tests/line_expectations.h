// The exact check of generated voucher lines: every field of every line, in order, the
// money in whole cents, each mismatch named by its line (sub-number and position) and field.
// The expected lines are written out whole, usually as a common line with the values that
// differ set on copies of it (LineLike).
#pragma once

#include <functional>

#include "finance/vouchers/voucher_draft.h"

namespace velk::finance::testing {

void ExpectLinesEqual(const VoucherLines& got, const VoucherLines& want);

// A copy of the base line with `edit` applied.
clientnet::_VOUCHERLINE LineLike(const clientnet::_VOUCHERLINE& base,
                                 const std::function<void(clientnet::_VOUCHERLINE&)>& edit);

// The line every generated line starts from: the maker, the business date, the summary.
clientnet::_VOUCHERLINE CommonLine(const VoucherMaker& maker, const std::string& descript);

}  // namespace velk::finance::testing
