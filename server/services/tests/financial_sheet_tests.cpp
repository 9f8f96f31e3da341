// Period figures of FinancialSheet as the statements and the month-end read them: the
// opening of a key that did not move, the opening on the day the books were established,
// the filters, and a closed year's archive read through its prefix.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/store/database.h"
#include "server/core/schema.h"
#include "server/services/financial_sheet.h"
#include "server/testing/books_fixture.h"

namespace velk::testing {
namespace {

using server::SheetFigures;
using server::SheetFilter;
using server::SheetKeyFigures;

class SheetSumsTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    Opening(1001, 1, 1000.00);
    Opening(1001, 2, 500.00);
    Opening(2241, 0, -40.00, {.member = 5, .relation = 7});
    Opening(2241, 0, -60.00, {.member = 6, .relation = 7});
    Opening(4001, 0, -1400.00);
    ASSERT_EQ(Post("2024-03-02",
                   {Line(kDebit, 1001, 1, 100.00), Line(kCredit, 2241, 0, 100.00, {.member = 5, .relation = 7})}),
              "");
    ASSERT_EQ(
        Post("2024-03-09", {Line(kCredit, 1001, 1, 30.00), Line(kDebit, 2241, 0, 30.00, {.member = 6, .relation = 7})}),
        "");
  }

  static void ExpectFigures(const SheetFigures& f, double open, double debit, double credit, double close) {
    EXPECT_EQ(f.OpenSum, open);
    EXPECT_EQ(f.DebitSum, debit);
    EXPECT_EQ(f.CreditSum, credit);
    EXPECT_EQ(f.CloseSum, close);
  }
};

// A key that did not move in the period keeps its opening, so opening + debit - credit =
// closing holds for the ledger and for every key; a key whose only row is the opening of
// the books opens with that row's opening.
TEST_F(SheetSumsTest, EveryKeyOpensWithItsLatestClosingBeforeThePeriod) {
  // Cash: sub-account 1 moves on the 2nd and 9th, sub-account 2 never.
  ExpectFigures(server::SumFinancialSheet(db, "", "2024-03-05", "2024-03-31", {.LedgerId = 1001}), 1600.00, 0.00, 30.00,
                1570.00);
  ExpectFigures(server::SumFinancialSheet(db, "", kOpeningDate, "2024-03-03", {.LedgerId = 1001}), 1500.00, 100.00,
                0.00, 1600.00);
  // Before the first row of a key it has nothing.
  ExpectFigures(server::SumFinancialSheet(db, "", "2023-01-01", "2023-12-31", {.LedgerId = 1001}), 0, 0, 0, 0);

  int keys = 0;
  server::ForEachSheetKey(db, "", "2024-03-03", "2024-03-08", {.LedgerId = 2241}, [&](const SheetKeyFigures& k) {
    ++keys;
    const SheetFigures& f = k.figures;
    EXPECT_EQ(f.OpenSum + f.DebitSum - f.CreditSum, f.CloseSum);
    EXPECT_EQ(f.OpenSum, f.CloseSum) << k.IdString;  // no movement
    EXPECT_FALSE(k.moved) << k.IdString;
  });
  EXPECT_EQ(keys, 2);
}

// The income statement leaves out a ledger none of whose keys has a row in the period; a
// key that only carries its balance into the period must not count as moved, one with a
// row inside it must, also when the period opens after the key's first row.
TEST_F(SheetSumsTest, AKeyIsMovedOnlyByARowInsideThePeriod) {
  std::map<int, bool> moved;  // per cash sub-account
  server::ForEachSheetKey(db, "", "2024-03-05", "2024-03-31", {.LedgerId = 1001},
                          [&](const SheetKeyFigures& k) { moved[k.key.SubId] = k.moved; });
  EXPECT_EQ(moved, (std::map<int, bool>{{1, true}, {2, false}}));
}

// Each filter narrows the sum to its keys; a member filter without a sub-account still finds
// the member's keys under every sub-account.
TEST_F(SheetSumsTest, FiltersNarrowTheSumToTheirKeys) {
  ExpectFigures(server::SumFinancialSheet(db, "", "2024-03-01", "2024-03-31", {.LedgerId = 1001, .SubId = 2}), 500.00,
                0, 0, 500.00);
  ExpectFigures(server::SumFinancialSheet(db, "", "2024-03-01", "2024-03-31", {.LedgerId = 2241, .MemberId = 6}),
                -60.00, 30.00, 0, -30.00);
  ExpectFigures(server::SumFinancialSheet(db, "", "2024-03-01", "2024-03-31", {.LedgerId = 2241, .BsRelationId = 7}),
                -100.00, 30.00, 100.00, -170.00);
  const auto latest = server::LatestSheetRow(db, "", server::PostingKey(1001, 1, 5, 7, 501), "2024-03-08");
  ASSERT_TRUE(latest.has_value());
  EXPECT_EQ(latest->CountDate, "2024-03-02");
  EXPECT_EQ(latest->figures.CloseSum, 1100.00);
}

// A closed year is read through its prefix, never through text that only looks like one.
TEST_F(SheetSumsTest, AnArchiveIsReadThroughItsPrefixAndNothingElseIsAccepted) {
  const std::string archive = (std::filesystem::path(db.path()).parent_path() / "2023.db").string();
  db.Attach(archive, "y2023", "books-key");
  server::CreateSchema(db, "y2023", server::SeedRows::kNone);
  db.Exec("insert into y2023.FinancialSheet select * from main.FinancialSheet");
  db.Exec("update y2023.FinancialSheet set CloseSum=CloseSum*2 where CountDate>'2024-03-01'");
  EXPECT_EQ(
      server::SumFinancialSheet(db, "y2023.", "2024-03-01", "2024-03-31", {.LedgerId = 1001, .SubId = 1}).CloseSum,
      2140.00);
  for (const char* bad : {"y2023", "main.", "x2023.", "y2023.FinancialSheet;--"}) {
    EXPECT_THROW(server::SumFinancialSheet(db, bad, "2024-03-01", "2024-03-31", {.LedgerId = 1001}), store::DbError)
        << bad;
  }
  db.Detach("y2023");
}

}  // namespace
}  // namespace velk::testing
