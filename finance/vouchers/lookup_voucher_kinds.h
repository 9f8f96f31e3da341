// The table of the lookup-list voucher dialogs (lookup_voucher.h): one entry per dialog,
// named after its class (lookup_voucher_dlgs.h) and opened by its make-voucher command.
//
//   entry                     class                          command
//   kAdvRecvVoucher           CAdvRecvVoucherDlg             32824 收取预收款核算
//   kLoanVoucher              CLoanVoucherDlg                32822 取得融资借款核算
//   kLendFundsVoucher         CLendFundsVoucherDlg           32818 借出资金核算
//   kOtherPayableVoucher      COtherPayableVoucherDlg        32830 产生其他应付款核算
//   kNonOpLendVoucher         CNonOpLendVoucherDlg           32820 非经营活动资金借出核算
//   kOtherReceivableVoucher   COtherReceivableVoucherDlg     32821 其他应收款收款与核销核算
//   kPrepayVoucher            CPrepayVoucherDlg              32816 支付预付款核算
//   kPrepayTransferVoucher    CPrepayTransferVoucherDlg      32817 收回或转移预付款核算
//   kOperatingCostVoucher     COperatingCostVoucherDlg       32832 营业成本核算
//   kOperatingIncomeVoucher   COperatingIncomeVoucherDlg     32785 营业收入核算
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
