// quorvel, the finance client: the shell's start-up with every finance module's dialogs
// registered in its command tables.
#include "finance/queries/query_dialogs.h"
#include "finance/shell/quorvel_startup.h"
#include "finance/vouchers/voucher_dialogs.h"

int main(int argc, char** argv) {
  velk::finance::RegisterShellDialogs();
  velk::finance::RegisterVoucherDialogs();
  velk::finance::RegisterQueryDialogs();
  return velk::finance::RunQuorvel(argc, argv);
}
