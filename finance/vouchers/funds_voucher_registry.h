// Registers the funds voucher dialogs under their make-voucher commands (the shell's
// command_registry.h): quorvel's main calls it before the frame is made; tests that run the
// program call it too.
//
//   32778 CFundTransferVoucherDlg     32822 CLoanVoucherDlg            32809 CFinanceCostVoucherDlg
//   32824 CAdvRecvVoucherDlg          32793 CTaxExpenseVoucherDlg      32818 CLendFundsVoucherDlg
//   32830 COtherPayableVoucherDlg     32820 CNonOpLendVoucherDlg       32821 COtherReceivableVoucherDlg
//   32779 CCapitalChangeVoucherDlg    32791 CProfitDistVoucherDlg      32816 CPrepayVoucherDlg
//   32817 CPrepayTransferVoucherDlg   32785 COperatingIncomeVoucherDlg 32832 COperatingCostVoucherDlg
#pragma once

namespace velk::finance {

void RegisterFundsVoucherDialogs();

}  // namespace velk::finance
