// CPickerShapeDlg: the picker shape of the voucher dialogs, on the frame (voucher_dlg.h).
// Instead of the lookup lists with their "查" buttons, the business partner (or a member)
// and the handler are chosen inline in id pickers (selectlib's CSelectIdCtrl), and the
// party's balance on one current-account ledger shows beside it.
//
// Controls made here (each dialog places them and names its labels):
//   1132 party picker (CSelectIdCtrl; id type 2 partners, 3 members or partners)
//   1130 balance (CMoneyEdit 13/2, read-only)
//   1134 handler picker (CSelectIdCtrl, id type 1, "请选择业务经办负责")
//   1124 amount (CMoneyEdit 13/2) where the dialog keeps its amount in a money edit
// The pickers get their parameters (the connection record, "CUR", mode 2: leaves only) in
// OnInitDialog. A new choice in the party picker (ItemInserted, also by SetCurSelectedId)
// runs OnPartnerChanged.
//
// Shared steps of OnPartnerChanged:
// - PresetHandlerInCharge: 20244 for the partner; when it names a member in charge the
//   handler picker gets that member, else it keeps what it held (a failure is silent);
// - ShowPartyBalance: the edit shows 0.00, then the party's balance on the ledger by 50583
//   when the request passes (a failure leaves 0.00, never the previous party's balance).
#pragma once

#include <optional>

#include "finance/vouchers/picker_party.h"
#include "finance/vouchers/voucher_dlg.h"

class QLineEdit;

namespace velk::clientui {
class CMoneyEdit;
}
namespace velk::selectlib {
class CSelectIdCtrl;
}

namespace velk::finance {

inline constexpr int IDC_PARTY_PICKER = 1132;
inline constexpr int IDC_BALANCE = 1130;
inline constexpr int IDC_HANDLER_PICKER = 1134;
inline constexpr const char* kHandlerPickerTitle = "请选择业务经办负责";

class CPickerShapeDlg : public CVoucherDlg {
  Q_OBJECT

 protected:
  CPickerShapeDlg(QWidget* parent, VoucherLines* lines);

  bool OnInitDialog() override;
  virtual void OnPartnerChanged() = 0;

  // pickerTitle: the party selection's caption.
  selectlib::CSelectIdCtrl* MakePartyPicker(int idType, const char* pickerTitle);
  clientui::CMoneyEdit* MakeBalanceEdit();
  selectlib::CSelectIdCtrl* MakeHandlerPicker();
  clientui::CMoneyEdit* MakeMoneyAmountEdit();

  void PresetHandlerInCharge();
  // balance: an edit showing money; creditSide turns the server's sign.
  void ShowPartyBalance(QLineEdit* edit, int ledger, bool creditSide);

  std::optional<PickedParty> Party() const;
  std::optional<ChosenMember> PickedHandler() const;
  double MoneyAmount() const;
  double Balance() const;

  selectlib::CSelectIdCtrl* m_partyPicker = nullptr;
  selectlib::CSelectIdCtrl* m_handlerPicker = nullptr;
  clientui::CMoneyEdit* m_balanceEdit = nullptr;
  clientui::CMoneyEdit* m_moneyAmountEdit = nullptr;

 private:
  int m_partyIdType = PARTY_PARTNER;
  const char* m_pickerTitle = "";
};

}  // namespace velk::finance
