// CFixedAssetProfitVoucherDlg, "制作固定资产增加或盘盈记帐凭证" (dialog 225): an asset increases or is found in
// surplus, at an appraised value. Opened by the make-voucher dialog's command 32837, or through
// the start mode "FIXEDASSETPROFIT" by a register's button.
//
// Controls: 1089 owner "归属：", 1062 every asset of the chart, 1022 quantity, 1026 unit price, 1124
// amount (unit price and amount follow each other).
// 1110 "生成凭证", 2 "取消".
// Requests: 50161 (every asset, at start).
// Returns IDOK with the caller's lines replaced by one sub-number "固定资产增加或盘盈": 1601 debit (owner,
// quantity, flag 4) against 6301.
// The checks, messages and lines: holding::FixedAssetProfitKind() (holding_voucher_kinds.cpp);
// the shape and its behaviour: holding_voucher_dlg.h.
#pragma once

#include "finance/vouchers/holding_voucher_dlg.h"

namespace velk::finance {

class CFixedAssetProfitVoucherDlg : public CHoldingVoucherDlg {
 public:
  CFixedAssetProfitVoucherDlg(QWidget* pParent, VoucherLines* pLines)
      : CHoldingVoucherDlg(pParent, pLines, holding::FixedAssetProfitKind()) {}
};

}  // namespace velk::finance
