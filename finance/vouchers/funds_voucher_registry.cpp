// See funds_voucher_registry.h.
#include "finance/vouchers/funds_voucher_registry.h"

#include <memory>

#include "finance/shell/command_registry.h"
#include "finance/shell/voucher_commands.h"
#include "finance/vouchers/equity_voucher_dlg.h"
#include "finance/vouchers/finance_cost_voucher_dlg.h"
#include "finance/vouchers/fund_transfer_voucher_dlg.h"
#include "finance/vouchers/lookup_voucher_dlgs.h"
#include "finance/vouchers/tax_expense_voucher_dlg.h"

namespace velk::finance {
namespace {

template <class Dlg>
void Register(int command) {
  RegisterVoucherDialog(command, [](QWidget* parent, VoucherLines* lines) -> std::unique_ptr<ui::CDialog> {
    return std::make_unique<Dlg>(parent, lines);
  });
}

}  // namespace

void RegisterFundsVoucherDialogs() {
  Register<CFundTransferVoucherDlg>(ID_FUND_TRANSFER);
  Register<CLoanVoucherDlg>(ID_LOAN);
  Register<CFinanceCostVoucherDlg>(ID_FINANCE_COST);
  Register<CAdvRecvVoucherDlg>(ID_ADV_RECV);
  Register<CTaxExpenseVoucherDlg>(ID_TAX_EXPENSE);
  Register<CLendFundsVoucherDlg>(ID_LEND_FUNDS);
  Register<COtherPayableVoucherDlg>(ID_OTHER_PAYABLE);
  Register<CNonOpLendVoucherDlg>(ID_NONOP_LEND);
  Register<COtherReceivableVoucherDlg>(ID_OTHER_RECEIVABLE);
  Register<CCapitalChangeVoucherDlg>(ID_CAPITAL_CHANGE);
  Register<CProfitDistVoucherDlg>(ID_PROFIT_DIST);
  Register<CPrepayVoucherDlg>(ID_PREPAY);
  Register<CPrepayTransferVoucherDlg>(ID_PREPAY_TRANSFER);
  Register<COperatingIncomeVoucherDlg>(ID_OPERATING_INCOME);
  Register<COperatingCostVoucherDlg>(ID_OPERATING_COST);
}

}  // namespace velk::finance
