// CFixedAssetHandleVoucherDlg, "制作固定资产转让和处置记帐凭证" (dialog 228): a quantity of an asset is sold or
// otherwise disposed of to a business relation and the proceeds are received. Opened by the
// make-voucher dialog's command 32838, or through the start mode "FIXEDASSETHANDLE" by a
// register's button.
//
// Controls: 1089 owner, 1062 the owner's assets, 1022/1026 its holding, 1028 quantity, 1124
// proceeds (not checked), 1132 "接收单位：", 1088 "现金收款", "银行转帐收款", "记入其他应收款", 1135, 1136.
// 1110 "生成凭证", 2 "取消".
// Requests: 50161 (the owner's assets), 50142 (cash or bank sub-accounts).
// Returns IDOK with the caller's lines replaced by two sub-numbers "固定资产处置与转让": 1 the proceeds
// (cash, bank or 1221 debit against 6301 credit, the relation on both); 2 the part at book value
// out of 1601 (owner, quantity, flag 4) against 6711.
// The checks, messages and lines: holding::FixedAssetHandleKind() (holding_voucher_kinds.cpp);
// the shape and its behaviour: holding_voucher_dlg.h.
#pragma once

#include "finance/vouchers/holding_voucher_dlg.h"

namespace velk::finance {

class CFixedAssetHandleVoucherDlg : public CHoldingVoucherDlg {
 public:
  CFixedAssetHandleVoucherDlg(QWidget* pParent, VoucherLines* pLines)
      : CHoldingVoucherDlg(pParent, pLines, holding::FixedAssetHandleKind()) {}
};

}  // namespace velk::finance
