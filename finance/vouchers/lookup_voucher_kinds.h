// The table of the lookup-list voucher dialogs (lookup_voucher.h): one entry per dialog,
// named after its class (lookup_voucher_dlgs.h); its command (the entry's first field) gives
// the dialog its row of the make-voucher table, its menu entry and caption.
#pragma once

#include "finance/vouchers/lookup_voucher.h"

namespace velk::finance {

extern const LookupVoucherKind kAdvRecvVoucher;
extern const LookupVoucherKind kLoanVoucher;
extern const LookupVoucherKind kLendFundsVoucher;
extern const LookupVoucherKind kOtherPayableVoucher;
extern const LookupVoucherKind kNonOpLendVoucher;
extern const LookupVoucherKind kOtherReceivableVoucher;
extern const LookupVoucherKind kPrepayVoucher;
extern const LookupVoucherKind kPrepayTransferVoucher;
extern const LookupVoucherKind kOperatingCostVoucher;
extern const LookupVoucherKind kOperatingIncomeVoucher;

}  // namespace velk::finance
