// The six two-line voucher dialogs of the picker shape, each CPickerVoucherDlg with its
// table entry (picker_voucher.h):
//   CAdvRecvReturnVoucherDlg      32825 an advance receipt paid back to the customer
//   CLoanRepayVoucherDlg          32823 a financing loan repaid to the lender
//   COtherNonOpIncomeVoucherDlg   32788 a non-operating income from a member or partner
//   COtherNonOpExpenseVoucherDlg  32789 a non-operating expense to a member or partner
//   CPayableRepayVoucherDlg       32828 a payable paid or written off
//   COtherPayableRepayVoucherDlg  32831 an other payable paid or written off
#pragma once

#include "finance/vouchers/picker_voucher_dlg.h"

namespace velk::finance {

class CAdvRecvReturnVoucherDlg : public CPickerVoucherDlg {
 public:
  CAdvRecvReturnVoucherDlg(QWidget* parent, VoucherLines* lines)
      : CPickerVoucherDlg(parent, lines, kAdvRecvReturnKind) {}
};

class CLoanRepayVoucherDlg : public CPickerVoucherDlg {
 public:
  CLoanRepayVoucherDlg(QWidget* parent, VoucherLines* lines) : CPickerVoucherDlg(parent, lines, kLoanRepayKind) {}
};

class COtherNonOpIncomeVoucherDlg : public CPickerVoucherDlg {
 public:
  COtherNonOpIncomeVoucherDlg(QWidget* parent, VoucherLines* lines)
      : CPickerVoucherDlg(parent, lines, kOtherNonOpIncomeKind) {}
};

class COtherNonOpExpenseVoucherDlg : public CPickerVoucherDlg {
 public:
  COtherNonOpExpenseVoucherDlg(QWidget* parent, VoucherLines* lines)
      : CPickerVoucherDlg(parent, lines, kOtherNonOpExpenseKind) {}
};

class CPayableRepayVoucherDlg : public CPickerVoucherDlg {
 public:
  CPayableRepayVoucherDlg(QWidget* parent, VoucherLines* lines) : CPickerVoucherDlg(parent, lines, kPayableRepayKind) {}
};

class COtherPayableRepayVoucherDlg : public CPickerVoucherDlg {
 public:
  COtherPayableRepayVoucherDlg(QWidget* parent, VoucherLines* lines)
      : CPickerVoucherDlg(parent, lines, kOtherPayableRepayKind) {}
};

}  // namespace velk::finance
