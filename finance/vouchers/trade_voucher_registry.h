// Registers the trade and repayment voucher dialogs under their make-voucher commands
// (command_registry.h): goods purchase 32783 and sale 32784, the pay run 32808, the
// receivable collection 32819, and the picker-shape dialogs 32825, 32823, 32788, 32789,
// 32828 and 32831. quorvel's main calls it once before the frame is made.
#pragma once

namespace velk::finance {

void RegisterTradeVoucherDialogs();

}  // namespace velk::finance
