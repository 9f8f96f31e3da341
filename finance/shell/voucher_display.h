// How a voucher is shown, without widgets: the make-voucher dialog and the voucher query
// dialog show their lines alike (ShowVoucherLines, voucher_view.h) from these texts.
//
// A voucher's lines are ordered by sub-number (TabId 1, 2, ...); one tab per sub-number up
// to the last line's, each showing its own lines and its own debit and credit totals. The
// eight columns of a line:
//   0 "总帐科目"  ledger name
//   1 "二级科目"  by ledger: the sub-account (1001 1002 1405 1472 1601 6001 6401 6403 6601
//                6603), the partner (1122 1123 1261 2001 2202 2203), the member or, with
//                member 0, the partner (1221 2241); empty for other ledgers
//   2 "三级科目"  by ledger: goods "name[model][unit]" (1261, 1405; 6001 and 6401 only on
//                sub-accounts 10000002 and 10000004), the member name (1472 1601 6601)
//   3/4           debit lines: quantity when not 0, money
//   5/6           credit lines (every side but 1): quantity when not 0, money
//   7 "备注说明"  remark
// Money is shown and summed in whole cents (never "-0.00").
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "clientnet/voucher_line.h"
#include "platform/ui/list_column.h"

namespace velk::finance {

using VoucherLines = std::vector<clientnet::_VOUCHERLINE>;

inline constexpr int kVoucherColumns = 8;

using VoucherColumn = ui::ListColumn;
const std::array<VoucherColumn, kVoucherColumns>& VoucherLineColumns();

std::array<std::string, kVoucherColumns> VoucherLineCells(const clientnet::_VOUCHERLINE& line);

struct SideTotals {
  std::int64_t debitCents = 0;
  std::int64_t creditCents = 0;
};
// The totals of one sub-number's lines.
SideTotals TotalsOfTab(const VoucherLines& lines, int tabId);

// The sub-number of the last line: how many tabs the voucher has (0 when empty).
int LastTabOf(const VoucherLines& lines);
// "凭证分号-%-d"
std::string TabText(int tabId);
// A total as shown, "%-.2f" of the cents.
std::string CentsText(std::int64_t cents);

// Row backgrounds: even rows (0, 2, ...) and odd rows.
inline constexpr std::uint32_t kEvenRowColor = 0xFEFFFD;
inline constexpr std::uint32_t kOddRowColor = 0xF7FAF3;

}  // namespace velk::finance
