// CFixedAssetPreciateVoucherDlg, "制作固定资产手工折旧记帐凭证" (dialog 226): part of an asset's value is
// written off by hand as depreciation. Opened by the make-voucher dialog's command 32836, or
// through the start mode "FIXEDASSETPRECIATE" by a register's button.
//
// Controls: 1089 owner, 1062 the owner's assets, 1022/1026 its holding, 1124 depreciation (a
// negative amount passes; one above the holding's value is refused).
// 1110 "生成凭证", 2 "取消".
// Requests: 50161 (the owner's assets).
// Returns IDOK with the caller's lines replaced by one sub-number "固定资产折旧": 1601 credit (owner,
// flag 4) against 6601 / 20000001 "固定资产折旧" debit for the same owner.
// The checks, messages and lines: holding::FixedAssetPreciateKind() (holding_voucher_kinds.cpp);
// the shape and its behaviour: holding_voucher_dlg.h.
#pragma once

#include "finance/vouchers/holding_voucher_dlg.h"

namespace velk::finance {

class CFixedAssetPreciateVoucherDlg : public CHoldingVoucherDlg {
 public:
  CFixedAssetPreciateVoucherDlg(QWidget* pParent, VoucherLines* pLines)
      : CHoldingVoucherDlg(pParent, pLines, holding::FixedAssetPreciateKind()) {}
};

}  // namespace velk::finance
