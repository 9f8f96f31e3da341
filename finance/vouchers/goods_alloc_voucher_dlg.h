// CGoodsAllocVoucherDlg, "制作商品调拨记帐凭证" (dialog 243): goods moved out of one storage area into
// another, booked from verified allocation bills (business type 9) taken as out/in pairs. Opened
// by the make-voucher dialog's command 32862.
//
// Controls: as every goods voucher dialog (goods_voucher_dlg.h). Columns 4 "增加数量" and 5 "减少数量";
// only an out line's cost cells may be typed, and its in line follows.
// Requests: 32181 (through CSelectBillDlg), 50581 (the cost of each out line), 50583 (the stock
// it leaves).
// Returns IDOK with the caller's lines replaced by one sub-number of 1405 lines, out lines credit
// and in lines debit, once in and out add up to the same cents ("调入与调出商品的成本金额合计不相等，请重新核定成本！"
// otherwise).
// Texts and family: goods::GoodsAllocKind() (goods_voucher_kinds.cpp); costing, editing, checks
// and lines: goods_voucher_rules.h.
#pragma once

#include "finance/vouchers/goods_voucher_dlg.h"

namespace velk::finance {

class CGoodsAllocVoucherDlg : public CGoodsVoucherDlg {
 public:
  CGoodsAllocVoucherDlg(QWidget* pParent, VoucherLines* pLines)
      : CGoodsVoucherDlg(pParent, pLines, goods::GoodsAllocKind()) {}
};

}  // namespace velk::finance
