// Ledger books over the request protocol (50584, 50585, 50587): the detail book and the
// summary book tell the same story for every kind of selection, their record layouts and
// statuses, the subtree marks, and a closed year read through the body's year and through
// the data-set selector.
#include <gtest/gtest.h>

#include "server/testing/query_books.h"
#include "wire/ledger_book_records.h"
#include "wire/requests.h"

namespace velk::testing {
namespace {

using wire::_LEDGERBOOK_BODY;
using wire::_LEDGERDETAIL_HEAD;
using wire::_LEDGERDETAIL_ROW;
using wire::_LEDGERSUM_HEAD;
using wire::_LEDGERSUM_ROW;

struct Selection {
  const char* what;
  int kind, style, id, ledger, sub;
};

// A book read back: its opening, its lines or dates, and the closing they lead to.
struct Book {
  long long openAmount = 0, closeAmount = 0;
  std::int64_t open = 0, close = 0;
  std::vector<std::string> keys;  // dates (summary) or voucher numbers (detail), in order
};

class LedgerBooksTest : public QueryBooksTest {
 protected:
  void SetUp() override {
    QueryBooksTest::SetUp();
    PostQuarter();
  }

  static Body BookBody(const Selection& s, const std::string& year = "CUR") {
    using B = _LEDGERBOOK_BODY;
    Body b(sizeof(B));
    b.Text(VELK_FIELD(B, Year), year)
        .Int(VELK_FIELD(B, Id), s.id)
        .Text(VELK_FIELD(B, Name), "节点")
        .Int(VELK_FIELD(B, Style), s.style)
        .Int(VELK_FIELD(B, Kind), s.kind)
        .Int(VELK_FIELD(B, LedgerId), s.ledger)
        .Int(VELK_FIELD(B, SubId), s.sub);
    return b;
  }

  Book Summary(const RawAnswer& a) {
    Book book;
    if (a.status == 0) {
      EXPECT_TRUE(a.body.empty());
      return book;
    }
    const auto rows = RecordsOf(a, sizeof(_LEDGERSUM_HEAD), sizeof(_LEDGERSUM_ROW), a.status);
    book.open = book.close = CentsAt(text::FieldReader(a.body), VELK_FIELD(_LEDGERSUM_HEAD, OpenSum));
    for (const text::FieldReader& r : rows) {
      book.keys.push_back(TextAt(r, VELK_FIELD(_LEDGERSUM_ROW, CountDate)));
      book.close +=
          CentsAt(r, VELK_FIELD(_LEDGERSUM_ROW, DebitSum)) - CentsAt(r, VELK_FIELD(_LEDGERSUM_ROW, CreditSum));
    }
    return book;
  }

  // The detail layout; `counted` lines are announced by the status less `headCounted`.
  Book Detail(const RawAnswer& a, int headCounted) {
    Book book;
    const auto rows = RecordsOf(a, sizeof(_LEDGERDETAIL_HEAD), sizeof(_LEDGERDETAIL_ROW), a.status - headCounted);
    const text::FieldReader head(a.body);
    book.openAmount = book.closeAmount = IntAt(head, VELK_FIELD(_LEDGERDETAIL_HEAD, OpenAmount));
    book.open = book.close = CentsAt(head, VELK_FIELD(_LEDGERDETAIL_HEAD, OpenSum));
    for (const text::FieldReader& r : rows) {
      const int sign = IntAt(r, VELK_FIELD(_LEDGERDETAIL_ROW, ActionType)) == kDebit ? 1 : -1;
      book.keys.push_back(TextAt(r, VELK_FIELD(_LEDGERDETAIL_ROW, VoucherId)));
      book.closeAmount += sign * IntAt(r, VELK_FIELD(_LEDGERDETAIL_ROW, Amount));
      book.close += sign * CentsAt(r, VELK_FIELD(_LEDGERDETAIL_ROW, SumofMoney));
    }
    return book;
  }

  Book SummaryOf(const Selection& s, const std::string& year = "CUR") {
    return Summary(Ask(wire::REQ_LEDGER_SUMMARY_BOOK, BookBody(s, year)));
  }
  Book DetailOf(const Selection& s, const std::string& year = "CUR") {
    return Detail(Ask(wire::REQ_LEDGER_DETAIL_BOOK, BookBody(s, year)), 1);
  }
};

// The two books of one selection are read from different tables (the running balances and
// the journal); a book whose opening missed a key, or whose selection differed between its
// two statements, would end on a different closing.
TEST_F(LedgerBooksTest, TheDetailOpeningPlusItsLinesGivesTheSummaryClosingForEverySelection) {
  const Selection cases[] = {
      {"the whole receivables ledger", 0, 0, 0, 1122, 0},
      {"one customer", 2, 32, kCustomer, 1122, 0},
      {"the customers in a member's charge", 2, 2, kClerkB, 1122, 0},
      {"a customer directory", 3, 1, kEastDir, 1122, 0},
      {"a goods directory in stock", 4, 1, kWireDir, 1405, 0},
      {"one goods record in one store", 4, 32, kWire, 1405, kStore1},
      {"a member directory's expenses", 1, 1, kSalesDept, 6601, 0},
      {"the member-expense sub-accounts", 5, 3, 0, 6601, 3},
      {"cash", 0, 0, 0, 1001, 0},
      {"goods sales income of a goods directory", 4, 1, kWireDir, 6001, kGoodsSales},
  };
  for (const Selection& s : cases) {
    SCOPED_TRACE(s.what);
    const Book summary = SummaryOf(s);
    const Book detail = DetailOf(s);
    EXPECT_FALSE(detail.keys.empty());
    EXPECT_EQ(detail.open, summary.open);
    EXPECT_EQ(detail.close, summary.close);
    EXPECT_TRUE(std::is_sorted(summary.keys.begin(), summary.keys.end()));
    EXPECT_TRUE(std::is_sorted(detail.keys.begin(), detail.keys.end()));
  }
}

// The books end where the running balances end: the same closing as the engine's period sum
// over the year, quantities included.
TEST_F(LedgerBooksTest, TheBooksCloseOnTheRunningBalanceOfTheirKeys) {
  const struct {
    Selection selection;
    server::SheetFilter filter;
  } cases[] = {
      {{"cash", 0, 0, 0, 1001, 0}, {.LedgerId = 1001}},
      {{"one customer", 2, 32, kCustomer, 1122, 0}, {.LedgerId = 1122, .BsRelationId = kCustomer}},
      {{"one goods in store 1", 4, 32, kCable, 1405, kStore1},
       {.LedgerId = 1405, .SubId = kStore1, .InventoryId = kCable}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selection.what);
    const server::SheetFigures engine = EngineSums("2024-01-01", "2024-12-31", c.filter);
    const Book detail = DetailOf(c.selection);
    EXPECT_EQ(detail.open, text::ToCents(engine.OpenSum));
    EXPECT_EQ(detail.close, text::ToCents(engine.CloseSum));
    EXPECT_EQ(detail.openAmount, engine.OpenAmount);
    EXPECT_EQ(detail.closeAmount, engine.CloseAmount);
  }
  // Cable in store 1: 20 pieces at the opening, 4 sold.
  const Book cable = DetailOf({"", 4, 32, kCable, 1405, kStore1});
  EXPECT_EQ(cable.openAmount, 20);
  EXPECT_EQ(cable.closeAmount, 16);
}

// A selection without rows: the summary says nothing, the detail still sends its head of
// zeros and counts it.
TEST_F(LedgerBooksTest, AnEmptySelectionGivesNoSummaryAndADetailHeadOfZeros) {
  const Selection supplierReceivables{"", 2, 32, kSupplier, 1122, 0};
  const RawAnswer summary = Ask(wire::REQ_LEDGER_SUMMARY_BOOK, BookBody(supplierReceivables));
  EXPECT_EQ(summary.status, 0);
  EXPECT_TRUE(summary.body.empty());
  const RawAnswer detail = Ask(wire::REQ_LEDGER_DETAIL_BOOK, BookBody(supplierReceivables));
  ASSERT_EQ(detail.status, 1);
  ASSERT_EQ(detail.body.size(), sizeof(_LEDGERDETAIL_HEAD));
  const text::FieldReader head(detail.body);
  EXPECT_EQ(head.Raw(0, 12), "0");
  EXPECT_EQ(head.Raw(12, 14), "0.00");
}

// Selections the books do not know (a kind above 5, kind 2 with a directory Style) read
// nothing and answer empty, not a data-access error.
TEST_F(LedgerBooksTest, AnUnknownSelectionAnswersEmpty) {
  for (const Selection& s :
       {Selection{"kind 9", 9, 32, kCustomer, 1122, 0}, Selection{"kind 2 on a directory", 2, 1, kEastDir, 1122, 0}}) {
    SCOPED_TRACE(s.what);
    for (int request : {wire::REQ_LEDGER_SUMMARY_BOOK, wire::REQ_LEDGER_DETAIL_BOOK}) {
      const RawAnswer a = Ask(request, BookBody(s));
      EXPECT_EQ(a.status, 0);
      EXPECT_TRUE(a.body.empty());
    }
  }
}

// A directory selection wrote marks into its tree to choose the leaves below the directory,
// so the book could not be read from a snapshot. It chooses them without a write, and marks
// left in the column by an older version widen nothing.
TEST_F(LedgerBooksTest, ADirectorySelectionChoosesItsLeavesWithoutWritingToTheTree) {
  Sql("update BsRelations set Flag=1");
  const Book east = DetailOf({"", 3, 1, kEastDir, 1122, 0});
  EXPECT_EQ(east.close, 16000);  // 160.00 sold on account to the eastern customer
  EXPECT_EQ(IntOf("select count(*) from BsRelations where Flag<>1"), 0);
}

// The record layout of the detail book: the line's fields at their offsets, in voucher
// order, the opening's quantity and money in the head.
TEST_F(LedgerBooksTest, DetailLinesCarryTheirVoucherFieldsInVoucherOrder) {
  const RawAnswer a = Ask(wire::REQ_LEDGER_DETAIL_BOOK, BookBody({"", 2, 32, kCustomer, 1122, 0}));
  ASSERT_EQ(a.status, 3);
  const auto rows = RecordsOf(a, sizeof(_LEDGERDETAIL_HEAD), sizeof(_LEDGERDETAIL_ROW), 2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(text::FieldReader(a.body).Raw(12, 14), "3000.00");
  EXPECT_EQ(TextAt(rows[0], VELK_FIELD(_LEDGERDETAIL_ROW, AccDate)), "2024-03-02");
  EXPECT_EQ(TextAt(rows[0], VELK_FIELD(_LEDGERDETAIL_ROW, VoucherId)), "202403000001");
  EXPECT_EQ(IntAt(rows[0], VELK_FIELD(_LEDGERDETAIL_ROW, ActionType)), kDebit);
  EXPECT_EQ(rows[0].Raw(40, 14), "500.00");
  EXPECT_EQ(TextAt(rows[0], VELK_FIELD(_LEDGERDETAIL_ROW, Descript)), "收到货款");
  EXPECT_EQ(TextAt(rows[1], VELK_FIELD(_LEDGERDETAIL_ROW, AccDate)), "2024-03-05");
  EXPECT_EQ(IntAt(rows[1], VELK_FIELD(_LEDGERDETAIL_ROW, ActionType)), kCredit);
  EXPECT_EQ(rows[1].Raw(40, 14), "300.00");
}

// 50587 lists the relation's lines of the seven current-account ledgers only (not its sales
// income and cost), opens with those ledgers' opening, and its status counts the lines.
TEST_F(LedgerBooksTest, TheCurrentAccountDetailCoversTheSevenLedgersAndCountsOnlyLines) {
  Body body(sizeof(wire::_BSRL_ACCOUNT_DETAIL_BODY));
  body.Int(VELK_FIELD(wire::_BSRL_ACCOUNT_DETAIL_BODY, BsRelationId), kCustomer);
  const Book customer = Detail(Ask(wire::REQ_BSRL_ACCOUNT_DETAIL, body), 0);
  EXPECT_EQ(customer.keys.size(), 2u);
  EXPECT_EQ(customer.open, 300000);
  EXPECT_EQ(customer.close, 320000);

  body.Int(VELK_FIELD(wire::_BSRL_ACCOUNT_DETAIL_BODY, BsRelationId), kSupplier);
  const RawAnswer a = Ask(wire::REQ_BSRL_ACCOUNT_DETAIL, body);
  EXPECT_EQ(a.status, 1);
  const Book supplier = Detail(a, 0);
  EXPECT_EQ(supplier.open, -200000);
  EXPECT_EQ(supplier.close, -221000);
}

// A closed year is read from its archive whether the body's year names it or the request's
// data-set selector does; a year Years does not hold reads the current books.
TEST_F(LedgerBooksTest, AClosedYearIsReadThroughTheBodysYearOrTheSelector) {
  CloseYear2023({{"2023-06-01", {Line(kDebit, 1001, 1, 200.00), Line(kCredit, 4001, 0, 200.00)}},
                 {"2023-07-01", {Line(kCredit, 1001, 1, 50.00), Line(kDebit, 4001, 0, 50.00)}}});
  const Selection cash{"", 0, 0, 0, 1001, 0};
  const RawAnswer byBody = Ask(wire::REQ_LEDGER_DETAIL_BOOK, BookBody(cash, "2023"));
  const RawAnswer bySelector = Ask(wire::REQ_LEDGER_DETAIL_BOOK, BookBody(cash, "CUR"), "2023");
  const RawAnswer both = Ask(wire::REQ_LEDGER_DETAIL_BOOK, BookBody(cash, "2023"), "2023");
  const Book closed = Detail(byBody, 1);
  EXPECT_EQ(closed.open, 80000);
  EXPECT_EQ(closed.close, 95000);
  EXPECT_EQ(closed.keys, (std::vector<std::string>{"202306000001", "202307000002"}));
  EXPECT_EQ(bySelector.body, byBody.body);
  EXPECT_EQ(both.body, byBody.body);

  const Book summary = SummaryOf(cash, "2023");
  EXPECT_EQ(summary.keys, (std::vector<std::string>{"2023-01-01", "2023-06-01", "2023-07-01"}));
  EXPECT_EQ(summary.close, 95000);

  EXPECT_EQ(Ask(wire::REQ_LEDGER_DETAIL_BOOK, BookBody(cash, "2019")).body,
            Ask(wire::REQ_LEDGER_DETAIL_BOOK, BookBody(cash, "CUR")).body);
  EXPECT_EQ(DetailOf(cash).open, 1000000);
}

}  // namespace
}  // namespace velk::testing
