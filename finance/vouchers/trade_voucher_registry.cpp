// See trade_voucher_registry.h.
#include "finance/vouchers/trade_voucher_registry.h"

#include <memory>

#include "finance/shell/command_registry.h"
#include "finance/shell/voucher_commands.h"
#include "finance/vouchers/goods_trade_voucher_dlgs.h"
#include "finance/vouchers/picker_voucher_dlgs.h"
#include "finance/vouchers/receivable_collect_voucher_dlg.h"
#include "finance/vouchers/salary_pay_voucher_dlg.h"

namespace velk::finance {
namespace {

template <class Dlg>
void Register(int command) {
  RegisterVoucherDialog(command, [](QWidget* parent, VoucherLines* lines) -> std::unique_ptr<ui::CDialog> {
    return std::make_unique<Dlg>(parent, lines);
  });
}

}  // namespace

void RegisterTradeVoucherDialogs() {
  Register<CGoodsPurchaseVoucherDlg>(ID_GOODS_PURCHASE);
  Register<CGoodsSaleVoucherDlg>(ID_GOODS_SALE);
  Register<CSalaryPayVoucherDlg>(ID_SALARY_PAY);
  Register<CReceivableCollectVoucherDlg>(ID_RECEIVABLE_COLLECT);
  Register<CAdvRecvReturnVoucherDlg>(ID_ADV_RECV_RETURN);
  Register<CLoanRepayVoucherDlg>(ID_LOAN_REPAY);
  Register<COtherNonOpIncomeVoucherDlg>(ID_OTHER_NONOP_INCOME);
  Register<COtherNonOpExpenseVoucherDlg>(ID_OTHER_NONOP_EXPENSE);
  Register<CPayableRepayVoucherDlg>(ID_PAYABLE_REPAY);
  Register<COtherPayableRepayVoucherDlg>(ID_OTHER_PAYABLE_REPAY);
}

}  // namespace velk::finance
