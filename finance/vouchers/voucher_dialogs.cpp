// See voucher_dialogs.h.
#include "finance/vouchers/voucher_dialogs.h"

#include <algorithm>
#include <iterator>

#include "finance/shell/command_registry.h"
#include "finance/shell/voucher_commands.h"
#include "finance/vouchers/deferred_amortize_voucher_dlg.h"
#include "finance/vouchers/deferred_buy_voucher_dlg.h"
#include "finance/vouchers/deferred_handle_voucher_dlg.h"
#include "finance/vouchers/deferred_loss_voucher_dlg.h"
#include "finance/vouchers/deferred_profit_voucher_dlg.h"
#include "finance/vouchers/equity_voucher_dlg.h"
#include "finance/vouchers/finance_cost_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_alloc_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_buy_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_handle_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_loss_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_preciate_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_profit_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_renew_voucher_dlg.h"
#include "finance/vouchers/fund_transfer_voucher_dlg.h"
#include "finance/vouchers/goods_alloc_voucher_dlg.h"
#include "finance/vouchers/goods_consign_voucher_dlg.h"
#include "finance/vouchers/goods_profit_loss_voucher_dlg.h"
#include "finance/vouchers/goods_split_voucher_dlg.h"
#include "finance/vouchers/goods_trade_voucher_dlgs.h"
#include "finance/vouchers/lookup_voucher_dlgs.h"
#include "finance/vouchers/picker_voucher_dlgs.h"
#include "finance/vouchers/receivable_collect_voucher_dlg.h"
#include "finance/vouchers/salary_pay_voucher_dlg.h"
#include "finance/vouchers/tax_expense_voucher_dlg.h"

namespace velk::finance {

// Registers all 41 dialog classes, each under its command id, grouped by shape. One refused id
// does not stop the others from registering, but it makes the result false. The picker, goods
// trade, salary-pay and receivable-collection entries are the same ten class and id pairs that
// RegisterTradeVoucherDialogs registers.
bool RegisterVoucherDialogs() {
  // The results go into an array instead of being chained with &&, so every call runs even after
  // one is refused. A braced initializer list evaluates its elements left to right, so the dialogs
  // register in the order listed, group by group.
  const bool took[] = {
      // The lookup-list shape: CLookupVoucherDlg on lookup_voucher_kinds.cpp.
      RegisterVoucherDialogOf<CAdvRecvVoucherDlg>(ID_ADV_RECV),
      RegisterVoucherDialogOf<CLoanVoucherDlg>(ID_LOAN),
      RegisterVoucherDialogOf<CLendFundsVoucherDlg>(ID_LEND_FUNDS),
      RegisterVoucherDialogOf<COtherPayableVoucherDlg>(ID_OTHER_PAYABLE),
      RegisterVoucherDialogOf<CNonOpLendVoucherDlg>(ID_NONOP_LEND),
      RegisterVoucherDialogOf<COtherReceivableVoucherDlg>(ID_OTHER_RECEIVABLE),
      RegisterVoucherDialogOf<CPrepayVoucherDlg>(ID_PREPAY),
      RegisterVoucherDialogOf<CPrepayTransferVoucherDlg>(ID_PREPAY_TRANSFER),
      RegisterVoucherDialogOf<COperatingCostVoucherDlg>(ID_OPERATING_COST),
      RegisterVoucherDialogOf<COperatingIncomeVoucherDlg>(ID_OPERATING_INCOME),
      // The picker shape: CPickerVoucherDlg on picker_voucher_kinds.cpp.
      RegisterVoucherDialogOf<CAdvRecvReturnVoucherDlg>(ID_ADV_RECV_RETURN),
      RegisterVoucherDialogOf<CLoanRepayVoucherDlg>(ID_LOAN_REPAY),
      RegisterVoucherDialogOf<COtherNonOpIncomeVoucherDlg>(ID_OTHER_NONOP_INCOME),
      RegisterVoucherDialogOf<COtherNonOpExpenseVoucherDlg>(ID_OTHER_NONOP_EXPENSE),
      RegisterVoucherDialogOf<CPayableRepayVoucherDlg>(ID_PAYABLE_REPAY),
      RegisterVoucherDialogOf<COtherPayableRepayVoucherDlg>(ID_OTHER_PAYABLE_REPAY),
      // The holding shape: CHoldingVoucherDlg on holding_voucher_kinds.cpp.
      RegisterVoucherDialogOf<CFixedAssetBuyVoucherDlg>(ID_FIXED_ASSET_BUY),
      RegisterVoucherDialogOf<CFixedAssetAllocVoucherDlg>(ID_FIXED_ASSET_ALLOC),
      RegisterVoucherDialogOf<CFixedAssetHandleVoucherDlg>(ID_FIXED_ASSET_HANDLE),
      RegisterVoucherDialogOf<CFixedAssetRenewVoucherDlg>(ID_FIXED_ASSET_RENEW),
      RegisterVoucherDialogOf<CFixedAssetLossVoucherDlg>(ID_FIXED_ASSET_LOSS),
      RegisterVoucherDialogOf<CFixedAssetPreciateVoucherDlg>(ID_FIXED_ASSET_PRECIATE),
      RegisterVoucherDialogOf<CFixedAssetProfitVoucherDlg>(ID_FIXED_ASSET_PROFIT),
      RegisterVoucherDialogOf<CDeferredBuyVoucherDlg>(ID_DEFERRED_BUY),
      RegisterVoucherDialogOf<CDeferredProfitVoucherDlg>(ID_DEFERRED_PROFIT),
      RegisterVoucherDialogOf<CDeferredAmortizeVoucherDlg>(ID_DEFERRED_AMORTIZE),
      RegisterVoucherDialogOf<CDeferredHandleVoucherDlg>(ID_DEFERRED_HANDLE),
      RegisterVoucherDialogOf<CDeferredLossVoucherDlg>(ID_DEFERRED_LOSS),
      // The goods shape: CGoodsVoucherDlg on goods_voucher_kinds.cpp.
      RegisterVoucherDialogOf<CGoodsProfitLossVoucherDlg>(ID_GOODS_PROFIT_LOSS),
      RegisterVoucherDialogOf<CGoodsSplitVoucherDlg>(ID_GOODS_SPLIT),
      RegisterVoucherDialogOf<CGoodsAllocVoucherDlg>(ID_GOODS_ALLOC),
      RegisterVoucherDialogOf<CGoodsConsignVoucherDlg>(ID_GOODS_CONSIGN),
      // The goods trade shape: CGoodsTradeVoucherDlg on goods_trade_voucher.cpp.
      RegisterVoucherDialogOf<CGoodsPurchaseVoucherDlg>(ID_GOODS_PURCHASE),
      RegisterVoucherDialogOf<CGoodsSaleVoucherDlg>(ID_GOODS_SALE),
      // The equity shape: CEquityVoucherDlg on equity_voucher.cpp.
      RegisterVoucherDialogOf<CCapitalChangeVoucherDlg>(ID_CAPITAL_CHANGE),
      RegisterVoucherDialogOf<CProfitDistVoucherDlg>(ID_PROFIT_DIST),
      // Dialogs of a shape of their own.
      RegisterVoucherDialogOf<CFundTransferVoucherDlg>(ID_FUND_TRANSFER),
      RegisterVoucherDialogOf<CTaxExpenseVoucherDlg>(ID_TAX_EXPENSE),
      RegisterVoucherDialogOf<CFinanceCostVoucherDlg>(ID_FINANCE_COST),
      RegisterVoucherDialogOf<CSalaryPayVoucherDlg>(ID_SALARY_PAY),
      RegisterVoucherDialogOf<CReceivableCollectVoucherDlg>(ID_RECEIVABLE_COLLECT),
  };
  // True only when every one of the 41 registrations took. For example, if ID_LOAN alone were
  // refused, the other 40 would still be registered and the function would return false. The
  // caller learns only that some registration failed, not which one.
  return std::all_of(std::begin(took), std::end(took), [](bool t) { return t; });
}

}  // namespace velk::finance
