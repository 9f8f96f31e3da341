// See current_account_rows.h.
#include "finance/queries/current_account_rows.h"

#include "finance/queries/cent_sum.h"

namespace velk::finance {

// Turns ledger balances into display rows in two shapes. PartnerBalanceRows gives one partner one
// labelled row per ledger plus a total row. CurrentAccountStatRow gives a partner one row across
// the columns that CurrentAccountStatColumns builds in the same ledger-table order. In both,
// credit-side ledgers show the balance negated, while the total adds the signed balances.
std::vector<ReportRow> PartnerBalanceRows(const std::array<LedgerBalanceAnswer, kCurrentAccountLedgers>& answers) {
  std::vector<ReportRow> rows;
  CentSum total;
  bool failed = false;
  for (int i = 0; i < kCurrentAccountLedgers; ++i) {
    const CurrentAccountLedger& ledger = CurrentAccountLedgerTable()[i];
    const LedgerBalanceAnswer& a = answers[i];
    std::string value;
    // Status 0 leaves the cell empty but still lets the total be shown; only a negative status
    // empties the total.
    if (a.status > 0) {
      const CentSum balance(a.closeSum);
      // For example, a credit ledger with closeSum -300 shows "减" and 300.00 padded to 13
      // characters, while the total still adds -300.
      value = ledger.side == SIDE_DEBIT ? "加" + FigureText(balance) : "减" + FigureText(balance.Negated());
      total.Add(balance);
    } else if (a.status < 0) {
      failed = true;
    }
    rows.push_back({ledger.text, value});
  }
  // For example, debit 1200 and credit -300 give a total of 900.00; if any ledger failed, the
  // total cell is empty.
  rows.push_back({kCurrentAccountTotalText, failed ? std::string() : total.Text()});
  return rows;
}

ReportColumns CurrentAccountStatColumns() {
  ReportColumns columns = {{"往来单位", kAlignLeft, 180}};
  for (const CurrentAccountLedger& ledger : CurrentAccountLedgerTable())
    columns.push_back({ledger.text, kAlignRight, 80});
  columns.push_back({kCurrentAccountTotalText, kAlignRight, 80});
  return columns;
}

ReportRow CurrentAccountStatRow(const clientnet::_BSRLBALANCE_ITEM& balances) {
  ReportRow row = {balances.BsRelationName};
  CentSum total;
  for (const CurrentAccountLedger& ledger : CurrentAccountLedgerTable()) {
    // balance is a pointer to member, so each table entry names which field of the item it reads.
    const CentSum balance(balances.*ledger.balance);
    row.push_back(ledger.side == SIDE_DEBIT ? balance.Text() : balance.Negated().Text());
    total.Add(balance);
  }
  row.push_back(total.Text());
  return row;
}

}  // namespace velk::finance
