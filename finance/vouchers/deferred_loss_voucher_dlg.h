// CDeferredLossVoucherDlg, "制作待摊项目减少或损失记帐凭证" (dialog 234): a deferred item's value decreases or
// is lost. Opened by the make-voucher dialog's command 32843, or through the start mode
// "DEFERREDLOSS" by a register's button.
//
// Controls: 1089 owner, 1101 the owner's items, 1026 its value, 1124 value lost (above 0 and at
// most the value shown).
// 1110 "生成凭证", 2 "取消".
// Requests: 50162 (the owner's items).
// Returns IDOK with the caller's lines replaced by one sub-number "待摊项目损失": 1472 credit (item,
// owner, flag 8) against 6711.
// The checks, messages and lines: holding::DeferredLossKind() (holding_voucher_kinds.cpp); the
// shape and its behaviour: holding_voucher_dlg.h.
#pragma once

#include "finance/vouchers/holding_voucher_dlg.h"

namespace velk::finance {

class CDeferredLossVoucherDlg : public CHoldingVoucherDlg {
 public:
  CDeferredLossVoucherDlg(QWidget* pParent, VoucherLines* pLines)
      : CHoldingVoucherDlg(pParent, pLines, holding::DeferredLossKind()) {}
};

}  // namespace velk::finance
