// CDeferredBuyVoucherDlg, "制作购进待摊项目记帐凭证" (dialog 230): a deferred item is bought or arises for an
// owner and is paid in cash, by bank or as an other payable. Opened by the make-voucher dialog's
// command 32858, or through the start mode "DEFERREDBUY" by a register's button.
//
// Controls: 1089 owner, 1101 every deferred item of the chart, 1124 amount, 1132 "支付对象：", 1088
// "现金支付", "银行转帐支付", "记入其他应付款", 1135, 1136.
// 1110 "生成凭证", 2 "取消".
// Requests: 50162 (every item, at start), 50142 (cash or bank sub-accounts).
// Returns IDOK with the caller's lines replaced by one sub-number "产生待摊项目": 1472 debit (item,
// owner, payee, flag 8) against cash, bank or 2241 credit.
// The checks, messages and lines: holding::DeferredBuyKind() (holding_voucher_kinds.cpp); the
// shape and its behaviour: holding_voucher_dlg.h.
#pragma once

#include "finance/vouchers/holding_voucher_dlg.h"

namespace velk::finance {

class CDeferredBuyVoucherDlg : public CHoldingVoucherDlg {
 public:
  CDeferredBuyVoucherDlg(QWidget* pParent, VoucherLines* pLines)
      : CHoldingVoucherDlg(pParent, pLines, holding::DeferredBuyKind()) {}
};

}  // namespace velk::finance
