// CPickerVoucherDlg: the two-line voucher dialogs of the picker shape (picker_shape_dlg.h),
// one class driven by their table (picker_voucher.h; the named classes in
// picker_voucher_dlgs.h).
//
// Controls: 1132 party picker (the entry's id type), 1130 balance (where the entry has a
// balance), 1139 or 1137 category combo (where it has categories), 1088 mode combo (the
// entry's three ways), 1135 ledger name (read-only), 1136 detail combo, 1124 amount (money
// edit), 1134 handler picker (where it has a handler), 1110 "生成凭证", 2 "取消".
//
// - A new party: the member in charge into the handler picker (20244), the balance on the
//   entry's ledger (50583, 0.00 first, credit shown positive); a transfer entry in its third
//   way puts the partner alone into the detail combo, selected; a counterpart entry
//   refreshes the detail combo (below).
// - Mode 1088: cash or bank fill the detail combo with the ledger's sub-accounts (50142, none
//   selected, enabled); the third way: the partner (transfer, selected, or nothing without
//   one), empty and disabled (write-off), or the refresh below (counterpart).
// - Counterpart entries (categories): every change of the party, the category or the mode
//   first turns the category a member may not have into the catch-all one, with
//   "企业成员不支持的业务类别！"; then, with a mode, the detail combo is filled again (the
//   party itself in the third way, selected).
// - 1110: the checks and two lines of picker_voucher.h.
// Requests: 20244, 50583, 50142 and the pickers'. Returns IDOK with the caller's lines replaced.
#pragma once

#include "finance/vouchers/picker_shape_dlg.h"
#include "finance/vouchers/picker_voucher.h"

namespace velk::finance {

inline constexpr int IDC_REPAY_MODE = 1088;
inline constexpr int IDC_LEDGER_NAME = 1135;
inline constexpr int IDC_SETTLE_DETAIL = 1136;

class CPickerVoucherDlg : public CPickerShapeDlg {
  Q_OBJECT

 public:
  CPickerVoucherDlg(QWidget* parent, VoucherLines* lines, const PickerVoucherKind& kind);
  const PickerVoucherKind& kind() const { return m_kind; }

 protected:
  VoucherDraft MakeVoucher() override;
  void OnPartnerChanged() override;

 private:
  void OnSelchangeRepayMode();
  void RefreshDetailCombo();
  void PutPartyIntoDetail();
  int Mode() const;

  const PickerVoucherKind& m_kind;
  QComboBox* m_categoryCombo = nullptr;
  QComboBox* m_modeCombo;
  QLineEdit* m_ledgerName;
  QComboBox* m_settleDetail;
};

}  // namespace velk::finance
