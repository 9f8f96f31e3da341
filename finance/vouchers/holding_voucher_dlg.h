// CHoldingVoucherDlg: the shape the twelve fixed-asset and deferred-item voucher dialogs
// share, built from one entry of holding_voucher_kinds.h (each dialog class is this with its
// entry). A voucher sub-dialog of the make-voucher dialog (make_voucher_dlg.h): made with
// the make-voucher dialog and its line vector, run once, deleted.
//
// Controls, as the kind has them: the information group (owner picker 1089, receiving owner
// picker 1090, asset combo 1062 or item combo 1101, quantities 1022/1028/1087/1097 as
// CAmountEdit(8), money 1026/1124 as CMoneyEdit(13, 2); 1022 and 1026 disabled where they
// show the chosen holding), the settlement group (counterparty picker 1132, method 1088,
// settlement ledger 1135 read-only, settlement account 1136), 1110 "生成凭证", 2 "取消".
// Every combo stays without a selection after it is filled, until the user chooses.
//
// Behaviour:
// - every asset or item of the chart in the combo at start (50161/50162 kind 0), or the
//   items the chosen owner holds after each choice of owner (kind 1): the combo and the
//   shown holding emptied first, what was typed kept;
// - choosing an item shows its holding in 1022 (quantity) and 1026 (value);
// - choosing a method, or a new counterparty, refills 1136: cash or bank sub-accounts
//   (50142 on 1001 or 1002, none selected), or the counterparty alone, selected (method 2);
// - purchase and surplus: leaving the unit price changed sets amount = quantity x unit
//   price; leaving the amount changed sets unit price = amount / quantity unless the
//   quantity is 0; a field the focus only passed through changes nothing;
// - Generate runs the kind's checks in order (the first failure's message under "提示",
//   the caller's lines untouched, the dialog open), then replaces the caller's lines with
//   the kind's voucher and ends with IDOK.
// Failed requests are not shown: the combo stays empty and the checks say the rest.
// Cancel and Esc end with IDCANCEL; Enter (unless on a button) ends with IDOK; both leave
// the caller's lines as they were. No notices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "finance/shell/command_registry.h"
#include "finance/vouchers/holding_voucher_kinds.h"
#include "platform/ui/dialog.h"

class QComboBox;
class QLineEdit;
class QVBoxLayout;

namespace velk::clientui {
class CAmountEdit;
class CMoneyEdit;
}  // namespace velk::clientui
namespace velk::selectlib {
class CSelectIdCtrl;
}

namespace velk::finance {

class CHoldingVoucherDlg : public ui::CDialog {
  Q_OBJECT

 public:
  const holding::HoldingVoucherKind& kind() const { return m_kind; }

 protected:
  CHoldingVoucherDlg(QWidget* pParent, VoucherLines* pLines, const holding::HoldingVoucherKind& kind);

  bool OnInitDialog() override;

 private:
  // One record of the holdings array (50161 or 50162): item id and name, quantity, value.
  struct HeldItem {
    int id = 0;
    std::string name;
    std::int64_t quantity = 0;
    double value = 0;
  };

  void BuildInfoGroup(QVBoxLayout* root);
  void BuildSettleGroup(QVBoxLayout* root);
  std::vector<HeldItem> LoadItems(int listKind, int ownerId, int ownerStyle) const;
  void FillItemCombo(const std::vector<HeldItem>& items);
  void OnOwnerChanged();
  void OnItemChanged();
  void FillSettleAccounts();
  void OnUnitPriceKillFocus();
  void OnAmountKillFocus();
  void OnGenerateVoucher();
  holding::HoldingVoucherInput Input() const;

  VoucherLines* m_pLines;
  const holding::HoldingVoucherKind& m_kind;
  std::vector<HeldItem> m_items;  // the owner's holdings, entry i = combo item i
  selectlib::CSelectIdCtrl* m_owner = nullptr;
  selectlib::CSelectIdCtrl* m_receiver = nullptr;
  selectlib::CSelectIdCtrl* m_counterparty = nullptr;
  QComboBox* m_item = nullptr;
  clientui::CAmountEdit* m_currentQuantity = nullptr;
  clientui::CMoneyEdit* m_currentValue = nullptr;
  clientui::CAmountEdit* m_quantity = nullptr;
  clientui::CMoneyEdit* m_unitPrice = nullptr;
  clientui::CMoneyEdit* m_amount = nullptr;
  QComboBox* m_method = nullptr;
  QLineEdit* m_settleLedger = nullptr;
  QComboBox* m_settleAccount = nullptr;
};

}  // namespace velk::finance
