// A year of books of a chosen size on a test server, written straight into the tables
// (bench_direct_books.h), and the request bodies that read it. Each voucher has four lines:
// a sale on account to one of 200 customers (debit the customer's receivable, credit sales
// revenue by customer and goods) and an office expense of one of five members paid in cash
// (debit the member's expense, credit cash). Over them:
//   - the watched customer, with 24 sales of its own (two a month);
//   - the watched member, one of the five: a fifth of every voucher's expense lines are its
//     own on the common office sub-account, and 60 lines lie on a sub-account used for
//     nothing else. Its detail book on that sub-account is a rarely used key: 60 lines
//     however large the year.
// Openings on January 1: cash, paid-in capital, and 20 goods in each of two stores.
// Header only: each bench is one program.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_books.h"
#include "bench/bench_direct_books.h"
#include "platform/text/field.h"
#include "server/testing/test_server.h"
#include "wire/codes.h"
#include "wire/ledger_book_records.h"
#include "wire/statement_records.h"

namespace velk::bench {

namespace year_books {
inline constexpr int kCustomers = 200, kGoodsCount = 20, kStores = 2, kMembers = 5;
inline constexpr int kFirstCustomer = 20000001, kWatchedCustomer = 29999999;
inline constexpr int kFirstGoods = 30000001, kFirstMember = 10000001;
inline constexpr int kWatchedMember = kFirstMember;
inline constexpr int kOfficeSub = 66010001, kRareSub = 66010002;
inline constexpr int kWatchedCustomerLines = 24, kRareLines = 60;
}  // namespace year_books

class YearBooks {
 public:
  // `extra`: handlers the bench puts before the real ones (TestServer's).
  explicit YearBooks(int vouchers, testing::TestServer::ExtraHandlers extra = {}) : server({}, std::move(extra)) {
    using namespace year_books;
    DirectBooks books;
    Openings(books);
    for (int n = 0; n < vouchers; ++n)
      books.Voucher(DayOf2024(1 + n * 360 / vouchers),
                    SaleAndExpense(kFirstCustomer + n % kCustomers, kFirstMember + n % kMembers, kOfficeSub));
    for (int n = 0; n < kWatchedCustomerLines; ++n)
      books.Voucher(DayOf2024(5 + n * 15), SaleAndExpense(kWatchedCustomer, kFirstMember + 1, kOfficeSub));
    for (int n = 0; n < kRareLines; ++n) books.Voucher(DayOf2024(3 + n * 6), Expense(kWatchedMember, kRareSub));
    const auto lock = server.dba().LockDatabase();
    store::Database& db = server.dba().current();
    db.Exec("insert into Years(TheYear,IsCurrent) values('2024',1)");
    books.WriteTo(db);
  }

  testing::TestServer server;

 private:
  static JournalLine Line(int action, int ledger, int sub, std::int64_t cents) {
    JournalLine l;
    l.action = action;
    l.ledger = ledger;
    l.sub = sub;
    l.cents = cents;
    return l;
  }

  static std::vector<JournalLine> Expense(int member, int sub) {
    JournalLine office = Line(wire::ACTION_DEBIT, wire::LEDGER_EXPENSE, sub, 3000);
    office.member = member;
    office.descript = "办公费用";
    JournalLine cash = Line(wire::ACTION_CREDIT, wire::LEDGER_CASH, 1, 3000);
    cash.descript = "办公费用";
    return {office, cash};
  }

  static std::vector<JournalLine> SaleAndExpense(int customer, int member, int sub) {
    using namespace year_books;
    JournalLine receivable = Line(wire::ACTION_DEBIT, wire::LEDGER_RECEIVABLE, 0, 11700);
    receivable.relation = customer;
    JournalLine revenue = Line(wire::ACTION_CREDIT, wire::LEDGER_REVENUE, wire::SUBACC_GOODS_SALES, 11700);
    revenue.relation = customer;
    revenue.goods = kFirstGoods + customer % kGoodsCount;
    revenue.amount = 2;
    receivable.descript = revenue.descript = "销售商品";
    std::vector<JournalLine> lines = {receivable, revenue};
    for (const JournalLine& l : Expense(member, sub)) lines.push_back(l);
    return lines;
  }

  static void Openings(DirectBooks& books) {
    using namespace year_books;
    const std::string first = DayOf2024(0);
    constexpr std::int64_t kStock = 4000000;  // 40,000.00 a store and goods
    books.Opening(first, Line(wire::ACTION_DEBIT, wire::LEDGER_CASH, 1, 100000000));
    books.Opening(
        first, Line(wire::ACTION_CREDIT, wire::LEDGER_PAID_IN_CAPITAL, 0, 100000000 + kStock * kGoodsCount * kStores));
    for (int g = 0; g < kGoodsCount; ++g) {
      for (int s = 0; s < kStores; ++s) {
        JournalLine stock = Line(wire::ACTION_DEBIT, wire::LEDGER_STOCK, 11 + s, kStock);
        stock.goods = kFirstGoods + g;
        stock.amount = 1000;
        books.Opening(first, stock);
      }
    }
  }
};

// The body of 50584 and 50585 for one selection of the year.
inline std::vector<char> LedgerBookBody(int kind, int id, int ledger, int sub) {
  using B = wire::_LEDGERBOOK_BODY;
  std::vector<char> body(sizeof(B), '\0');
  text::FieldWriter w(body);
  w.Text(offsetof(B, Year), sizeof(B::Year), "CUR");
  w.Int(offsetof(B, Id), sizeof(B::Id), id);
  w.Int(offsetof(B, Style), sizeof(B::Style), wire::STYLE_LEAF_MIN);
  w.Int(offsetof(B, Kind), sizeof(B::Kind), kind);
  w.Int(offsetof(B, LedgerId), sizeof(B::LedgerId), ledger);
  w.Int(offsetof(B, SubId), sizeof(B::SubId), sub);
  return body;
}

// The body of the year's whole cash book, the biggest book the benches ask.
inline std::vector<char> CashBookBody() { return LedgerBookBody(0, 0, wire::LEDGER_CASH, 0); }

// The watched customer's receivables: 24 lines and the opening.
inline std::vector<char> WatchedCustomerDetailBody() {
  return LedgerBookBody(2, year_books::kWatchedCustomer, wire::LEDGER_RECEIVABLE, 0);
}

// The watched member's expenses on the rare sub-account: 60 lines and the opening.
inline std::vector<char> RareMemberKeyDetailBody() {
  return LedgerBookBody(1, year_books::kWatchedMember, wire::LEDGER_EXPENSE, year_books::kRareSub);
}

inline std::vector<char> BalanceSheetBody(const char* date) {
  using B = wire::_BALANCE_SHEET_BODY;
  std::vector<char> body(sizeof(B), '\0');
  text::FieldWriter w(body);
  w.Text(offsetof(B, Year), sizeof(B::Year), "CUR");
  w.Text(offsetof(B, Date), sizeof(B::Date), date);
  return body;
}

// Every ledger of the chart but 6001 and 6401, and the eight sales parts.
inline constexpr int kBalanceSheetRecords = 22 + 8;

}  // namespace velk::bench
