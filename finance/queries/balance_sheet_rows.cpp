// See balance_sheet_rows.h.
#include "finance/queries/balance_sheet_rows.h"

#include <vector>

#include "finance/queries/cent_sum.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

// One closing balance entering a row: added as it stands or turned.
struct Term {
  int ledger;
  int sub;
  // The sign decides whether ListOf adds the closing balance or subtracts it.
  int sign;  // +1 or -1
};

struct SheetRow {
  const char* caption;
  std::vector<Term> terms;
};

constexpr int kPlus = 1;
constexpr int kMinus = -1;

using namespace wire;

// Sub 0 selects the ledger's own line. Each asset row is a single ledger added as it stands.
const std::vector<SheetRow> kAssetRows = {
    {"现金", {{LEDGER_CASH, 0, kPlus}}},
    {"银行存款", {{LEDGER_BANK, 0, kPlus}}},
    {"应收帐款与票据", {{LEDGER_RECEIVABLE, 0, kPlus}}},
    {"预付帐款", {{LEDGER_PREPAYMENT, 0, kPlus}}},
    {"其他应收款", {{LEDGER_OTHER_RECEIVABLE, 0, kPlus}}},
    {"委托商品", {{LEDGER_CONSIGNED_OUT, 0, kPlus}}},
    {"库存商品", {{LEDGER_STOCK, 0, kPlus}}},
    {"待摊项目", {{LEDGER_DEFERRED, 0, kPlus}}},
    {"固定资产", {{LEDGER_FIXED_ASSET, 0, kPlus}}},
};

// Subtracting turns a credit balance positive. For example, a closing sum of -1500.00 shows
// 1500.00.
const std::vector<SheetRow> kLiabilityRows = {
    {"融资借款", {{LEDGER_LOAN, 0, kMinus}}},
    {"应付帐款与票据", {{LEDGER_PAYABLE, 0, kMinus}}},
    {"预收帐款", {{LEDGER_ADVANCE_RECEIPT, 0, kMinus}}},
    {"其他应付款", {{LEDGER_OTHER_PAYABLE, 0, kMinus}}},
};

// 本年利润 subtracts ten lines. Credit-side revenue becomes positive and debit-side costs and expenses
// become negative.
const std::vector<SheetRow> kEquityRows = {
    {"实收资本", {{LEDGER_PAID_IN_CAPITAL, 0, kMinus}}},
    {"本年利润",
     {{LEDGER_CURRENT_PROFIT, 0, kMinus},
      {LEDGER_REVENUE, SUBACC_OPERATING, kMinus},
      {LEDGER_REVENUE, SUBACC_GOODS_SALES, kMinus},
      {LEDGER_COST, SUBACC_OPERATING, kMinus},
      {LEDGER_COST, SUBACC_GOODS_SALES, kMinus},
      {LEDGER_NONOP_INCOME, 0, kMinus},
      {LEDGER_TAXES, 0, kMinus},
      {LEDGER_EXPENSE, 0, kMinus},
      {LEDGER_FINANCE_COST, 0, kMinus},
      {LEDGER_NONOP_EXPENSE, 0, kMinus}}},
    {"在途利润",
     {{LEDGER_REVENUE, SUBACC_OPERATING_TRANSIT, kMinus},
      {LEDGER_REVENUE, SUBACC_GOODS_TRANSIT, kMinus},
      {LEDGER_COST, SUBACC_OPERATING_TRANSIT, kMinus},
      {LEDGER_COST, SUBACC_GOODS_TRANSIT, kMinus}}},
    {"利润分配", {{LEDGER_PROFIT_DIST, 0, kMinus}}},
};

// The rows of one list and, last, its total.
std::vector<ReportRow> ListOf(const std::vector<clientnet::_FINSHEETLINE>& lines, const std::vector<SheetRow>& table,
                              const char* totalCaption) {
  std::vector<ReportRow> rows;
  // Amounts are added to the total as CentSum values, not as their text, so the total is formed in
  // cents before it is written.
  CentSum total;
  for (const SheetRow& row : table) {
    CentSum amount;
    for (const Term& t : row.terms) {
      // A line that is missing contributes the zero balance of FindSheetLine's blank line.
      const double balance = FindSheetLine(lines, t.ledger, t.sub).CloseSum;
      if (t.sign == kPlus) {
        amount.Add(balance);
      } else {
        amount.Subtract(balance);
      }
    }
    rows.push_back({row.caption, amount.Text()});
    total.Add(amount);
  }
  // The total is appended last, so the lists have 10, 5 and 5 rows for tables of 9, 4 and 4
  // entries.
  rows.push_back({totalCaption, total.Text()});
  return rows;
}

}  // namespace

clientnet::_FINSHEETLINE FindSheetLine(const std::vector<clientnet::_FINSHEETLINE>& lines, int ledgerId, int subId) {
  // A linear scan where the first match wins; any later line with the same ledger and sub-account
  // is ignored.
  for (const clientnet::_FINSHEETLINE& line : lines)
    if (line.LedgerId == ledgerId && line.SubId == subId) return line;
  return {};
}

BalanceSheetRows BalanceSheetOf(const std::vector<clientnet::_FINSHEETLINE>& lines) {
  return {ListOf(lines, kAssetRows, "资产合计："), ListOf(lines, kLiabilityRows, "负债合计："),
          ListOf(lines, kEquityRows, "所有者权益合计：")};
}

// Both column sets differ only in the first heading.
ReportColumns AssetColumns() { return {{"资产", kAlignLeft, 220}, {"金额", kAlignRight, 74}}; }
ReportColumns LiabilityColumns() { return {{"负债", kAlignLeft, 220}, {"金额", kAlignRight, 74}}; }

}  // namespace velk::finance
