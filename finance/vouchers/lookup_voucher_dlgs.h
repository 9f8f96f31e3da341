// The lookup-list voucher dialogs by their names: each is CLookupVoucherDlg on its entry of
// lookup_voucher_kinds.h, created by the make-voucher dialog with itself as parent and its
// line vector (registered in voucher_dialogs.cpp).
#pragma once

#include "finance/vouchers/lookup_voucher_dlg.h"
#include "finance/vouchers/lookup_voucher_kinds.h"

namespace velk::finance {

// Defines a named dialog on its table entry.
#define VELK_LOOKUP_VOUCHER_DLG(Class, entry)                                                \
  class Class : public CLookupVoucherDlg {                                                   \
   public:                                                                                   \
    Class(QWidget* parent, VoucherLines* lines) : CLookupVoucherDlg(parent, lines, entry) {} \
  }

VELK_LOOKUP_VOUCHER_DLG(CAdvRecvVoucherDlg, kAdvRecvVoucher);
VELK_LOOKUP_VOUCHER_DLG(CLoanVoucherDlg, kLoanVoucher);
VELK_LOOKUP_VOUCHER_DLG(CLendFundsVoucherDlg, kLendFundsVoucher);
VELK_LOOKUP_VOUCHER_DLG(COtherPayableVoucherDlg, kOtherPayableVoucher);
VELK_LOOKUP_VOUCHER_DLG(CNonOpLendVoucherDlg, kNonOpLendVoucher);
VELK_LOOKUP_VOUCHER_DLG(COtherReceivableVoucherDlg, kOtherReceivableVoucher);
VELK_LOOKUP_VOUCHER_DLG(CPrepayVoucherDlg, kPrepayVoucher);
VELK_LOOKUP_VOUCHER_DLG(CPrepayTransferVoucherDlg, kPrepayTransferVoucher);
VELK_LOOKUP_VOUCHER_DLG(COperatingCostVoucherDlg, kOperatingCostVoucher);
VELK_LOOKUP_VOUCHER_DLG(COperatingIncomeVoucherDlg, kOperatingIncomeVoucher);

#undef VELK_LOOKUP_VOUCHER_DLG

}  // namespace velk::finance
