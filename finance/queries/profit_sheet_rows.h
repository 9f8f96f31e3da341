// The income statement: eleven fixed line items, each worked out from the debit and credit
// sums of the income and expense ledgers in the lines of request 50593 for one period.
//
//   0 一、主营业务收入           credit of revenue 6001, goods-sales + operating sub-accounts
//   1     其中：商品销售收入     credit of 6001 goods sales
//   2     其中：营业收入（...）  credit of 6001 operating
//   3     减：主营业务成本       debit of cost 6401, goods sales + operating
//   4     减：税金及附加         debit of 6403
//   5 二、主营业务利润           0 - 3 - 4
//   6     加：营业外收入         credit of 6301
//   7     减：营业外支出         debit of 6711
//   8     减：经营和管理费用     debit of 6601
//   9     减：财务费用           debit of 6603
//  10 三、净利润                 5 + 6 - 7 - 8 - 9
//
// The in-transit sub-accounts of revenue and cost do not enter. A ledger is looked up as the
// first line with its ledger and sub-account; none counts as zero. Figures in whole cents,
// written "%-.2f" (a loss negative, never "-0.00"; "######" where an amount could not be
// read, and in every profit it enters).
#pragma once

#include <string>
#include <vector>

#include "clientnet/finsheet_requests.h"
#include "finance/queries/report_table.h"

namespace velk::finance {

inline constexpr int kProfitSheetRows = 11;

// The debit (side 1) or credit (side 2) sum of the first line with that ledger and
// sub-account; 0 when there is none, or for another side.
double GetSheetLineSum(int ledgerId, int subId, int side, const std::vector<clientnet::_FINSHEETLINE>& lines);

// The eleven captions, with their leading blanks.
std::vector<std::string> ProfitSheetCaptions();
// The eleven amounts of one column.
std::vector<std::string> ProfitSheetColumn(const std::vector<clientnet::_FINSHEETLINE>& lines);

// "项目名称" 390 left, "区间发生金额" 100 right, "年度金额" 100 right.
ReportColumns ProfitSheetColumns();

}  // namespace velk::finance
