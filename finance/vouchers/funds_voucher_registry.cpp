// See funds_voucher_registry.h.
#include "finance/vouchers/funds_voucher_registry.h"

#include "finance/shell/command_registry.h"
#include "finance/shell/voucher_commands.h"
#include "finance/vouchers/equity_voucher_dlg.h"
#include "finance/vouchers/finance_cost_voucher_dlg.h"
#include "finance/vouchers/fund_transfer_voucher_dlg.h"
#include "finance/vouchers/lookup_voucher_dlgs.h"
#include "finance/vouchers/tax_expense_voucher_dlg.h"

namespace velk::finance {

// The function makes fifteen registrations, each binding a dialog class to the make-voucher
// command id it is registered under.
void RegisterFundsVoucherDialogs() {
  RegisterVoucherDialogOf<CFundTransferVoucherDlg>(ID_FUND_TRANSFER);
  RegisterVoucherDialogOf<CLoanVoucherDlg>(ID_LOAN);
  RegisterVoucherDialogOf<CFinanceCostVoucherDlg>(ID_FINANCE_COST);
  RegisterVoucherDialogOf<CAdvRecvVoucherDlg>(ID_ADV_RECV);
  RegisterVoucherDialogOf<CTaxExpenseVoucherDlg>(ID_TAX_EXPENSE);
  RegisterVoucherDialogOf<CLendFundsVoucherDlg>(ID_LEND_FUNDS);
  RegisterVoucherDialogOf<COtherPayableVoucherDlg>(ID_OTHER_PAYABLE);
  RegisterVoucherDialogOf<CNonOpLendVoucherDlg>(ID_NONOP_LEND);
  RegisterVoucherDialogOf<COtherReceivableVoucherDlg>(ID_OTHER_RECEIVABLE);
  // The two equity twins share CEquityVoucherDlg, yet each is registered on its own, because each
  // subclass constructor supplies its own table entry and the registry passes only the id.
  RegisterVoucherDialogOf<CCapitalChangeVoucherDlg>(ID_CAPITAL_CHANGE);
  RegisterVoucherDialogOf<CProfitDistVoucherDlg>(ID_PROFIT_DIST);
  RegisterVoucherDialogOf<CPrepayVoucherDlg>(ID_PREPAY);
  RegisterVoucherDialogOf<CPrepayTransferVoucherDlg>(ID_PREPAY_TRANSFER);
  RegisterVoucherDialogOf<COperatingIncomeVoucherDlg>(ID_OPERATING_INCOME);
  RegisterVoucherDialogOf<COperatingCostVoucherDlg>(ID_OPERATING_COST);
}

}  // namespace velk::finance
