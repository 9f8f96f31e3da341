// CDeferredHandleVoucherDlg, "制作待摊项目转让和处置记帐凭证" (dialog 233): a deferred item is transferred or
// disposed of to a business relation and the proceeds are received. Opened by the make-voucher
// dialog's command 32842, or through the start mode "DEFERREDHANDLE" by a register's button.
//
// Controls: 1089 owner, 1101 the owner's items, 1026 its value, 1124 proceeds (not checked), 1132
// "接收单位：", 1088 "现金收款", "银行转帐收款", "记入其他应收款", 1135, 1136.
// 1110 "生成凭证", 2 "取消".
// Requests: 50162 (the owner's items), 50142 (cash or bank sub-accounts).
// Returns IDOK with the caller's lines replaced by two sub-numbers "待摊项目处置与转让": 1 the proceeds
// (cash, bank or 1221 debit against 6301 credit, the relation on both); 2 the item's whole value
// shown in 1026 out of 1472 (owner, flag 8) against 6711.
// The checks, messages and lines: holding::DeferredHandleKind() (holding_voucher_kinds.cpp); the
// shape and its behaviour: holding_voucher_dlg.h.
#pragma once

#include "finance/vouchers/holding_voucher_dlg.h"

namespace velk::finance {

class CDeferredHandleVoucherDlg : public CHoldingVoucherDlg {
 public:
  CDeferredHandleVoucherDlg(QWidget* pParent, VoucherLines* pLines)
      : CHoldingVoucherDlg(pParent, pLines, holding::DeferredHandleKind()) {}
};

}  // namespace velk::finance
