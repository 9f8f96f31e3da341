// The opening balances of the nine ledgers that carry money only, one dialog class for the
// family (CMoneyLedgerDlg, driven by a MoneyLedgerKind of ledger_families.h) and one named
// class per ledger: CCashSubAccDlg 1001, CBankAccDlg 1002, CReceivableDlg 1122,
// CPrepaymentDlg 1123, COtherReceivableDlg 1221, CShortLoanDlg 2001, CPayableDlg 2202,
// CAdvanceReceiptDlg 2203, COtherPayableDlg 2241.
//
// The dialog lists the ledger's rows ("帐户名称", "初始数"); "添加" stores a row for the
// chosen key and amount at once (checks: a key, then an amount other than 0; the server
// refuses a key that has a row); a double-click on a row deletes it on the server and puts
// its key and amount back into the editor, where "添加" stores it again (row_take_back.h: a
// failed delete is said). Enter does not end the dialog (a row taken back and not added again would be
// lost); Escape and "退出" do, asking first while the row in the editor may or may not be
// stored (ledger_rows.h).
//
// Controls: IDC_ROW_LIST, kind A IDC_SUBACC_COMBO, kinds B and C IDC_CHOSEN_LIST with its
// "查" IDC_SELECT_KEY, IDC_AMOUNT (kMoneyFieldChars), IDC_ADD, IDCANCEL "退出".
// Requests: 50142 (kind A), 50241, 50201, 50221; the selection library's relation (kind B)
// or member-or-relation (kind C) dialog, registered in Ostrel().openDialogs while it runs.
// A list that fails says so (OpenOnLists): at the opening the dialog then ends at once with
// kLedgerNotShown; refilled after an add or a take-back, it is left empty and marked unread.
// Returns IDCANCEL; what it stored is on the server.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "opening/ledger_dlg_parts.h"
#include "opening/ledger_families.h"
#include "opening/ledger_rows.h"
#include "platform/ui/dialog.h"

class QComboBox;
class QLineEdit;

namespace velk::opening {

class CMoneyLedgerDlg : public ui::CDialog {
  Q_OBJECT

 public:
  CMoneyLedgerDlg(QWidget* parent, const MoneyLedgerKind& entry);

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter: the dialog stays
  void OnCancel() override;

 private:
  void ShowRows(const std::vector<_OPENING_ROW>& rows);
  void OnSelectKey();
  void OnAdd();
  void OnRowDoubleClicked(int item);
  void SetChosen(RowKey key, const std::string& name);
  void ClearChosen();

  const MoneyLedgerKind& m_entry;
  LedgerRows m_rows;               // as listed, item data indexes them
  std::optional<RowKey> m_chosen;  // kinds B and C
  CListCtrlEx* m_list;
  QComboBox* m_subAccounts = nullptr;   // kind A
  CListCtrlEx* m_chosenLine = nullptr;  // kinds B and C
  QLineEdit* m_amount;
};

// One ledger's dialog: the family's class on that ledger's table entry.
template <const MoneyLedgerKind& Entry>
class CMoneyLedgerDlgOf : public CMoneyLedgerDlg {
 public:
  explicit CMoneyLedgerDlgOf(QWidget* parent) : CMoneyLedgerDlg(parent, Entry) {}
};
using CCashSubAccDlg = CMoneyLedgerDlgOf<kCashSubAccKind>;
using CBankAccDlg = CMoneyLedgerDlgOf<kBankAccKind>;
using CReceivableDlg = CMoneyLedgerDlgOf<kReceivableKind>;
using CPrepaymentDlg = CMoneyLedgerDlgOf<kPrepaymentKind>;
using COtherReceivableDlg = CMoneyLedgerDlgOf<kOtherReceivableKind>;
using CShortLoanDlg = CMoneyLedgerDlgOf<kShortLoanKind>;
using CPayableDlg = CMoneyLedgerDlgOf<kPayableKind>;
using CAdvanceReceiptDlg = CMoneyLedgerDlgOf<kAdvanceReceiptKind>;
using COtherPayableDlg = CMoneyLedgerDlgOf<kOtherPayableKind>;

}  // namespace velk::opening
