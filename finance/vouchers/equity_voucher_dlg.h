// The owners' equity voucher dialogs, twins of one class on their table entries
// (equity_voucher.h), captioned by their commands (voucher_commands.h):
//   CCapitalChangeVoucherDlg  command 32779
//   CProfitDistVoucherDlg     command 32791
//
// Controls: (capital) 1065 kind ("资本投入", "资本撤出"); 1124 the money edit (CMoneyEdit,
// SetCtrlPara 13 and 2: its value is the amount); 1069 account ("现金", "银行存款") and 1116
// its detail (50142 on a change, none selected); 1110 "生成凭证"; 2 "取消". No partner, no
// handler. Returns IDOK with the caller's lines replaced.
#pragma once

#include "finance/vouchers/equity_voucher.h"
#include "finance/vouchers/voucher_dlg.h"

namespace velk::clientui {
class CMoneyEdit;
}

namespace velk::finance {

inline constexpr int IDC_EQUITY_KIND = 1065;

class CEquityVoucherDlg : public CVoucherDlg {
  Q_OBJECT

 public:
  CEquityVoucherDlg(QWidget* parent, VoucherLines* lines, const EquityVoucherKind& entry);

 protected:
  bool OnInitDialog() override;
  VoucherDraft MakeVoucher() override;

 private:
  const EquityVoucherKind& m_entry;
  QComboBox* m_kind = nullptr;
  clientui::CMoneyEdit* m_money;
};

class CCapitalChangeVoucherDlg : public CEquityVoucherDlg {
 public:
  CCapitalChangeVoucherDlg(QWidget* parent, VoucherLines* lines)
      : CEquityVoucherDlg(parent, lines, kCapitalChangeVoucher) {}
};

class CProfitDistVoucherDlg : public CEquityVoucherDlg {
 public:
  CProfitDistVoucherDlg(QWidget* parent, VoucherLines* lines) : CEquityVoucherDlg(parent, lines, kProfitDistVoucher) {}
};

}  // namespace velk::finance
