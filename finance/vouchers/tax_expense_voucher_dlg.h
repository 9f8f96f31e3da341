// CTaxExpenseVoucherDlg, "制作税金交纳及经营管理费用支出记帐凭证" (make-voucher command
// 32793): a tax or an operating and management expense paid from cash or bank, or booked
// against an other receivable or other payable of a member or business partner.
//
// Controls: group "支出帐户": 1064 expense account ("税金及附加", "经营管理费用"), 1112 its
// detail; group "支付帐户": 1069 payment account ("现金", "银行存款", "其他应收款",
// "其他应付款"), 1116 its detail, 1140 "查" (the member or partner owed; disabled unless the
// payment account is a current account); 1124 amount; 1070 handler list with 1138 "查";
// 1110 "生成凭证"; 2 "取消".
// - 1064: the expense detail gets the ledger's sub-accounts (50142) but the fixed
//   allocations; a tax with a current account as payment is refused
//   ("税金交纳不能使用往来科目进行核算！"): the payment account loses its selection, its
//   detail empties, 1140 is disabled and 1138 enabled.
// - 1069: the detail empties and 1138 is enabled; the forbidden pair is refused the same way;
//   cash or bank fill the detail (50142) and disable 1140; a current account enables 1140.
// - 1140: the member-or-partner selection puts the choice (kind-and-id number) into the
//   detail, selected; a member also becomes the handler, 1138 disabled until the payment
//   account changes; a partner enables 1138.
// - 1110: tax_expense_voucher.h.
// Requests: 50142 and the selection library's. Returns IDOK with the caller's lines replaced.
#pragma once

#include "finance/vouchers/voucher_dlg.h"

namespace velk::finance {

inline constexpr int IDC_EXPENSE_ACCOUNT = 1064;
inline constexpr int IDC_EXPENSE_DETAIL = 1112;
inline constexpr int IDC_CURRENT_ACCOUNT_LOOKUP = 1140;

class CTaxExpenseVoucherDlg : public CVoucherDlg {
  Q_OBJECT

 public:
  CTaxExpenseVoucherDlg(QWidget* parent, VoucherLines* lines);

 protected:
  bool OnInitDialog() override;
  VoucherDraft MakeVoucher() override;
  void OnSelchangeAccount() override;

 private:
  void OnSelchangeExpenseAccount();
  void OnLookupCurrentAccount();
  void RefuseTaxOnCurrentAccount();

  QComboBox* m_expenseCombo;
  QComboBox* m_expenseDetail;
  QPushButton* m_currentLookup;
  QPushButton* m_handlerLookup;
};

}  // namespace velk::finance
