// The finance cost voucher (CFinanceCostVoucherDlg) without widgets: interest, exchange
// results and other finance income or expense paid or received through cash or bank.
//
// The category fixes the sub-account of 6603 "财务费用" and the sign of the money S:
//   0 "利息收入" 10000001 "利息收入"  -A      1 "利息支出" 10000002 "利息支出"  A
//   2 "汇兑收益" 10000003 "汇兑损益"  -A      3 "汇兑损失" 10000003 "汇兑损益"  A
//   4 "其他收入" 10000004 "其他"      -A      5 "其他支出" 10000004 "其他"      A
// Income is booked on the expense sides with negative money.
// Checks, in this order: no category or no detail "请选择收付款帐户明细科目！"; no handler
// "请选择此业务的业务负责！"; amount 0 "发生金额不能为零！".
// Lines (the handler with its style, no partner): 1 debit 6603 on the category's
// sub-account, S; 2 credit the cash or bank ledger on the detail, S.
#pragma once

#include <optional>

#include "finance/vouchers/voucher_draft.h"

namespace velk::finance {

struct FinanceCostCategory {
  const char* text;  // the combo's item
  int subId;
  const char* subName;
  int sign;  // -1 income, 1 expense
};
// The six categories in combo order.
const std::vector<FinanceCostCategory>& FinanceCostCategories();

struct FinanceCostInputs {
  int categoryPosition = -1;
  int accountPosition = -1;  // 0 "现金", 1 "银行存款"
  std::optional<ChosenItem> detail;
  std::optional<ChosenMember> handler;
  double amount = 0;
};

VoucherDraft MakeFinanceCostVoucher(const FinanceCostInputs& in, const VoucherMaker& maker);

}  // namespace velk::finance
