// The answers users ask most often of a working year, pinned byte for byte on a year of 1,000
// and one of 100,000 vouchers with the same accounts (bench/bench_year_books.h): the balance
// sheet, the income statement and the sums over the running balances, the customer's detail
// book and a voucher read back. The statements behind them are rewritten when they cost more
// on a bigger year; what they answer may not change, on either year, nor after a restart on
// the data folder.
//
// The pinned answers live in year_books_answers.golden beside this file (golden_answers.h).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bench/bench_year_books.h"
#include "server/services/tests/golden_answers.h"
#include "server/testing/base_record_requests.h"
#include "wire/finsheet_records.h"
#include "wire/requests.h"
#include "wire/statement_records.h"
#include "wire/voucher_records.h"

namespace velk::testing {
namespace {

using namespace wire;
namespace yb = bench::year_books;

constexpr const char* kGoldenPath = VELK_SOURCE_DIR "/server/services/tests/year_books_answers.golden";

struct YearQuery {
  std::string what;
  int requestNo;
  std::vector<char> body;
};

std::vector<char> Period(std::size_t size, wire::FieldRef fromField, wire::FieldRef toField, const char* from,
                         const char* to) {
  return Body(size).Text({0, 5}, "CUR").Text(fromField, from).Text(toField, to).bytes();
}

std::vector<char> ProfitItems(const char* from, const char* to) {
  using B = _PROFIT_ITEMS_BODY;
  return Period(sizeof(B), VELK_FIELD(B, FromDate), VELK_FIELD(B, ToDate), from, to);
}

std::vector<char> IncomeStatement(int member, int style) {
  using B = _INCOME_STATEMENT_BODY;
  Body b(sizeof(B));
  b.Text(VELK_FIELD(B, Year), "CUR")
      .Text(VELK_FIELD(B, FromDate), "2024-04-01")
      .Text(VELK_FIELD(B, ToDate), "2024-06-30");
  return b.Int(VELK_FIELD(B, MemberId), member).Int(VELK_FIELD(B, Style), style).bytes();
}

// 50571 over the key parts given (0 = any).
std::vector<char> SheetSums(const char* from, const char* to, int ledger, int relation, int member) {
  using B = _FINSHEET_SUMS_BODY;
  Body b(sizeof(B));
  b.Text(VELK_FIELD(B, Year), "CUR").Text(VELK_FIELD(B, FromDate), from).Text(VELK_FIELD(B, ToDate), to);
  b.Int(VELK_FIELD(B, LedgerId), ledger).Int(VELK_FIELD(B, SubId), 0);
  return b.Int(VELK_FIELD(B, MemberId), member).Int(VELK_FIELD(B, BsRelationId), relation).bytes();
}

std::vector<char> ExpenseSubAccounts(int member) {
  using B = _EXPENSE_SUBACC_BODY;
  Body b(sizeof(B));
  b.Text(VELK_FIELD(B, Year), "CUR")
      .Text(VELK_FIELD(B, FromDate), "2024-01-01")
      .Text(VELK_FIELD(B, ToDate), "2024-12-31");
  return b.Int(VELK_FIELD(B, MemberId), member).bytes();
}

std::vector<char> Voucher(const char* id) {
  return Body(sizeof(_VOUCHER_QUERY_BODY)).Text(VELK_FIELD(_VOUCHER_QUERY_BODY, VoucherId), id).bytes();
}

std::vector<YearQuery> Queries() {
  return {
      {"balance sheet at mid-year", REQ_BALANCE_SHEET, bench::BalanceSheetBody("2024-06-30")},
      {"balance sheet on the opening day", REQ_BALANCE_SHEET, bench::BalanceSheetBody("2024-01-01")},
      {"balance sheet at the year's end", REQ_BALANCE_SHEET, bench::BalanceSheetBody("2024-12-31")},
      {"profit items of a quarter", REQ_PROFIT_ITEMS, ProfitItems("2024-04-01", "2024-06-30")},
      {"income statement of every member", REQ_INCOME_STATEMENT, IncomeStatement(0, 0)},
      {"income statement of the watched member", REQ_INCOME_STATEMENT, IncomeStatement(yb::kWatchedMember, 32)},
      {"sums of the receivables over the year", REQ_FINSHEET_SUMS,
       SheetSums("2024-01-01", "2024-12-31", LEDGER_RECEIVABLE, 0, 0)},
      {"sums of the watched customer's receivables", REQ_FINSHEET_SUMS,
       SheetSums("2024-03-01", "2024-09-30", LEDGER_RECEIVABLE, yb::kWatchedCustomer, 0)},
      {"sums of the receivables over a period given backwards", REQ_FINSHEET_SUMS,
       SheetSums("2024-09-30", "2024-03-31", LEDGER_RECEIVABLE, 0, 0)},
      {"sums of the watched member's expenses", REQ_FINSHEET_SUMS,
       SheetSums("2024-02-01", "2024-02-29", LEDGER_EXPENSE, 0, yb::kWatchedMember)},
      {"expense sub-accounts of the watched member", REQ_EXPENSE_SUBACC_SUMS, ExpenseSubAccounts(yb::kWatchedMember)},
      {"detail book of the watched customer", REQ_LEDGER_DETAIL_BOOK, bench::WatchedCustomerDetailBody()},
      {"detail book of the rare member key", REQ_LEDGER_DETAIL_BOOK, bench::RareMemberKeyDetailBody()},
      {"voucher read back", REQ_VOUCHER_QUERY, Voucher("202406000010")},
  };
}

std::string CaseName(const YearQuery& q, int vouchers) {
  return std::to_string(q.requestNo) + " " + q.what + " @" + std::to_string(vouchers);
}

std::string Answer(bench::YearBooks& books, const YearQuery& q) {
  const RawAnswer a = books.server.Request(q.requestNo, q.body);
  EXPECT_TRUE(a.ok) << q.what;
  return AnswerLine(a.status, a.body);
}

constexpr int kYears[] = {1000, 100000};

// A faster statement that answered other figures on a big year (a key's opening taken from
// the wrong row, a key of another member summed, a voucher's line lost) would show here as
// a changed byte; so would one that only the restarted server's indexes answered otherwise.
TEST(YearBooksAnswersTest, TheOftenAskedAnswersOfASmallAndABigYearKeepTheirPinnedBytesAcrossARestart) {
  const std::vector<YearQuery> queries = Queries();
  if (WritingGolden()) {
    std::ofstream out(kGoldenPath);
    for (int vouchers : kYears) {
      bench::YearBooks books(vouchers);
      for (const YearQuery& q : queries) out << CaseName(q, vouchers) << '\t' << Answer(books, q) << '\n';
    }
    GTEST_SKIP() << "wrote " << kGoldenPath;
  }
  const std::map<std::string, std::string> pinned = ReadGolden(kGoldenPath);
  ASSERT_EQ(pinned.size(), queries.size() * std::size(kYears)) << kGoldenPath;
  for (int vouchers : kYears) {
    bench::YearBooks books(vouchers);
    for (const char* when : {"", " after a restart"}) {
      if (*when) books.server.Restart();
      for (const YearQuery& q : queries) {
        const std::string name = CaseName(q, vouchers);
        const auto found = pinned.find(name);
        ASSERT_NE(found, pinned.end()) << name;
        EXPECT_EQ(Answer(books, q), found->second) << name << when;
      }
    }
  }
}

}  // namespace
}  // namespace velk::testing
