// The books the benches stand on: sales on account posted straight through the posting
// engine into a test server's 2024 year, as many saved vouchers would have left them. A
// sale is four lines: debit the customer's receivable, credit sales revenue, debit the cost
// of sales, credit the goods in their storage area. Header only: each bench is one program.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "server/services/posting_engine.h"
#include "wire/codes.h"

namespace velk::bench {

// Written for both the engine's line and the wire's line, which name their fields alike.
template <class Line>
Line SaleLine(int action, int ledger, int sub, double money, int relation, int goods, int amount) {
  Line l;
  l.Descript = "销售商品";
  l.LedgerId = ledger;
  l.SubId = sub;
  l.BsRelationId = relation;
  l.InventoryId = goods;
  l.ActionType = action;
  l.Amount = amount;
  l.SumofMoney = money;
  return l;
}

// 117.00 sold on account for 80.00 of cost, two pieces; lines numbered from 1.
// `receivableFlag` marks the receivable line (VFLAG_RECV opens a memo item, 0 does not).
template <class Line>
std::vector<Line> SaleOnAccount(int customer, int goods, int area, int receivableFlag) {
  using namespace wire;
  std::vector<Line> lines = {
      SaleLine<Line>(ACTION_DEBIT, LEDGER_RECEIVABLE, 0, 117.00, customer, 0, 0),
      SaleLine<Line>(ACTION_CREDIT, LEDGER_REVENUE, SUBACC_GOODS_SALES, 117.00, customer, goods, 2),
      SaleLine<Line>(ACTION_DEBIT, LEDGER_COST, SUBACC_GOODS_SALES, 80.00, customer, goods, 2),
      SaleLine<Line>(ACTION_CREDIT, LEDGER_STOCK, area, 80.00, 0, goods, 2)};
  lines[0].Flag = receivableFlag;
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i].LineId = static_cast<int>(i) + 1;
  return lines;
}

// 2024-01-01 plus `day` days, "YYYY-MM-DD".
inline std::string DayOf2024(int day) {
  clock::DateTime first;
  clock::MakeDate(2024, 1, 1, first);
  return clock::FormatDate(clock::AddDays(first, day));
}

// Posts the lines as voucher number `serial` of the month of `day`, dated `day`, tab 1. A
// refused line ends the program: a bench on books that were not built measures nothing.
inline void PostVoucher(store::Database& db, const clock::DateTime& now, const std::string& day, int serial,
                        std::vector<server::PostingLine> lines) {
  char id[16];
  std::snprintf(id, sizeof id, "%s%s%06d", day.substr(0, 4).c_str(), day.substr(5, 2).c_str(), serial);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i].AccDate = lines[i].ServiceDate = day;
    lines[i].VoucherId = id;
    lines[i].TabId = 1;
    lines[i].LineId = static_cast<int>(i) + 1;
    std::string message;
    if (server::PostVoucherLines(db, now, lines[i], message) != 1) {
      std::fprintf(stderr, "books not built: voucher %s line %zu refused: %s\n", id, i + 1, message.c_str());
      std::exit(1);
    }
  }
}

// One set of books per size, built on first use and kept for every later run; `onBuilt`
// runs once on a new set.
template <class Books, class OnBuilt>
Books& BooksWith(int vouchers, OnBuilt onBuilt) {
  static std::map<int, std::unique_ptr<Books>> books;
  auto& b = books[vouchers];
  if (!b) {
    b = std::make_unique<Books>(vouchers);
    onBuilt(*b);
  }
  return *b;
}

template <class Books>
Books& BooksWith(int vouchers) {
  return BooksWith<Books>(vouchers, [](Books&) {});
}

}  // namespace velk::bench
