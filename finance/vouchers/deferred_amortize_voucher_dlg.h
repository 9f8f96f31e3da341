// CDeferredAmortizeVoucherDlg, "制作待摊项目手工摊销记帐凭证" (dialog 232): part of a deferred item's value is
// written off by hand into management expenses. Opened by the make-voucher dialog's command
// 32841, or through the start mode "DEFERREDAMORTIZE" by a register's button.
//
// Controls: 1089 owner, 1101 the owner's items, 1026 its value, 1124 amount written off (a
// negative amount passes; one above the item's value is refused).
// 1110 "生成凭证", 2 "取消".
// Requests: 50162 (the owner's items).
// Returns IDOK with the caller's lines replaced by one sub-number "待摊项目手工摊销": 1472 credit (item,
// owner, flag 8) against 6601 / 20000002 "待摊摊销" debit for the same owner.
// The checks, messages and lines: holding::DeferredAmortizeKind() (holding_voucher_kinds.cpp);
// the shape and its behaviour: holding_voucher_dlg.h.
#pragma once

#include "finance/vouchers/holding_voucher_dlg.h"

namespace velk::finance {

class CDeferredAmortizeVoucherDlg : public CHoldingVoucherDlg {
 public:
  CDeferredAmortizeVoucherDlg(QWidget* pParent, VoucherLines* pLines)
      : CHoldingVoucherDlg(pParent, pLines, holding::DeferredAmortizeKind()) {}
};

}  // namespace velk::finance
