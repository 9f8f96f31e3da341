// CGoodsProfitLossVoucherDlg, "制作商品损益记帐凭证" (dialog 181): goods found in surplus (gains) or
// missing (losses) in a storage area, booked from verified profit-and-loss bills (business type
// 4). Opened by the make-voucher dialog's command 32787.
//
// Controls: as every goods voucher dialog (goods_voucher_dlg.h). Columns 4 "增益数量" and 5 "减损数量";
// the cost cells of gained lines may always be typed.
// Requests: 32181 (through CSelectBillDlg), 50581 (the cost of each line), 50583 (the stock a
// line out leaves).
// Returns IDOK with the caller's lines replaced by sub-number 1 for the gains (1405 debit per
// gained line, 6301 credit with their sum when it is not 0) and the next sub-number for the
// losses (1405 credit per lost line, 6711 debit with their sum when it is not 0); each goods line
// names its bill line (BillId, remark "[库]" + BillId), flag 0, so the server books the bill.
// Texts and family: goods::GoodsProfitLossKind() (goods_voucher_kinds.cpp); costing, editing,
// checks and lines: goods_voucher_rules.h.
#pragma once

#include "finance/vouchers/goods_voucher_dlg.h"

namespace velk::finance {

class CGoodsProfitLossVoucherDlg : public CGoodsVoucherDlg {
 public:
  CGoodsProfitLossVoucherDlg(QWidget* pParent, VoucherLines* pLines)
      : CGoodsVoucherDlg(pParent, pLines, goods::GoodsProfitLossKind()) {}
};

}  // namespace velk::finance
