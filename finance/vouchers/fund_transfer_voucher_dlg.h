// CFundTransferVoucherDlg, "制作货币资产内部流转凭证" (make-voucher command 32778): money
// moves between two cash or bank accounts of the enterprise.
//
// Controls: 1124 amount (at most 11 typed characters); 1070 handler list with 1138 "查";
// group "付款帐户": 1079 paying account ("现金", "银行存款") and 1081 its detail; group
// "收款帐户": 1077 receiving account and 1115 its detail; 1110 "生成凭证"; 2 "取消".
// - 1079 / 1077: their detail gets the ledger's sub-accounts (50142), none selected.
// - 1110: fund_transfer_voucher.h.
// Requests: 50142 and the member selection. Returns IDOK with the caller's lines replaced;
// a Cancel ends the make-voucher dialog too (its after-cancel rule).
#pragma once

#include "finance/vouchers/voucher_dlg.h"

namespace velk::finance {

inline constexpr int IDC_PAYING_ACCOUNT = 1079;
inline constexpr int IDC_PAYING_DETAIL = 1081;
inline constexpr int IDC_RECEIVING_ACCOUNT = 1077;
inline constexpr int IDC_RECEIVING_DETAIL = 1115;

class CFundTransferVoucherDlg : public CVoucherDlg {
  Q_OBJECT

 public:
  CFundTransferVoucherDlg(QWidget* parent, VoucherLines* lines);

 protected:
  VoucherDraft MakeVoucher() override;

 private:
  QComboBox* m_payingAccount;
  QComboBox* m_payingDetail;
  QComboBox* m_receivingAccount;
  QComboBox* m_receivingDetail;
};

}  // namespace velk::finance
