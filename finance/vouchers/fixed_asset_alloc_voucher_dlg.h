// CFixedAssetAllocVoucherDlg, "制作固定资产调拨记帐凭证" (dialog 241): a quantity of an asset moves from one
// owner to another inside the enterprise. Opened by the make-voucher dialog's command 32860, or
// through the start mode "FIXEDASSETALLOC" by a register's button.
//
// Controls: 1089 giving owner "原归属：", 1090 receiving owner "调拨接收：", 1062 the giving owner's
// assets, 1022/1026 its holding, 1087 quantity, and the hint to set the receiver's depreciation
// parameters afterwards.
// 1110 "生成凭证", 2 "取消".
// Requests: 50161 (the giving owner's assets).
// Returns IDOK with the caller's lines replaced by one sub-number "固定资产调拨": 1601 credit for the
// giving owner and 1601 debit for the receiver, both with the quantity and its book value, flag
// 4. An allocation to the same owner gives two lines that cancel.
// The checks, messages and lines: holding::FixedAssetAllocKind() (holding_voucher_kinds.cpp); the
// shape and its behaviour: holding_voucher_dlg.h.
#pragma once

#include "finance/vouchers/holding_voucher_dlg.h"

namespace velk::finance {

class CFixedAssetAllocVoucherDlg : public CHoldingVoucherDlg {
 public:
  CFixedAssetAllocVoucherDlg(QWidget* pParent, VoucherLines* pLines)
      : CHoldingVoucherDlg(pParent, pLines, holding::FixedAssetAllocKind()) {}
};

}  // namespace velk::finance
