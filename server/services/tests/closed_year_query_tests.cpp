// Queries of a closed year after a real year-end, on the running server and on one
// restarted on its folder: the year may be named by the header's data-set selector, by the
// body's year, or by both; each way reads the archive at once, and the other clients are
// served meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "server/core/writing_requests.h"
#include "server/services/tests/period_fixture.h"
#include "server/testing/query_books.h"
#include "wire/account_records.h"
#include "wire/finsheet_records.h"
#include "wire/statement_records.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

using namespace wire;

// A query the finance client sends with a year at the start of its body.
struct YearQuery {
  const char* what;
  int requestNo;
  std::vector<char> (*body)(const std::string& year);
};

std::vector<char> CashSubAccounts(const std::string& year) {
  using B = _SUBACC_LIST_BODY;
  return Body(sizeof(B)).Text(VELK_FIELD(B, Year), year).Int(VELK_FIELD(B, LedgerId), LEDGER_CASH);
}

std::vector<char> YearEndBalanceSheet(const std::string& year) {
  using B = _BALANCE_SHEET_BODY;
  return Body(sizeof(B)).Text(VELK_FIELD(B, Year), year).Text(VELK_FIELD(B, Date), "2024-12-31");
}

std::vector<char> DecemberIncomeStatement(const std::string& year) {
  using B = _INCOME_STATEMENT_BODY;
  return Body(sizeof(B))
      .Text(VELK_FIELD(B, Year), year)
      .Text(VELK_FIELD(B, FromDate), "2024-12-01")
      .Text(VELK_FIELD(B, ToDate), "2024-12-31");
}

const YearQuery kQueries[] = {
    {"sub-accounts", REQ_SUBACC_LIST, CashSubAccounts},
    {"balance sheet", REQ_BALANCE_SHEET, YearEndBalanceSheet},
    {"income statement", REQ_INCOME_STATEMENT, DecemberIncomeStatement},
};

// Far below the 5 s an SQLite busy wait takes: a request that waits behind one never makes it.
constexpr auto kPrompt = std::chrono::seconds(2);

// The standard books, 500.00 of cash sales on December 30, carried through the year-end
// into 2025: 2024 is a closed year with its archive.
class ClosedYearQueryTest : public PeriodTest {
 protected:
  ClosedYearQueryTest() : PeriodTest(At(2024, 12, 30)) {}

  void SetUp() override {
    EstablishStandardBooks("2024-12-30");
    ASSERT_EQ(SaveVoucher({WireLine(ACTION_DEBIT, LEDGER_CASH, kCash, 500),
                           WireLine(ACTION_CREDIT, LEDGER_REVENUE, SUBACC_OPERATING, 500)})
                  .status,
              0);
    AdvanceDay();
    AdvanceDay();
    ASSERT_EQ(AccDate(), "2025-01-01");
    ASSERT_TRUE(ArchiveExists("2024"));
  }

  RawAnswer Ask(const YearQuery& q, const std::string& selector, const std::string& bodyYear) {
    return RequestIn(selector, q.requestNo, q.body(bodyYear));
  }

  // Another client's request, with how long it took to be answered.
  std::chrono::steady_clock::duration TimeOtherClientsRequest() {
    const auto start = std::chrono::steady_clock::now();
    const RawAnswer a = RequestIn("CUR", REQ_YEAR_LIST, {});
    EXPECT_GT(a.status, 0) << a.Message();
    return std::chrono::steady_clock::now() - start;
  }
};

// The cash a balance sheet answer shows at its date, in cents; -1 when it shows none.
std::int64_t CashOfBalanceSheet(const RawAnswer& a) {
  std::int64_t cash = -1;
  for (const auto& r : RecordsOf(a, 0, sizeof(_LEDGER_FIGURES_ROW), a.status))
    if (IntAt(r, VELK_FIELD(_LEDGER_FIGURES_ROW, LedgerId)) == LEDGER_CASH)
      cash = CentsAt(r, {offsetof(_LEDGER_FIGURES_ROW, Figures) + offsetof(_SHEET_FIGURES, CloseSum),
                         sizeof(_SHEET_FIGURES::CloseSum)});
  return cash;
}

// The figures each query must find in the archive.
void ExpectTheClosedYearsData(const YearQuery& q, const RawAnswer& a) {
  ASSERT_GT(a.status, 0) << a.Message();
  if (q.requestNo == REQ_SUBACC_LIST) {
    std::vector<std::string> names;
    for (const auto& row : Rows(a, sizeof(_SUBACCOUNT_ROW)))
      names.push_back(Field(row, VELK_FIELD(_SUBACCOUNT_ROW, AccountName)));
    EXPECT_EQ(names, std::vector<std::string>{"现金柜"});
  } else if (q.requestNo == REQ_BALANCE_SHEET) {
    EXPECT_EQ(CashOfBalanceSheet(a), 1050000);
  } else {
    std::int64_t sales = -1;
    for (const auto& r : RecordsOf(a, 0, sizeof(_INCOME_STATEMENT_ROW), a.status))
      if (IntAt(r, VELK_FIELD(_INCOME_STATEMENT_ROW, LedgerId)) == LEDGER_REVENUE &&
          IntAt(r, VELK_FIELD(_INCOME_STATEMENT_ROW, SubId)) == SUBACC_OPERATING)
        sales = CentsAt(r, VELK_FIELD(_INCOME_STATEMENT_ROW, CSum));
    EXPECT_EQ(sales, 50000);
  }
}

// A query naming the closed year both in its selector and in its body opened the archive on
// the request's connection and attached the same file to it again: the transaction's lock
// on the second copy waited on the first for the whole busy time-out and answered -2
// "database is locked" after 5 s, holding every other client's request behind it. Each
// way of naming the year must read the archive's figures, with the others served meanwhile.
TEST_F(ClosedYearQueryTest, AClosedYearNamedInTheSelectorTheBodyOrBothIsReadAtOnce) {
  const std::pair<const char*, const char*> namings[] = {{"2024", "2024"}, {"CUR", "2024"}, {"2024", "CUR"}};
  for (const bool restarted : {false, true}) {
    SCOPED_TRACE(restarted ? "restarted" : "running since the year-end");
    if (restarted) server().Restart();
    for (const auto& [selector, bodyYear] : namings) {
      for (const YearQuery& q : kQueries) {
        SCOPED_TRACE(std::string(q.what) + ", selector " + selector + ", body " + bodyYear);
        std::atomic<bool> done{false};
        auto answer = std::async(std::launch::async, [&, sel = selector, year = bodyYear] {
          RawAnswer a = Ask(q, sel, year);
          done = true;
          return a;
        });
        do {
          EXPECT_LT(TimeOtherClientsRequest(), kPrompt);
        } while (!done);
        ExpectTheClosedYearsData(q, answer.get());
      }
    }
  }
}

// Every query that attaches a closed year (not only the three above) answers on the closed
// year named in its selector too, instead of failing on a second copy of its archive: those
// with the year at the start of the body, and the expense detail, whose period names it.
TEST_F(ClosedYearQueryTest, EveryQueryThatAttachesAYearAnswersOnThatYearsOwnConnection) {
  std::vector<std::pair<int, std::vector<char>>> queries;
  const server::HandlerTable& handlers = server().dba().handlers();
  for (const int requestNo : handlers.RequestNumbers()) {
    if (!handlers.Find(requestNo)->archives || server::ChangesData(requestNo)) continue;
    std::vector<char> body(200, '\0');
    std::copy_n("2024", 4, body.begin());
    queries.emplace_back(requestNo, std::move(body));
  }
  using E = _EXPENSE_DETAIL_BODY;
  queries.emplace_back(
      REQ_EXPENSE_DETAIL,
      Body(sizeof(E)).Text(VELK_FIELD(E, FromDate), "2024-12-01").Text(VELK_FIELD(E, ToDate), "2024-12-31"));
  for (const auto& [requestNo, body] : queries) {
    SCOPED_TRACE(requestNo);
    const RawAnswer a = RequestIn("2024", requestNo, body);
    ASSERT_TRUE(a.ok);
    EXPECT_NE(a.status, RESULT_DATA_ACCESS_ERROR) << a.Message();
  }
}

// The books and sheets carry their year in the body, and every one of them waited for the
// database lock whatever year it named. After a real year-end, running on and restarted: the
// current year's balance sheet, its year named by digits or as "CUR", is answered while a
// write holds the lock and shows a voucher once its save is acknowledged; the closed year
// named in the body is still read from its archive.
TEST_F(ClosedYearQueryTest, TheCurrentYearsSheetIsAnsweredBesideAWriteAndTheClosedYearsFromItsArchive) {
  auto sheet = [&](const std::string& year, int timeoutMs) {
    const std::vector<char> body = Body(sizeof(_BALANCE_SHEET_BODY))
                                       .Text(VELK_FIELD(_BALANCE_SHEET_BODY, Year), year)
                                       .Text(VELK_FIELD(_BALANCE_SHEET_BODY, Date), "2025-01-01");
    RequestHeaderFields header = server().Header(REQ_BALANCE_SHEET);
    header.dataSet = "CUR";
    header.bodyLength = static_cast<long long>(body.size());
    return RawRequest(server().requestPort(), header, body, timeoutMs);
  };
  std::int64_t cash = 1050000;  // carried over from 2024
  for (const bool restarted : {false, true}) {
    SCOPED_TRACE(restarted ? "restarted" : "running since the year-end");
    if (restarted) server().Restart();
    for (const char* year : {"2025", "CUR"}) {
      SCOPED_TRACE(year);
      ASSERT_EQ(CashOfBalanceSheet(sheet(year, 10000)), cash);
      {
        const auto held = server().dba().LockDatabase();
        const RawAnswer a = sheet(year, static_cast<int>(std::chrono::milliseconds(kPrompt).count()));
        ASSERT_TRUE(a.ok) << "the current year's sheet waited for the write";
        EXPECT_EQ(CashOfBalanceSheet(a), cash);
      }
      ASSERT_EQ(SaveVoucher({WireLine(ACTION_DEBIT, LEDGER_CASH, kCash, 300),
                             WireLine(ACTION_CREDIT, LEDGER_REVENUE, SUBACC_OPERATING, 300)})
                    .status,
                0);
      cash += 30000;
      EXPECT_EQ(CashOfBalanceSheet(sheet(year, 10000)), cash);
    }
    const YearQuery& closedSheet = kQueries[1];
    ExpectTheClosedYearsData(closedSheet, Ask(closedSheet, "CUR", "2024"));
  }
}

}  // namespace
}  // namespace velk::testing
