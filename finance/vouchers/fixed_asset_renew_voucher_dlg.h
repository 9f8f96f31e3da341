// CFixedAssetRenewVoucherDlg, "制作固定资产改造更新记帐凭证" (dialog 242): money spent on renovating or
// upgrading an asset is added to its value. Opened by the make-voucher dialog's command 32861, or
// through the start mode "FIXEDASSETRENEW" by a register's button.
//
// Controls: 1089 owner, 1062 the owner's assets, 1022/1026 its holding, 1124 expenditure, 1132
// "支付对象：", 1088 "现金支付", "银行转帐支付", "记入其他应付款", 1135, 1136.
// 1110 "生成凭证", 2 "取消".
// Requests: 50161 (the owner's assets), 50142 (cash or bank sub-accounts).
// Returns IDOK with the caller's lines replaced by one sub-number "固定资产改造更新": 1601 debit (asset,
// owner, payee, quantity 0, flag 4) against cash, bank or 2241 credit.
// The checks, messages and lines: holding::FixedAssetRenewKind() (holding_voucher_kinds.cpp); the
// shape and its behaviour: holding_voucher_dlg.h.
#pragma once

#include "finance/vouchers/holding_voucher_dlg.h"

namespace velk::finance {

class CFixedAssetRenewVoucherDlg : public CHoldingVoucherDlg {
 public:
  CFixedAssetRenewVoucherDlg(QWidget* pParent, VoucherLines* pLines)
      : CHoldingVoucherDlg(pParent, pLines, holding::FixedAssetRenewKind()) {}
};

}  // namespace velk::finance
