// See asset_goods_registration.h.
#include "finance/vouchers/asset_goods_registration.h"

#include <memory>

#include "finance/shell/command_registry.h"
#include "finance/shell/voucher_commands.h"
#include "finance/vouchers/deferred_amortize_voucher_dlg.h"
#include "finance/vouchers/deferred_buy_voucher_dlg.h"
#include "finance/vouchers/deferred_handle_voucher_dlg.h"
#include "finance/vouchers/deferred_loss_voucher_dlg.h"
#include "finance/vouchers/deferred_profit_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_alloc_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_buy_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_handle_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_loss_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_preciate_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_profit_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_renew_voucher_dlg.h"
#include "finance/vouchers/goods_alloc_voucher_dlg.h"
#include "finance/vouchers/goods_consign_voucher_dlg.h"
#include "finance/vouchers/goods_profit_loss_voucher_dlg.h"
#include "finance/vouchers/goods_split_voucher_dlg.h"

namespace velk::finance {
namespace {

template <class Dlg>
void Register(int commandId) {
  RegisterVoucherDialog(commandId,
                        [](QWidget* parent, VoucherLines* lines) { return std::make_unique<Dlg>(parent, lines); });
}

}  // namespace

void RegisterAssetAndGoodsVoucherDialogs() {
  Register<CFixedAssetBuyVoucherDlg>(ID_FIXED_ASSET_BUY);
  Register<CFixedAssetAllocVoucherDlg>(ID_FIXED_ASSET_ALLOC);
  Register<CFixedAssetHandleVoucherDlg>(ID_FIXED_ASSET_HANDLE);
  Register<CFixedAssetRenewVoucherDlg>(ID_FIXED_ASSET_RENEW);
  Register<CFixedAssetLossVoucherDlg>(ID_FIXED_ASSET_LOSS);
  Register<CFixedAssetPreciateVoucherDlg>(ID_FIXED_ASSET_PRECIATE);
  Register<CFixedAssetProfitVoucherDlg>(ID_FIXED_ASSET_PROFIT);
  Register<CDeferredBuyVoucherDlg>(ID_DEFERRED_BUY);
  Register<CDeferredProfitVoucherDlg>(ID_DEFERRED_PROFIT);
  Register<CDeferredAmortizeVoucherDlg>(ID_DEFERRED_AMORTIZE);
  Register<CDeferredHandleVoucherDlg>(ID_DEFERRED_HANDLE);
  Register<CDeferredLossVoucherDlg>(ID_DEFERRED_LOSS);
  Register<CGoodsProfitLossVoucherDlg>(ID_GOODS_PROFIT_LOSS);
  Register<CGoodsSplitVoucherDlg>(ID_GOODS_SPLIT);
  Register<CGoodsAllocVoucherDlg>(ID_GOODS_ALLOC);
  Register<CGoodsConsignVoucherDlg>(ID_GOODS_CONSIGN);
}

}  // namespace velk::finance
