// CGoodsSplitVoucherDlg, "制作商品拆并业务记帐凭证" (dialog 179): goods taken apart or put together, booked
// from verified split-and-merge bills (business type 3, whole bills only). Opened by the
// make-voucher dialog's command 32812.
//
// Controls: as every goods voucher dialog (goods_voucher_dlg.h). Columns 4 "增加数量" and 5 "减少数量";
// the cost cells of increased lines may always be typed.
// Requests: 32181 (through CSelectBillDlg), 50581 (the cost of each line), 50583 (the stock a
// line out leaves).
// Returns IDOK with the caller's lines replaced by one sub-number of 1405 lines, each on its bill
// line's side (1 debit, 2 credit), once the increases and the decreases add up to the same cents
// ("拆并减少与增加商品的成本金额合计不相等，请重新核定成本！" otherwise).
// Texts and family: goods::GoodsSplitKind() (goods_voucher_kinds.cpp); costing, editing, checks
// and lines: goods_voucher_rules.h.
#pragma once

#include "finance/vouchers/goods_voucher_dlg.h"

namespace velk::finance {

class CGoodsSplitVoucherDlg : public CGoodsVoucherDlg {
 public:
  CGoodsSplitVoucherDlg(QWidget* pParent, VoucherLines* pLines)
      : CGoodsVoucherDlg(pParent, pLines, goods::GoodsSplitKind()) {}
};

}  // namespace velk::finance
