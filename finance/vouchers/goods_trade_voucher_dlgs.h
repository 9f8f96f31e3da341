// The goods purchase and sale voucher dialogs, each CGoodsTradeVoucherDlg with its table
// entry (goods_trade_voucher.h):
//   CGoodsPurchaseVoucherDlg  32783 a verified purchase (bill types 1 and 7) into stock
//   CGoodsSaleVoucherDlg      32784 a verified sale (bill types 2 and 8) with its revenue and cost
#pragma once

#include "finance/vouchers/goods_trade_voucher_dlg.h"

namespace velk::finance {

class CGoodsPurchaseVoucherDlg : public CGoodsTradeVoucherDlg {
 public:
  CGoodsPurchaseVoucherDlg(QWidget* parent, VoucherLines* lines)
      : CGoodsTradeVoucherDlg(parent, lines, trade::kGoodsPurchaseKind) {}
};

class CGoodsSaleVoucherDlg : public CGoodsTradeVoucherDlg {
 public:
  CGoodsSaleVoucherDlg(QWidget* parent, VoucherLines* lines)
      : CGoodsTradeVoucherDlg(parent, lines, trade::kGoodsSaleKind) {}
};

}  // namespace velk::finance
