// CFinanceCostVoucherDlg, "制作财务费用收支记帐凭证" (make-voucher command 32809): interest,
// exchange results and other finance income or expense paid or received through a cash or
// bank account.
//
// Controls: 1065 category ("利息收入", "利息支出", "汇兑收益", "汇兑损失", "其他收入",
// "其他支出"); 1124 amount; group "付款或收款帐户": 1069 account ("现金", "银行存款") and
// 1116 its detail (50142 on a change, none selected); 1070 handler list, no icons, with 1138
// "查"; 1120 "生成凭证"; 2 "退出".
// Generate: finance_cost_voucher.h. Requests: 50142 and the member selection. Returns IDOK
// with the caller's lines replaced.
#pragma once

#include "finance/vouchers/voucher_dlg.h"

namespace velk::finance {

inline constexpr int IDC_FINANCE_COST_CATEGORY = 1065;

class CFinanceCostVoucherDlg : public CVoucherDlg {
  Q_OBJECT

 public:
  CFinanceCostVoucherDlg(QWidget* parent, VoucherLines* lines);

 protected:
  VoucherDraft MakeVoucher() override;

 private:
  QComboBox* m_category;
};

}  // namespace velk::finance
