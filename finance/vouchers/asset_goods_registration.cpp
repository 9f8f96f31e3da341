// See asset_goods_registration.h.
#include "finance/vouchers/asset_goods_registration.h"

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

// Binds each dialog class to its make-voucher command id. Each of the sixteen ids here appears
// once, so every command in these groups reaches exactly one dialog.
void RegisterAssetAndGoodsVoucherDialogs() {
  // The seven fixed-asset dialogs: buying, allocating, handling, renewing, losing, revaluing and
  // surplus of assets.
  RegisterVoucherDialogOf<CFixedAssetBuyVoucherDlg>(ID_FIXED_ASSET_BUY);
  RegisterVoucherDialogOf<CFixedAssetAllocVoucherDlg>(ID_FIXED_ASSET_ALLOC);
  RegisterVoucherDialogOf<CFixedAssetHandleVoucherDlg>(ID_FIXED_ASSET_HANDLE);
  RegisterVoucherDialogOf<CFixedAssetRenewVoucherDlg>(ID_FIXED_ASSET_RENEW);
  RegisterVoucherDialogOf<CFixedAssetLossVoucherDlg>(ID_FIXED_ASSET_LOSS);
  RegisterVoucherDialogOf<CFixedAssetPreciateVoucherDlg>(ID_FIXED_ASSET_PRECIATE);
  RegisterVoucherDialogOf<CFixedAssetProfitVoucherDlg>(ID_FIXED_ASSET_PROFIT);
  // The five deferred-item dialogs are thin subclasses of CHoldingVoucherDlg, each passing its own
  // holding kind. Registering the class is how the command reaches that kind's checks and lines.
  RegisterVoucherDialogOf<CDeferredBuyVoucherDlg>(ID_DEFERRED_BUY);
  RegisterVoucherDialogOf<CDeferredProfitVoucherDlg>(ID_DEFERRED_PROFIT);
  RegisterVoucherDialogOf<CDeferredAmortizeVoucherDlg>(ID_DEFERRED_AMORTIZE);
  RegisterVoucherDialogOf<CDeferredHandleVoucherDlg>(ID_DEFERRED_HANDLE);
  RegisterVoucherDialogOf<CDeferredLossVoucherDlg>(ID_DEFERRED_LOSS);
  // The four goods dialogs: profit and loss, split, allocation and consignment.
  RegisterVoucherDialogOf<CGoodsProfitLossVoucherDlg>(ID_GOODS_PROFIT_LOSS);
  RegisterVoucherDialogOf<CGoodsSplitVoucherDlg>(ID_GOODS_SPLIT);
  RegisterVoucherDialogOf<CGoodsAllocVoucherDlg>(ID_GOODS_ALLOC);
  RegisterVoucherDialogOf<CGoodsConsignVoucherDlg>(ID_GOODS_CONSIGN);
}

}  // namespace velk::finance
