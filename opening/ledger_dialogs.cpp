// The ledger-to-dialog table; see ledger_dialogs.h.
#include "opening/ledger_dialogs.h"

#include <functional>

#include "opening/equity_opening_dlg.h"
#include "opening/goods_ledger_dlg.h"
#include "opening/holding_opening_dlg.h"
#include "opening/money_ledger_dlg.h"
#include "wire/codes.h"

namespace velk::opening {

namespace {

using Factory = std::function<std::unique_ptr<ui::CDialog>(QWidget*)>;

// Builds a factory that creates a Dialog with the given parent and hands it back as the base
// class; each table entry's class therefore needs a constructor taking only the parent.
template <class Dialog>
Factory Make() {
  return [](QWidget* parent) { return std::unique_ptr<ui::CDialog>(new Dialog(parent)); };
}

struct LedgerDialog {
  int ledger;
  Factory make;
};

const std::vector<LedgerDialog>& Table() {
  using namespace wire;
  // A function-local static, built on the first call and shared by every later lookup.
  static const std::vector<LedgerDialog> table = {
      {LEDGER_CASH, Make<CCashSubAccDlg>()},
      {LEDGER_BANK, Make<CBankAccDlg>()},
      {LEDGER_RECEIVABLE, Make<CReceivableDlg>()},
      {LEDGER_PREPAYMENT, Make<CPrepaymentDlg>()},
      {LEDGER_OTHER_RECEIVABLE, Make<COtherReceivableDlg>()},
      {LEDGER_CONSIGNED_OUT, Make<CConsignOutGoodsDlg>()},
      {LEDGER_STOCK, Make<CStockGoodsDlg>()},
      {LEDGER_DEFERRED, Make<CDeferredItemOpeningDlg>()},
      {LEDGER_FIXED_ASSET, Make<CFixedAssetOpeningDlg>()},
      {LEDGER_LOAN, Make<CShortLoanDlg>()},
      {LEDGER_PAYABLE, Make<CPayableDlg>()},
      {LEDGER_ADVANCE_RECEIPT, Make<CAdvanceReceiptDlg>()},
      {LEDGER_OTHER_PAYABLE, Make<COtherPayableDlg>()},
      {LEDGER_PAID_IN_CAPITAL, Make<CPaidInCapitalDlg>()},
      {LEDGER_CURRENT_PROFIT, Make<CCurrentProfitDlg>()},
      {LEDGER_PROFIT_DIST, Make<CProfitDistributionDlg>()},
      {LEDGER_CONSIGNED_IN, Make<CConsignInGoodsDlg>()},
  };
  return table;
}

const LedgerDialog* Find(int ledgerId) {
  // Linear scan in table order; if a ledger id appeared twice, only its first entry would ever be
  // used.
  for (const LedgerDialog& d : Table())
    if (d.ledger == ledgerId) return &d;
  return nullptr;
}

}  // namespace

std::unique_ptr<ui::CDialog> MakeLedgerDialog(int ledgerId, QWidget* parent) {
  const LedgerDialog* d = Find(ledgerId);
  // A ledger missing from the table yields nullptr and no dialog is built.
  return d ? d->make(parent) : nullptr;
}

// The same lookup, without building a dialog.
bool HasLedgerDialog(int ledgerId) { return Find(ledgerId) != nullptr; }

}  // namespace velk::opening
