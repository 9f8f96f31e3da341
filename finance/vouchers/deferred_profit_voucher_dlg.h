// CDeferredProfitVoucherDlg, "制作待摊项目盘盈记帐凭证" (dialog 231): a deferred item is found in surplus or
// otherwise increases, at an appraised value. Opened by the make-voucher dialog's command 32840,
// or through the start mode "DEFERREDPROFIT" by a register's button.
//
// Controls: 1089 owner "归属：", 1101 every deferred item of the chart, 1124 appraised value.
// 1110 "生成凭证", 2 "取消".
// Requests: 50162 (every item, at start).
// Returns IDOK with the caller's lines replaced by one sub-number "待摊项目增加与盘盈": 1472 debit (item,
// owner, flag 8) against 6301.
// The checks, messages and lines: holding::DeferredProfitKind() (holding_voucher_kinds.cpp); the
// shape and its behaviour: holding_voucher_dlg.h.
#pragma once

#include "finance/vouchers/holding_voucher_dlg.h"

namespace velk::finance {

class CDeferredProfitVoucherDlg : public CHoldingVoucherDlg {
 public:
  CDeferredProfitVoucherDlg(QWidget* pParent, VoucherLines* pLines)
      : CHoldingVoucherDlg(pParent, pLines, holding::DeferredProfitKind()) {}
};

}  // namespace velk::finance
