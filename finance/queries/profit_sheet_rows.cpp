// See profit_sheet_rows.h.
#include "finance/queries/profit_sheet_rows.h"

#include "finance/queries/balance_sheet_rows.h"
#include "finance/queries/cent_sum.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using namespace wire;

// Local debit and credit codes, matching what GetSheetLineSum compares a term's side against.
constexpr int kDebitSide = 1;
constexpr int kCreditSide = 2;

// One source of an item's amount: the debit or credit sum of a ledger and sub-account pair.
struct SideTerm {
  int ledger;
  int sub;
  int side;
};

// What a line item does to the running profit besides showing its own amount.
enum class Profit { Untouched, Adds, Subtracts, Shown };

// Untouched items only show their own amount, as the two revenue breakdowns do, so revenue is not
// counted twice. Shown items have no terms and show the profit accumulated so far.
struct ProfitItem {
  const char* caption;
  std::vector<SideTerm> terms;  // summed into the item's amount
  Profit profit;
};

// Order matters: each Shown item reports the profit built by the items above it. Revenue 1000,
// cost 600 and taxes 50 give 350 on line two. Then +20 non-operating income, -10 non-operating
// expense, -100 expenses and -5 finance cost give a net profit of 255.
const std::vector<ProfitItem>& ProfitItems() {
  static const std::vector<ProfitItem> items = {
      {"一、主营业务收入",
       {{LEDGER_REVENUE, SUBACC_GOODS_SALES, kCreditSide}, {LEDGER_REVENUE, SUBACC_OPERATING, kCreditSide}},
       Profit::Adds},
      {"    其中：商品销售收入", {{LEDGER_REVENUE, SUBACC_GOODS_SALES, kCreditSide}}, Profit::Untouched},
      {"    其中：营业收入（服务与劳务收入）", {{LEDGER_REVENUE, SUBACC_OPERATING, kCreditSide}}, Profit::Untouched},
      {"    减：主营业务成本",
       {{LEDGER_COST, SUBACC_GOODS_SALES, kDebitSide}, {LEDGER_COST, SUBACC_OPERATING, kDebitSide}},
       Profit::Subtracts},
      {"    减：税金及附加", {{LEDGER_TAXES, 0, kDebitSide}}, Profit::Subtracts},
      {"二、主营业务利润（亏损为负）", {}, Profit::Shown},
      {"    加：营业外收入", {{LEDGER_NONOP_INCOME, 0, kCreditSide}}, Profit::Adds},
      {"    减：营业外支出", {{LEDGER_NONOP_EXPENSE, 0, kDebitSide}}, Profit::Subtracts},
      {"    减：经营和管理费用", {{LEDGER_EXPENSE, 0, kDebitSide}}, Profit::Subtracts},
      {"    减：财务费用（收入为负）", {{LEDGER_FINANCE_COST, 0, kDebitSide}}, Profit::Subtracts},
      {"三、净利润（亏损为负）", {}, Profit::Shown},
  };
  return items;
}

}  // namespace

// Any side other than debit or credit contributes 0.
double GetSheetLineSum(int ledgerId, int subId, int side, const std::vector<clientnet::_FINSHEETLINE>& lines) {
  const clientnet::_FINSHEETLINE line = FindSheetLine(lines, ledgerId, subId);
  if (side == kDebitSide) return line.DebitSum;
  if (side == kCreditSide) return line.CreditSum;
  return 0;
}

std::vector<std::string> ProfitSheetCaptions() {
  std::vector<std::string> captions;
  for (const ProfitItem& item : ProfitItems()) captions.push_back(item.caption);
  return captions;
}

// Each item's amount is summed in cents from its terms and then applied to the running profit by
// its rule. The column holds one text per item, in table order.
std::vector<std::string> ProfitSheetColumn(const std::vector<clientnet::_FINSHEETLINE>& lines) {
  std::vector<std::string> column;
  CentSum profit;
  for (const ProfitItem& item : ProfitItems()) {
    CentSum amount;
    for (const SideTerm& t : item.terms) amount.Add(GetSheetLineSum(t.ledger, t.sub, t.side, lines));
    switch (item.profit) {
      case Profit::Adds: profit.Add(amount); break;
      case Profit::Subtracts: profit.Add(amount.Negated()); break;
      case Profit::Shown: amount = profit; break;
      case Profit::Untouched: break;
    }
    column.push_back(amount.Text());
  }
  return column;
}

ReportColumns ProfitSheetColumns() {
  return {{"项目名称", kAlignLeft, 390}, {"区间发生金额", kAlignRight, 100}, {"年度金额", kAlignRight, 100}};
}

}  // namespace velk::finance
