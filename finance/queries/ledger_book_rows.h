// The ledger books as the lists show them: the summary book (one row per count date) and the
// detail book (one row per voucher line), each with the running balance. One routine serves
// every list that shows a book: the account-book query's right-hand list, the account detail
// browser and the receivable sheet's detail page.
//
// Running balance: the opening as the books store it (debit positive), its sign turned for a
// credit-side book so that the balance shows positive on the book's own side; a movement on
// the book's side adds, one on the other side subtracts; quantities alike. Summed in cents.
//
// Summary book columns: "汇总日期" 70 L, "摘要" 292 L, "借方金额" 100 R, "贷方金额" 100 R, the
// balance 100 R. Rows: "上期结转" with the opening when it is not 0, then each date with a
// debit or credit sum: the date, "YYYY年MM月DD日汇总", both sums, the balance.
//
// Detail book, money layout: "记帐日期" 70 L, "凭证号" 48 C, "摘要" 244 L, "借方金额" 100 R,
// "贷方金额" 100 R, the balance 100 R. Quantity layout: "记帐日期" 70 L, "凭证号" 48 C, "摘要"
// 154 L, "借数量" 50 R, "借方金额" 80 R, "贷数量" 50 R, "贷方金额" 80 R, "余数量" 50 R, the
// balance 80 R. Rows: "上期结转" (empty date) when the opening money (quantity layout: or the
// opening quantity) is not 0; then each line with a quantity or money: date, the voucher's
// serial (the last 6 characters of its number), summary, quantity and money under its side,
// the balances.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "clientnet/ledger_book_requests.h"
#include "finance/queries/cent_sum.h"
#include "finance/queries/report_table.h"

namespace velk::finance {

enum class BookLayout : std::uint8_t { kQuantity = 1, kMoney = 2 };

inline constexpr const char* kCarriedForwardText = "上期结转";

class RunningBalance {
 public:
  RunningBalance(int side, double openSum, std::int64_t openAmount = 0);

  // One movement: action 1 debit, 2 credit.
  void Post(int action, double money, std::int64_t amount = 0);

  const CentSum& money() const { return m_money; }
  std::int64_t amount() const { return m_amount; }

 private:
  int m_side;
  CentSum m_money;
  std::int64_t m_amount;
};

ReportColumns SummaryBookColumns(int side);
// The rows of a summary book whose request answered (status above 0).
std::vector<ReportRow> SummaryBookRows(int side, double openSum, const std::vector<clientnet::_LEDGERSUM_ITEM>& days);

ReportColumns DetailBookColumns(int side, BookLayout layout);
std::vector<ReportRow> DetailBookRows(int side, BookLayout layout, int openAmount, double openSum,
                                      const std::vector<clientnet::_LEDGERDETAIL_ITEM>& lines);

// The column that holds a detail row's voucher serial.
inline constexpr int kDetailSerialColumn = 1;
// "YYYYMMnnnnnn" from a detail row's date "YYYY-MM-DD" and its six-digit serial; empty when
// the serial reads as 0 (the "上期结转" row) or the date is too short.
std::string VoucherIdOfDetailRow(const std::string& date, const std::string& serial);

}  // namespace velk::finance
