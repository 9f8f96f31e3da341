// The opening balances of the fixed assets (1601) and the deferred items (1472), one dialog
// class for both (CHoldingOpeningDlg, driven by a HoldingLedgerKind of ledger_families.h):
// CFixedAssetOpeningDlg and CDeferredItemOpeningDlg. A row is an item (a sub-account of the
// ledger) kept by a managing member, chosen with the selection library's id picker; a
// fixed asset has a quantity, a unit value and a value, a deferred item a value.
//
// "添加" makes the checks in their order (item, member, a fixed asset's quantity, the value)
// and stores the row at once; a fixed asset's unit value travels as its salvage value,
// value / quantity rounded to cents. A double-click on a row deletes it on the server and
// puts it back into the editor; "添加" stores it again (row_take_back.h: a failed delete is said). The
// fixed asset's fields filter what is typed and compute as the goods dialogs' do; "清空"
// empties its numbers. Enter does not end the dialog; Escape and "退出" do. "清空", Escape and
// "退出" ask first while the row in the editor may or may not be stored (ledger_rows.h).
//
// Controls: IDC_ROW_LIST, IDC_SUBACC_COMBO (the items), IDC_MEMBER_PICKER (CSelectIdCtrl),
// fixed assets IDC_QUANTITY, IDC_UNIT_COST and IDC_CLEAR, IDC_AMOUNT (the value,
// kMoneyFieldChars), IDC_ADD, IDCANCEL "退出".
// Requests: 50142 (the dialog's ledger), 50241, 50201, 50221; the picker's member tree.
// A list that fails says so (OpenOnLists): at the opening the dialog then ends at once with
// kLedgerNotShown; refilled after an add or a take-back, it is left empty and marked unread.
// Returns IDCANCEL; what it stored is on the server.
#pragma once

#include <vector>

#include "opening/ledger_dlg_parts.h"
#include "opening/ledger_families.h"
#include "opening/ledger_rows.h"
#include "platform/ui/dialog.h"

class QComboBox;
class QLineEdit;

namespace velk::selectlib {
class CSelectIdCtrl;
}

namespace velk::opening {

class CHoldingOpeningDlg : public ui::CDialog {
  Q_OBJECT

 public:
  CHoldingOpeningDlg(QWidget* parent, const HoldingLedgerKind& entry);

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter: the dialog stays
  void OnCancel() override;

 private:
  void OnAdd();
  void OnClear();
  void OnRowDoubleClicked(int item);

  const HoldingLedgerKind& m_entry;
  LedgerRows m_rows;  // as listed, item data indexes them
  CListCtrlEx* m_list;
  QComboBox* m_items;
  selectlib::CSelectIdCtrl* m_member;
  QLineEdit* m_quantity = nullptr;   // fixed assets
  QLineEdit* m_unitValue = nullptr;  // fixed assets
  QLineEdit* m_value;
};

// One ledger's dialog: the family's class on that ledger's table entry.
template <const HoldingLedgerKind& Entry>
class CHoldingOpeningDlgOf : public CHoldingOpeningDlg {
 public:
  explicit CHoldingOpeningDlgOf(QWidget* parent) : CHoldingOpeningDlg(parent, Entry) {}
};
using CFixedAssetOpeningDlg = CHoldingOpeningDlgOf<kFixedAssetKind>;
using CDeferredItemOpeningDlg = CHoldingOpeningDlgOf<kDeferredItemKind>;

}  // namespace velk::opening
