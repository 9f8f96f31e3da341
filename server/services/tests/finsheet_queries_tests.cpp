// Financial-sheet sums and expense queries over the request protocol (50571, 50583, 50572,
// 50561): the answers carry the engine's period figures, the latest line of exactly one
// key, every expense sub-account, and expense details over a range that spans a closed year.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "server/testing/query_books.h"
#include "wire/finsheet_records.h"
#include "wire/requests.h"

namespace velk::testing {
namespace {

using wire::_EXPENSE_DETAIL_ROW;
using wire::_EXPENSE_SUBACC_ROW;
using wire::_SHEET_FIGURES;

// The eight figures of a record, quantities and cents.
struct Figures {
  long long openAmount, debitAmount, creditAmount, closeAmount;
  std::int64_t open, debit, credit, close;
  bool operator==(const Figures&) const = default;
};

Figures FiguresAt(const text::FieldReader& r, std::size_t at) {
  const text::FieldReader f = r.Sub(at, sizeof(_SHEET_FIGURES));
  return {IntAt(f, VELK_FIELD(_SHEET_FIGURES, OpenAmount)),   IntAt(f, VELK_FIELD(_SHEET_FIGURES, DebitAmount)),
          IntAt(f, VELK_FIELD(_SHEET_FIGURES, CreditAmount)), IntAt(f, VELK_FIELD(_SHEET_FIGURES, CloseAmount)),
          CentsAt(f, VELK_FIELD(_SHEET_FIGURES, OpenSum)),    CentsAt(f, VELK_FIELD(_SHEET_FIGURES, DebitSum)),
          CentsAt(f, VELK_FIELD(_SHEET_FIGURES, CreditSum)),  CentsAt(f, VELK_FIELD(_SHEET_FIGURES, CloseSum))};
}

Figures FromEngine(const server::SheetFigures& f) {
  return {f.OpenAmount,
          f.DebitAmount,
          f.CreditAmount,
          f.CloseAmount,
          text::ToCents(f.OpenSum),
          text::ToCents(f.DebitSum),
          text::ToCents(f.CreditSum),
          text::ToCents(f.CloseSum)};
}

class FinSheetQueriesTest : public QueryBooksTest {
 protected:
  void SetUp() override {
    QueryBooksTest::SetUp();
    PostQuarter();
  }

  // The five parts of the key at their places in body B.
  template <class B>
  static Body& PutKey(Body& b, const server::SheetKey& k) {
    return b.Int(VELK_FIELD(B, LedgerId), k.LedgerId)
        .Int(VELK_FIELD(B, SubId), k.SubId)
        .Int(VELK_FIELD(B, MemberId), k.MemberId)
        .Int(VELK_FIELD(B, BsRelationId), k.BsRelationId)
        .Int(VELK_FIELD(B, InventoryId), k.InventoryId);
  }

  RawAnswer Sums(const std::string& from, const std::string& to, const server::SheetFilter& k,
                 const std::string& year = "CUR") {
    using B = wire::_FINSHEET_SUMS_BODY;
    Body b(sizeof(B));
    b.Text(VELK_FIELD(B, Year), year).Text(VELK_FIELD(B, FromDate), from).Text(VELK_FIELD(B, ToDate), to);
    return Ask(wire::REQ_FINSHEET_SUMS, PutKey<B>(b, k));
  }

  RawAnswer Latest(const std::string& date, const server::SheetKey& k) {
    using B = wire::_FINSHEET_LATEST_BODY;
    Body b(sizeof(B));
    b.Text(VELK_FIELD(B, CountDate), date);
    return Ask(wire::REQ_FINSHEET_LATEST, PutKey<B>(b, k));
  }

  RawAnswer ExpenseDetail(const std::string& from, const std::string& to) {
    using B = wire::_EXPENSE_DETAIL_BODY;
    Body b(sizeof(B));
    b.Text(VELK_FIELD(B, FromDate), from).Text(VELK_FIELD(B, ToDate), to);
    return Ask(wire::REQ_EXPENSE_DETAIL, b);
  }

  static Figures OneRecord(const RawAnswer& a) {
    EXPECT_EQ(a.status, 1) << a.Message();
    EXPECT_EQ(a.body.size(), sizeof(_SHEET_FIGURES));
    return FiguresAt(text::FieldReader(a.body), 0);
  }

  // 50561's records as (member name, sub-account name, cents).
  static std::vector<std::tuple<std::string, std::string, std::int64_t>> Details(const RawAnswer& a) {
    std::vector<std::tuple<std::string, std::string, std::int64_t>> out;
    for (const text::FieldReader& r : RecordsOf(a, 0, sizeof(_EXPENSE_DETAIL_ROW), a.status))
      out.emplace_back(TextAt(r, VELK_FIELD(_EXPENSE_DETAIL_ROW, MemberName)),
                       TextAt(r, VELK_FIELD(_EXPENSE_DETAIL_ROW, SubName)),
                       CentsAt(r, VELK_FIELD(_EXPENSE_DETAIL_ROW, DebitSum)));
    return out;
  }
};

// 50571 answers what the engine's period sum gives, for a key, for a ledger, with each kind
// of filter, over periods in which the keys moved and in which they did not.
TEST_F(FinSheetQueriesTest, TheKeySumsAreTheEnginesPeriodFigures) {
  const server::SheetFilter filters[] = {
      {.LedgerId = 1001},
      {.LedgerId = 1122, .BsRelationId = kCustomer},
      {.LedgerId = 1405, .SubId = kStore1},
      {.LedgerId = 1405, .InventoryId = kWire},
      {.LedgerId = 6601, .MemberId = kClerkA},
      {.LedgerId = 6001, .SubId = kGoodsSales, .MemberId = kClerkB},
  };
  for (const server::SheetFilter& f : filters) {
    for (auto [from, to] : {std::pair{"2024-01-01", "2024-03-31"}, std::pair{"2024-03-03", "2024-03-09"},
                            std::pair{"2024-03-20", "2024-03-31"}}) {
      SCOPED_TRACE(std::to_string(f.LedgerId) + " " + from);
      EXPECT_EQ(OneRecord(Sums(from, to, f)), FromEngine(EngineSums(from, to, f)));
    }
  }
  // Goods in both stores over the first week of March: 15 pieces at 145.00, 3 sold.
  EXPECT_EQ(OneRecord(Sums("2024-03-01", "2024-03-07", {.LedgerId = 1405, .InventoryId = kWire})),
            (Figures{15, 0, 3, 12, 14500, 0, 3000, 11500}));
}

// 50583 finds the latest line of exactly the key given (0 parts included) on or before the
// date, and answers zeros for a key without one.
TEST_F(FinSheetQueriesTest, TheLatestLineIsThatOfExactlyTheKeyOnOrBeforeTheDate) {
  const server::SheetKey wire1{1405, kStore1, 0, 0, kWire};
  EXPECT_EQ(OneRecord(Latest("2024-03-01", wire1)), (Figures{10, 0, 0, 10, 10000, 0, 0, 10000}));
  EXPECT_EQ(OneRecord(Latest("2024-03-31", wire1)), (Figures{10, 0, 3, 7, 10000, 0, 3000, 7000}));
  // The member is not part of a receivable key: with it the key is another, without lines.
  const RawAnswer none = Latest("2024-03-31", {1122, 0, kClerkA, kCustomer, 0});
  EXPECT_EQ(OneRecord(none), (Figures{}));
  EXPECT_EQ(text::FieldReader(none.body).Raw(0, 12), "0");
  EXPECT_EQ(text::FieldReader(none.body).Raw(90, 14), "0.00");
  EXPECT_EQ(OneRecord(Latest("2023-12-31", wire1)), (Figures{}));
  EXPECT_EQ(Latest("31.03.2024", wire1).status, -5058301);
}

// Every sub-account of 6601 has a record (by id), those without lines with zero figures;
// MemberId narrows the figures to one member.
TEST_F(FinSheetQueriesTest, TheExpenseSubAccountsCarryTheirFiguresForAllMembersOrOne) {
  for (auto [member, travel, hosting] : {std::tuple{0, 12000, 8000}, std::tuple{kClerkA, 12000, 0}}) {
    SCOPED_TRACE(member);
    using B = wire::_EXPENSE_SUBACC_BODY;
    Body b(sizeof(B));
    b.Text(VELK_FIELD(B, Year), "CUR")
        .Text(VELK_FIELD(B, FromDate), "2024-03-01")
        .Text(VELK_FIELD(B, ToDate), "2024-03-31")
        .Int(VELK_FIELD(B, MemberId), member);
    const RawAnswer a = Ask(wire::REQ_EXPENSE_SUBACC_SUMS, b);
    ASSERT_EQ(a.status, IntOf("select count(*) from SubAccounts where LedgerId=6601"));
    std::vector<long long> ids;
    std::map<long long, Figures> figures;
    for (const text::FieldReader& r : RecordsOf(a, 0, sizeof(_EXPENSE_SUBACC_ROW), a.status)) {
      ids.push_back(IntAt(r, VELK_FIELD(_EXPENSE_SUBACC_ROW, AccountId)));
      figures[ids.back()] = FiguresAt(r, offsetof(_EXPENSE_SUBACC_ROW, Figures));
    }
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(figures.at(kTravel).debit, travel);
    EXPECT_EQ(figures.at(kHosting).debit, hosting);
    EXPECT_EQ(figures.at(wire::SUBACC_DEPRECIATION), (Figures{}));
  }
}

// A range over a closed and the current year reads the archive for its part of the range
// and the current books for theirs; one record per member and sub-account, summed over
// both years, by member name (pinyin order) and sub-account name.
TEST_F(FinSheetQueriesTest, ExpenseDetailsSpanTheClosedAndTheCurrentYear) {
  CloseYear2023(
      {{"2023-05-06", {Line(kDebit, 6601, kTravel, 11.00, {.member = kClerkA}), Line(kCredit, 1001, 1, 11.00)}},
       {"2023-11-02",
        {Line(kDebit, 6601, kTravel, 50.00, {.member = kClerkA}),
         Line(kDebit, 6601, kHosting, 30.00, {.member = kClerkC}),
         Line(kDebit, 6601, wire::SUBACC_DEPRECIATION, 9.00, {.member = kClerkC}), Line(kCredit, 1001, 1, 89.00)}}});
  PostOn("2024-03-20",
         {WireLine(kDebit, 6601, kTravel, 40.00, {.member = kClerkA}), WireLine(kCredit, 1001, 1, 40.00)});

  using Detail = std::tuple<std::string, std::string, std::int64_t>;
  EXPECT_EQ(Details(ExpenseDetail("2023-07-01", "2024-03-31")),
            (std::vector<Detail>{{"李四", "招待费", 8000}, {"王五", "差旅费", 21000}, {"赵六", "招待费", 3000}}));
  EXPECT_EQ(Details(ExpenseDetail("2024-01-01", "2024-03-15")),
            (std::vector<Detail>{{"李四", "招待费", 8000}, {"王五", "差旅费", 12000}}));
  EXPECT_EQ(Details(ExpenseDetail("2022-01-01", "2023-06-30")), (std::vector<Detail>{{"王五", "差旅费", 1100}}));

  const RawAnswer reversed = ExpenseDetail("2024-03-31", "2024-03-01");
  EXPECT_EQ(reversed.status, -5054301);
  EXPECT_EQ(reversed.Message(), "起始日期不能晚于截止日期！");
  EXPECT_EQ(ExpenseDetail("2024-03-01", "2024-13-01").status, -5056101);
}

// A date that is not a real date is refused before anything is read.
TEST_F(FinSheetQueriesTest, APeriodOfDatesThatAreNotRealIsRefused) {
  const RawAnswer a = Sums("2024-03-01", "", {.LedgerId = 1001});
  EXPECT_EQ(a.status, -5057101);
  EXPECT_EQ(a.Message(), "日期格式不正确！");
}

}  // namespace
}  // namespace velk::testing
