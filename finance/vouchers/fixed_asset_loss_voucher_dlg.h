// CFixedAssetLossVoucherDlg, "制作固定资产减少或损失记帐凭证" (dialog 227): a quantity of an asset decreases or
// is lost. Opened by the make-voucher dialog's command 32839, or through the start mode
// "FIXEDASSETLOSS" by a register's button.
//
// Controls: 1089 owner, 1062 the owner's assets, 1022/1026 its holding, 1097 quantity lost.
// 1110 "生成凭证", 2 "取消".
// Requests: 50161 (the owner's assets).
// Returns IDOK with the caller's lines replaced by one sub-number "固定资产减少或损失": the part at book
// value out of 1601 (owner, quantity, flag 4) against 6711.
// The checks, messages and lines: holding::FixedAssetLossKind() (holding_voucher_kinds.cpp); the
// shape and its behaviour: holding_voucher_dlg.h.
#pragma once

#include "finance/vouchers/holding_voucher_dlg.h"

namespace velk::finance {

class CFixedAssetLossVoucherDlg : public CHoldingVoucherDlg {
 public:
  CFixedAssetLossVoucherDlg(QWidget* pParent, VoucherLines* pLines)
      : CHoldingVoucherDlg(pParent, pLines, holding::FixedAssetLossKind()) {}
};

}  // namespace velk::finance
