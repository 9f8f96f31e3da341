// CFixedAssetBuyVoucherDlg, "制作固定资产购置记帐凭证" (dialog 223): an asset is bought for an owner and paid
// in cash, by bank or as an other payable. Opened by the make-voucher dialog's command 32857, or
// through the start mode "FIXEDASSETBUY" by a register's button.
//
// Controls: 1089 owner "使用归属：", 1062 every asset of the chart, 1022 quantity, 1026 unit price,
// 1124 amount (unit price and amount follow each other), 1132 "支付对象：", 1088 "现金支付", "银行转帐支付",
// "记入其他应付款", 1135, 1136.
// 1110 "生成凭证", 2 "取消".
// Requests: 50161 (every asset, at start), 50142 (cash or bank sub-accounts).
// Returns IDOK with the caller's lines replaced by one sub-number "固定资产购置": 1601 debit (asset,
// owner, supplier, quantity, flag 4) against cash, bank or 2241 credit.
// The checks, messages and lines: holding::FixedAssetBuyKind() (holding_voucher_kinds.cpp); the
// shape and its behaviour: holding_voucher_dlg.h.
#pragma once

#include "finance/vouchers/holding_voucher_dlg.h"

namespace velk::finance {

class CFixedAssetBuyVoucherDlg : public CHoldingVoucherDlg {
 public:
  CFixedAssetBuyVoucherDlg(QWidget* pParent, VoucherLines* pLines)
      : CHoldingVoucherDlg(pParent, pLines, holding::FixedAssetBuyKind()) {}
};

}  // namespace velk::finance
