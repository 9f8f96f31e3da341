// See trade_voucher_registry.h.
#include "finance/vouchers/trade_voucher_registry.h"

#include "finance/shell/command_registry.h"
#include "finance/shell/voucher_commands.h"
#include "finance/vouchers/goods_trade_voucher_dlgs.h"
#include "finance/vouchers/picker_voucher_dlgs.h"
#include "finance/vouchers/receivable_collect_voucher_dlg.h"
#include "finance/vouchers/salary_pay_voucher_dlg.h"

namespace velk::finance {

// Registers ten dialogs, each class under its make-voucher command id. Unlike
// RegisterVoucherDialogs, the bool returned by each RegisterVoucherDialogOf call is not kept here.
void RegisterTradeVoucherDialogs() {
  // The goods trade shape, from goods_trade_voucher_dlgs.h: purchase and sale.
  RegisterVoucherDialogOf<CGoodsPurchaseVoucherDlg>(ID_GOODS_PURCHASE);
  RegisterVoucherDialogOf<CGoodsSaleVoucherDlg>(ID_GOODS_SALE);
  // Salary pay and receivable collection each have a shape of their own.
  RegisterVoucherDialogOf<CSalaryPayVoucherDlg>(ID_SALARY_PAY);
  RegisterVoucherDialogOf<CReceivableCollectVoucherDlg>(ID_RECEIVABLE_COLLECT);
  // From here to the end, the picker-shape dialogs of picker_voucher_dlgs.h;
  // RegisterVoucherDialogs registers the same six pairs.
  RegisterVoucherDialogOf<CAdvRecvReturnVoucherDlg>(ID_ADV_RECV_RETURN);
  RegisterVoucherDialogOf<CLoanRepayVoucherDlg>(ID_LOAN_REPAY);
  RegisterVoucherDialogOf<COtherNonOpIncomeVoucherDlg>(ID_OTHER_NONOP_INCOME);
  RegisterVoucherDialogOf<COtherNonOpExpenseVoucherDlg>(ID_OTHER_NONOP_EXPENSE);
  RegisterVoucherDialogOf<CPayableRepayVoucherDlg>(ID_PAYABLE_REPAY);
  RegisterVoucherDialogOf<COtherPayableRepayVoucherDlg>(ID_OTHER_PAYABLE_REPAY);
}

}  // namespace velk::finance
