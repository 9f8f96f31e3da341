// Registers the sixteen voucher dialogs of fixed assets, deferred items and goods under their
// make-voucher commands (command_registry.h), so the make-voucher dialog's menu opens them
// and the registers' start modes reach them:
//   32857 CFixedAssetBuyVoucherDlg       32860 CFixedAssetAllocVoucherDlg
//   32838 CFixedAssetHandleVoucherDlg    32861 CFixedAssetRenewVoucherDlg
//   32839 CFixedAssetLossVoucherDlg      32836 CFixedAssetPreciateVoucherDlg
//   32837 CFixedAssetProfitVoucherDlg    32858 CDeferredBuyVoucherDlg
//   32840 CDeferredProfitVoucherDlg      32841 CDeferredAmortizeVoucherDlg
//   32842 CDeferredHandleVoucherDlg      32843 CDeferredLossVoucherDlg
//   32787 CGoodsProfitLossVoucherDlg     32812 CGoodsSplitVoucherDlg
//   32862 CGoodsAllocVoucherDlg          32810 CGoodsConsignVoucherDlg
// quorvel's main calls it before the frame is made; tests call it where they need them.
#pragma once

namespace velk::finance {

void RegisterAssetAndGoodsVoucherDialogs();

}  // namespace velk::finance
