// CGoodsConsignVoucherDlg, "制作商品委托类业务记帐凭证" (dialog 172): goods consigned out to a business
// partner for sale, and consigned goods the partner returns, booked from verified consignment-out
// bills (business type 6). Opened by the make-voucher dialog's command 32810.
//
// Controls: as every goods voucher dialog (goods_voucher_dlg.h). Client list 1078 (the bill's
// partner); columns 4 "委托数量" and 5 "返还数量"; only the unit cost (column 6) of a line whose cost is
// unknown may be typed, kept to two decimals.
// Requests: 32181 (through CSelectBillDlg), 50581 (the cost of each line out), 50583 (the
// stock a line out leaves, and the partner's balance of the goods on 1261 for each return).
// Returns IDOK with the caller's lines replaced by one sub-number "商品委托和返还", two lines per bill
// line: 1405 credit (the bill line, its storage area and goods) and 1261 debit (the partner and
// goods), quantity x unit cost; a return with negative quantity and money.
// Texts and family: goods::GoodsConsignKind() (goods_voucher_kinds.cpp); costing, editing, checks
// and lines: goods_voucher_rules.h.
#pragma once

#include "finance/vouchers/goods_voucher_dlg.h"

namespace velk::finance {

class CGoodsConsignVoucherDlg : public CGoodsVoucherDlg {
 public:
  CGoodsConsignVoucherDlg(QWidget* pParent, VoucherLines* pLines)
      : CGoodsVoucherDlg(pParent, pLines, goods::GoodsConsignKind()) {}
};

}  // namespace velk::finance
