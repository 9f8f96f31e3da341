// The lookup-list voucher dialogs by their names: each is CLookupVoucherDlg on its entry of
// lookup_voucher_kinds.h, created by the make-voucher dialog with itself as parent and its
// line vector.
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

VELK_LOOKUP_VOUCHER_DLG(CAdvRecvVoucherDlg, kAdvRecvVoucher);            // 32824 "制作预收帐款发生记帐凭证"
VELK_LOOKUP_VOUCHER_DLG(CLoanVoucherDlg, kLoanVoucher);                  // 32822 "制作借款融资发生记帐凭证"
VELK_LOOKUP_VOUCHER_DLG(CLendFundsVoucherDlg, kLendFundsVoucher);        // 32818 "制作借出资金记帐凭证"
VELK_LOOKUP_VOUCHER_DLG(COtherPayableVoucherDlg, kOtherPayableVoucher);  // 32830 "制作其他应付款产生记帐凭证"
VELK_LOOKUP_VOUCHER_DLG(CNonOpLendVoucherDlg, kNonOpLendVoucher);  // 32820 "制作非经营活动借出资金记帐凭证"
VELK_LOOKUP_VOUCHER_DLG(COtherReceivableVoucherDlg,
                        kOtherReceivableVoucher);            // 32821 "制作其他应收款转帐或核销记帐凭证"
VELK_LOOKUP_VOUCHER_DLG(CPrepayVoucherDlg, kPrepayVoucher);  // 32816 "制作预付帐款记帐凭证"
VELK_LOOKUP_VOUCHER_DLG(CPrepayTransferVoucherDlg, kPrepayTransferVoucher);  // 32817 "制作预付帐款转帐或核销记帐凭证"
VELK_LOOKUP_VOUCHER_DLG(COperatingCostVoucherDlg, kOperatingCostVoucher);  // 32832 "制作营业支出记帐凭证"
VELK_LOOKUP_VOUCHER_DLG(COperatingIncomeVoucherDlg, kOperatingIncomeVoucher);  // 32785 "制作营业收入核算记帐凭证"

#undef VELK_LOOKUP_VOUCHER_DLG

}  // namespace velk::finance
