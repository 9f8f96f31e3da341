// Statement figures over the request protocol (50591, 50592, 50593), tied to the posting
// invariants: the balance sheet sums to zero at every date, the income statement's figures
// are the period movements of the income and expense ledgers, and a closed year answers
// through the selector as through the body's year.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "platform/clock/clock.h"
#include "server/testing/query_books.h"
#include "wire/requests.h"
#include "wire/statement_records.h"

namespace velk::testing {
namespace {

using wire::_INCOME_STATEMENT_ROW;
using wire::_LEDGER_FIGURES_ROW;
using wire::_SHEET_FIGURES;

using Part = std::pair<int, int>;  // ledger, sub-account

struct IncomeFigures {
  std::int64_t open = 0, debit = 0, credit = 0, close = 0;
  bool operator==(const IncomeFigures&) const = default;
};

wire::FieldRef Figure(wire::FieldRef inFigures) {
  return {offsetof(_LEDGER_FIGURES_ROW, Figures) + inFigures.offset, inFigures.width};
}

class StatementFiguresTest : public QueryBooksTest {
 protected:
  void SetUp() override {
    QueryBooksTest::SetUp();
    PostQuarter();
  }

  RawAnswer BalanceSheet(const std::string& date, const std::string& year = "CUR", const std::string& dataSet = "") {
    using B = wire::_BALANCE_SHEET_BODY;
    Body b(sizeof(B));
    b.Text(VELK_FIELD(B, Year), year).Text(VELK_FIELD(B, Date), date);
    return Ask(wire::REQ_BALANCE_SHEET, b, dataSet);
  }

  RawAnswer IncomeStatement(const std::string& from, const std::string& to, int member = 0, int style = 0,
                            const std::string& year = "CUR", const std::string& dataSet = "") {
    using B = wire::_INCOME_STATEMENT_BODY;
    Body b(sizeof(B));
    b.Text(VELK_FIELD(B, Year), year)
        .Text(VELK_FIELD(B, FromDate), from)
        .Text(VELK_FIELD(B, ToDate), to)
        .Int(VELK_FIELD(B, MemberId), member)
        .Int(VELK_FIELD(B, Style), style);
    return Ask(wire::REQ_INCOME_STATEMENT, b, dataSet);
  }

  static std::map<Part, IncomeFigures> IncomeRows(const RawAnswer& a) {
    using R = _INCOME_STATEMENT_ROW;
    std::map<Part, IncomeFigures> rows;
    for (const text::FieldReader& r : RecordsOf(a, 0, sizeof(R), a.status)) {
      const Part part{static_cast<int>(IntAt(r, VELK_FIELD(R, LedgerId))),
                      static_cast<int>(IntAt(r, VELK_FIELD(R, SubId)))};
      EXPECT_FALSE(rows.count(part)) << part.first << "/" << part.second;
      rows[part] = {CentsAt(r, VELK_FIELD(R, OpenSum)), CentsAt(r, VELK_FIELD(R, DSum)),
                    CentsAt(r, VELK_FIELD(R, CSum)), CentsAt(r, VELK_FIELD(R, CloseSum))};
    }
    return rows;
  }

  // The movements of the ledgers 6xxx in the journal, 6001 and 6401 per sub-account.
  std::map<Part, std::pair<std::int64_t, std::int64_t>> JournalMovements(const std::string& from,
                                                                         const std::string& to) {
    std::map<Part, std::pair<std::int64_t, std::int64_t>> moves;
    WithDb([&](store::Database& db) {
      store::Statement s = db.Prepare(
          "select LedgerId,SubId,ActionType,SumofMoney from Vouchers "
          "where LedgerId between 6000 and 6999 and AccDate between ? and ?");
      s.BindAll(from, to);
      while (s.Step()) {
        const int ledger = static_cast<int>(s.Int(0));
        const bool perSub = ledger == 6001 || ledger == 6401;
        auto& m = moves[{ledger, perSub ? static_cast<int>(s.Int(1)) : 0}];
        (s.Int(2) == kDebit ? m.first : m.second) += text::ToCents(s.Double(3));
      }
    });
    return moves;
  }
};

// The closings of every ledger at a date (with 6001 and 6401 through their four fixed
// sub-accounts) are the balances of every key: debit-positive, they sum to zero on every
// day, before the books began, on their first day, on posting days and between them. A
// record that missed a key, or a key that carried a stale opening, would leave a remainder.
TEST_F(StatementFiguresTest, TheBalanceSheetSumsToZeroAtEveryDate) {
  const long long ledgers = IntOf("select count(*) from LedgerAccounts where LedgerId not in (6001,6401)");
  std::vector<std::string> dates = {"2023-12-31", "2024-01-01", "2024-02-29"};
  clock::DateTime day{2024, 3, 1};
  for (int i = 0; i < 20; ++i, day = clock::AddDays(day, 1)) dates.push_back(clock::FormatDate(day));
  for (const std::string& date : dates) {
    SCOPED_TRACE(date);
    const RawAnswer a = BalanceSheet(date);
    ASSERT_EQ(a.status, ledgers + 8);
    std::int64_t closings = 0, openings = 0;
    for (const text::FieldReader& r : RecordsOf(a, 0, sizeof(_LEDGER_FIGURES_ROW), a.status)) {
      const std::int64_t open = CentsAt(r, Figure(VELK_FIELD(_SHEET_FIGURES, OpenSum)));
      const std::int64_t close = CentsAt(r, Figure(VELK_FIELD(_SHEET_FIGURES, CloseSum)));
      EXPECT_EQ(open + CentsAt(r, Figure(VELK_FIELD(_SHEET_FIGURES, DebitSum))) -
                    CentsAt(r, Figure(VELK_FIELD(_SHEET_FIGURES, CreditSum))),
                close);
      openings += open;
      closings += close;
    }
    EXPECT_EQ(closings, 0);
    EXPECT_EQ(openings, 0);
  }
}

// The records come in the chart's order, then the eight fixed sales parts; a ledger carries
// SubId 0. On 2024-03-10 cash closes at 9800.00 after the day's 200.00 of expenses.
TEST_F(StatementFiguresTest, TheBalanceSheetListsTheLedgersThenTheEightSalesParts) {
  const RawAnswer a = BalanceSheet("2024-03-10");
  const auto rows = RecordsOf(a, 0, sizeof(_LEDGER_FIGURES_ROW), a.status);
  ASSERT_GE(rows.size(), 9u);
  std::vector<Part> parts;
  for (const text::FieldReader& r : rows)
    parts.push_back({static_cast<int>(IntAt(r, VELK_FIELD(_LEDGER_FIGURES_ROW, LedgerId))),
                     static_cast<int>(IntAt(r, VELK_FIELD(_LEDGER_FIGURES_ROW, SubId)))});
  EXPECT_EQ(parts.front(), (Part{1001, 0}));
  EXPECT_TRUE(std::is_sorted(parts.begin(), parts.end() - 8));
  const std::vector<Part> fixed(parts.end() - 8, parts.end());
  EXPECT_EQ(fixed, (std::vector<Part>{{6001, 10000001},
                                      {6001, 10000002},
                                      {6001, 10000003},
                                      {6001, 10000004},
                                      {6401, 10000001},
                                      {6401, 10000002},
                                      {6401, 10000003},
                                      {6401, 10000004}}));
  const text::FieldReader& cash = rows.front();
  EXPECT_EQ(cash.Raw(offsetof(_LEDGER_FIGURES_ROW, Figures) + offsetof(_SHEET_FIGURES, CreditSum), 14), "200.00");
  EXPECT_EQ(cash.Raw(offsetof(_LEDGER_FIGURES_ROW, Figures) + offsetof(_SHEET_FIGURES, CloseSum), 14), "9800.00");
}

// Every row's debit and credit are the journal's movements of its ledger (or sales
// sub-account) in the period, and its opening and closing agree with them; a ledger without
// lines in the period has no row.
TEST_F(StatementFiguresTest, TheIncomeStatementShowsThePeriodMovementsOfTheIncomeAndExpenseLedgers) {
  for (auto [from, to] : {std::pair{"2024-01-01", "2024-03-31"}, std::pair{"2024-03-03", "2024-03-31"},
                          std::pair{"2024-03-11", "2024-03-20"}}) {
    SCOPED_TRACE(std::string(from) + ".." + to);
    const std::map<Part, IncomeFigures> rows = IncomeRows(IncomeStatement(from, to));
    const auto moves = JournalMovements(from, to);
    EXPECT_EQ(rows.size(), moves.size());
    for (const auto& [part, m] : moves) {
      const auto found = rows.find(part);
      ASSERT_NE(found, rows.end()) << part.first << "/" << part.second;
      EXPECT_EQ(found->second.debit, m.first);
      EXPECT_EQ(found->second.credit, m.second);
      EXPECT_EQ(found->second.open + m.first - m.second, found->second.close);
    }
  }
  // The sales income of the second half of March opens with the first sale's 500.00.
  const auto late = IncomeRows(IncomeStatement("2024-03-11", "2024-03-31"));
  EXPECT_EQ(late.at({6001, kGoodsSales}), (IncomeFigures{-50000, 0, 16000, -66000}));
}

// One member, a member directory (chosen without writing to the tree: a mark left on a
// member outside it by an older version widens nothing) and a member without lines.
TEST_F(StatementFiguresTest, TheIncomeStatementNarrowsToAMemberOrAMemberDirectory) {
  const auto b = IncomeRows(IncomeStatement("2024-03-01", "2024-03-31", kClerkB, 32));
  EXPECT_EQ(b.size(), 3u);
  EXPECT_EQ(b.at({6601, 0}), (IncomeFigures{0, 8000, 0, 8000}));
  EXPECT_EQ(b.at({6001, kGoodsSales}), (IncomeFigures{0, 0, 16000, -16000}));

  Sql("update Members set Flag=1 where MemberId=?", kClerkC);
  const auto dept = IncomeRows(IncomeStatement("2024-03-01", "2024-03-31", kSalesDept, 1));
  EXPECT_EQ(dept.at({6601, 0}), (IncomeFigures{0, 20000, 0, 20000}));
  EXPECT_EQ(dept.at({6001, kGoodsSales}), (IncomeFigures{0, 0, 66000, -66000}));
  EXPECT_EQ(IntOf("select count(*) from Members where Flag=1"), 1);
  EXPECT_EQ(IntOf("select Flag from Members where MemberId=10000007"), 1);

  const RawAnswer none = IncomeStatement("2024-03-01", "2024-03-31", kClerkC, 33);
  EXPECT_EQ(none.status, 0);
  EXPECT_TRUE(none.body.empty());
}

// Every sub-account of the 66 ledgers has a record, those without lines with zero figures.
TEST_F(StatementFiguresTest, TheProfitItemsListEverySubAccountOfTheExpenseLedgers) {
  using B = wire::_PROFIT_ITEMS_BODY;
  Body b(sizeof(B));
  b.Text(VELK_FIELD(B, Year), "CUR")
      .Text(VELK_FIELD(B, FromDate), "2024-03-01")
      .Text(VELK_FIELD(B, ToDate), "2024-03-31");
  const RawAnswer a = Ask(wire::REQ_PROFIT_ITEMS, b);
  EXPECT_EQ(a.status, IntOf("select count(*) from SubAccounts where LedgerId between 6600 and 6699"));
  std::map<Part, std::int64_t> debits;
  for (const text::FieldReader& r : RecordsOf(a, 0, sizeof(_LEDGER_FIGURES_ROW), a.status))
    debits[{static_cast<int>(IntAt(r, VELK_FIELD(_LEDGER_FIGURES_ROW, LedgerId))),
            static_cast<int>(IntAt(r, VELK_FIELD(_LEDGER_FIGURES_ROW, SubId)))}] =
        CentsAt(r, Figure(VELK_FIELD(_SHEET_FIGURES, DebitSum)));
  EXPECT_EQ(debits.at({6601, kTravel}), 12000);
  EXPECT_EQ(debits.at({6601, kHosting}), 8000);
  EXPECT_EQ(debits.at({6601, wire::SUBACC_DEPRECIATION}), 0);
  EXPECT_EQ(debits.at({6603, wire::SUBACC_OPERATING}), 0);
}

// A closed year's statements come from its archive, through the data-set selector as
// through the body's year; its balance sheet balances too.
TEST_F(StatementFiguresTest, AClosedYearsStatementsComeFromItsArchive) {
  CloseYear2023(
      {{"2023-05-06", {Line(kDebit, 6601, kTravel, 70.00, {.member = kClerkA}), Line(kCredit, 1001, 1, 70.00)}}});
  const RawAnswer byBody = IncomeStatement("2023-01-01", "2023-12-31", 0, 0, "2023");
  const RawAnswer bySelector = IncomeStatement("2023-01-01", "2023-12-31", 0, 0, "CUR", "2023");
  EXPECT_EQ(bySelector.body, byBody.body);
  const auto rows = IncomeRows(byBody);
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.at({6601, 0}), (IncomeFigures{0, 7000, 0, 7000}));

  for (const RawAnswer& a : {BalanceSheet("2023-12-31", "2023"), BalanceSheet("2023-12-31", "CUR", "2023")}) {
    std::int64_t closings = 0, cash = 0;
    for (const text::FieldReader& r : RecordsOf(a, 0, sizeof(_LEDGER_FIGURES_ROW), a.status)) {
      const std::int64_t close = CentsAt(r, Figure(VELK_FIELD(_SHEET_FIGURES, CloseSum)));
      closings += close;
      if (IntAt(r, VELK_FIELD(_LEDGER_FIGURES_ROW, LedgerId)) == 1001) cash = close;
    }
    EXPECT_EQ(closings, 0);
    EXPECT_EQ(cash, 73000);
  }
}

// A date that is not a real date is refused with the request's first failure.
TEST_F(StatementFiguresTest, ADateThatIsNotARealDateIsRefused) {
  const RawAnswer sheet = BalanceSheet("2024-02-30");
  EXPECT_EQ(sheet.status, -5059101);
  EXPECT_EQ(sheet.Message(), "日期格式不正确！");
  EXPECT_EQ(IncomeStatement("2024-03-01", "2024/03/31").status, -5059301);
}

}  // namespace
}  // namespace velk::testing
