// Queries of a closed year after a real year-end, on the running server and on one
// restarted on its folder: the year may be named by the header's data-set selector, by the
// body's year, or by both; each way reads the archive at once, beside the writers, and the
// other clients are served meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "server/core/writing_requests.h"
#include "server/services/archive_prefix.h"
#include "server/services/query_periods.h"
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
constexpr int kPromptMs = 2000;

// A book of the year its body begins with, held in its handler once it has read the year, so
// that a test can look at what the others meet meanwhile.
constexpr int kHeldBook = 70031;

struct HeldBook {
  std::promise<void> inside, release;
  std::shared_future<void> released = release.get_future().share();
}* g_heldBook = nullptr;

// The year's vouchers not reversed, read as the books read a year (BodyYearPrefix), before
// the hold and again after it: what a book reads once others have worked meanwhile.
int CountUnreversedThenWait(server::RequestContext& ctx) {
  store::Statement s = ctx.db.Prepare("select count(distinct VoucherId) from " + server::BodyYearPrefix(ctx) +
                                      "Vouchers where IsReversed=0");
  const auto count = [&] {
    const long long vouchers = s.Step() ? s.Int(0) : -1;
    s.Reset();
    return vouchers;
  };
  long long vouchers = count();
  if (HeldBook* held = g_heldBook) {
    held->inside.set_value();
    held->released.wait();
    vouchers = count();
  }
  ctx.reply.AppendReplyField(12, std::to_string(vouchers));
  return 1;
}

void AddHeldBook(server::HandlerTable& t) { t.Add(kHeldBook, CountUnreversedThenWait, server::YearAtBodyStart); }

std::vector<char> YearBody(const std::string& year) {
  std::vector<char> body(server::kBodyYearWidth, '\0');
  std::copy(year.begin(), year.end(), body.begin());
  return body;
}

long long VouchersOf(const RawAnswer& a) {
  return a.ok && a.status == 1 ? std::stoll(text::FieldReader(a.body).Text(0, 12)) : -1;
}

// Lets a held book go however the test leaves.
struct Release {
  HeldBook& held;
  ~Release() {
    held.release.set_value();
    g_heldBook = nullptr;
  }
};

// The standard books, 500.00 of cash sales on December 30, carried through the year-end
// into 2025: 2024 is a closed year with its archive.
class ClosedYearQueryTest : public PeriodTest {
 protected:
  ClosedYearQueryTest() : PeriodTest(At(2024, 12, 30), AddHeldBook) {}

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

  // A cash sale of the current year, waited for at most `timeoutMs`.
  RawAnswer SaveASale(int timeoutMs) {
    const std::vector<char> body =
        MakeVoucherBody(Voucher({WireLine(ACTION_DEBIT, LEDGER_CASH, kCash, 100),
                                 WireLine(ACTION_CREDIT, LEDGER_REVENUE, SUBACC_OPERATING, 100)}))
            .value();
    RequestHeaderFields header = server().Header(REQ_VOUCHER_SAVE);
    header.bodyLength = static_cast<long long>(body.size());
    return RawRequest(server().requestPort(), header, body, timeoutMs);
  }

  long long ArchiveVouchers(const std::string& year) {
    long long vouchers = -1;
    OnArchive(year, [&](store::Database& db) {
      store::Statement s = db.Prepare("select count(distinct VoucherId) from Vouchers where IsReversed=0");
      if (s.Step()) vouchers = s.Int(0);
    });
    return vouchers;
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

// A book of the closed year was built under the writers' lock: one address asking the 2024
// cash book 150 times at once held every other address's saves for up to 13 s. Held in its
// handler, however its year is named and on a restarted server too, it holds no writer: a
// save and the year list are answered meanwhile, and the book reads the archive.
TEST_F(ClosedYearQueryTest, ABookOfTheClosedYearHeldInItsHandlerHoldsNoWriter) {
  const long long vouchers = ArchiveVouchers("2024");
  ASSERT_GT(vouchers, 0);
  const std::pair<const char*, const char*> namings[] = {{"2024", "2024"}, {"CUR", "2024"}, {"2024", "CUR"}};
  for (const bool restarted : {false, true}) {
    SCOPED_TRACE(restarted ? "restarted" : "running since the year-end");
    if (restarted) server().Restart();
    for (const auto& [selector, bodyYear] : namings) {
      SCOPED_TRACE(std::string("selector ") + selector + ", body " + bodyYear);
      HeldBook held;
      g_heldBook = &held;
      std::future<RawAnswer> book;
      {
        const Release release{held};
        book = std::async(std::launch::async,
                          [&, sel = selector, year = bodyYear] { return RequestIn(sel, kHeldBook, YearBody(year)); });
        ASSERT_EQ(held.inside.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
        const RawAnswer saved = SaveASale(kPromptMs);
        EXPECT_TRUE(saved.ok) << "a save waited for the closed year's book";
        EXPECT_EQ(saved.status, 0) << saved.Message();
        EXPECT_LT(TimeOtherClientsRequest(), kPrompt);
      }
      EXPECT_EQ(VouchersOf(book.get()), vouchers);
    }
  }
}

// An archive changes only by a closed year's reversal, which marks the reversed voucher in
// it (with every reader shut, Current.db off the log for a commit over both files). A book
// of that year read beside the writers reads the archive as it stood: the reversal waits
// for the book held in its handler, the book counts the voucher unreversed, and the next
// book counts the mark.
TEST_F(ClosedYearQueryTest, AReversalOfTheClosedYearWaitsForItsBookWhichReadsTheArchiveAsItStood) {
  const long long vouchers = ArchiveVouchers("2024");
  std::string sale;
  OnArchive("2024", [&](store::Database& db) {
    store::Statement s = db.Prepare("select max(VoucherId) from Vouchers");
    if (s.Step()) sale = s.Text(0);
  });
  ASSERT_FALSE(sale.empty());
  HeldBook held;
  g_heldBook = &held;
  std::future<RawAnswer> book, reversal;
  {
    const Release release{held};
    book = std::async(std::launch::async, [&] { return RequestIn("CUR", kHeldBook, YearBody("2024")); });
    ASSERT_EQ(held.inside.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    reversal = std::async(std::launch::async, [&] {
      return server().Request(REQ_VOUCHER_SAVE,
                              MakeVoucherBody(Voucher({WireLine(ACTION_CREDIT, LEDGER_CASH, kCash, 500),
                                                       WireLine(ACTION_DEBIT, LEDGER_REVENUE, SUBACC_OPERATING, 500)},
                                                      sale))
                                  .value());
    });
    EXPECT_EQ(reversal.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout)
        << "the reversal marked the archive under a book reading it";
  }
  EXPECT_EQ(VouchersOf(book.get()), vouchers);
  const RawAnswer reversed = reversal.get();
  EXPECT_EQ(reversed.status, 0) << reversed.Message();
  EXPECT_EQ(VouchersOf(RequestIn("CUR", kHeldBook, YearBody("2024"))), vouchers - 1);
  EXPECT_EQ(VouchersOf(RequestIn("2024", kHeldBook, YearBody("2024"))), vouchers - 1);
}

}  // namespace
}  // namespace velk::testing
