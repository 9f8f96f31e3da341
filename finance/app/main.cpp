// quorvel, the finance client: the shell's start-up with every finance module's dialogs
// registered in its command tables.
#include "finance/queries/query_dialogs.h"
#include "finance/shell/quorvel_startup.h"
#include "finance/vouchers/asset_goods_registration.h"
#include "finance/vouchers/funds_voucher_registry.h"
#include "finance/vouchers/trade_voucher_registry.h"

int main(int argc, char** argv) {
  velk::finance::RegisterShellDialogs();
  velk::finance::RegisterFundsVoucherDialogs();
  velk::finance::RegisterAssetAndGoodsVoucherDialogs();
  velk::finance::RegisterTradeVoucherDialogs();
  velk::finance::RegisterQueryDialogs();
  return velk::finance::RunQuorvel(argc, argv);
}
