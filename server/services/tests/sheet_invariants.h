// Test support: the invariants of the running balances, checked from the tables alone.
//
//   - every FinancialSheet row: Close = Open + Debit - Credit (quantity and money)
//   - one row per key and day; each day of a key opens with the key's previous closing
//   - at every date the latest closings of all keys sum to zero money
//   - replaying the journal (Vouchers) over the opening rows reproduces every row
//
// The replay reduces keys by its own table of the dimensions each ledger keeps, written
// here again on purpose: a fault in the server's reduction shows as a difference.
// Each check returns the broken cases as text (empty when all hold), so a failure names them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/store/database.h"
#include "platform/text/number.h"

namespace velk::testing {

struct SheetRowData {
  long long openAmount = 0, debitAmount = 0, creditAmount = 0, closeAmount = 0;
  std::int64_t open = 0, debit = 0, credit = 0, close = 0;  // cents
  bool operator==(const SheetRowData&) const = default;
};

using SheetDayKey = std::pair<std::string, std::string>;  // IdString, CountDate
using SheetTable = std::map<SheetDayKey, SheetRowData>;

inline SheetTable ReadSheet(store::Database& db) {
  SheetTable rows;
  store::Statement s = db.Prepare(
      "select IdString,CountDate,OpenAmount,DebitAmount,CreditAmount,CloseAmount,OpenSum,"
      "DebitSum,CreditSum,CloseSum from FinancialSheet");
  while (s.Step()) {
    SheetRowData r{s.Int(2),
                   s.Int(3),
                   s.Int(4),
                   s.Int(5),
                   text::ToCents(s.Double(6)),
                   text::ToCents(s.Double(7)),
                   text::ToCents(s.Double(8)),
                   text::ToCents(s.Double(9))};
    rows[{s.Text(0), s.Text(1)}] = r;
  }
  return rows;
}

inline std::string Describe(const SheetDayKey& k) { return k.first + " @ " + k.second; }

inline std::vector<std::string> CheckSheetRows(store::Database& db) {
  std::vector<std::string> broken;
  const SheetTable rows = ReadSheet(db);
  {
    store::Statement dup = db.Prepare(
        "select IdString,CountDate from FinancialSheet group by IdString,CountDate "
        "having count(*)>1");
    while (dup.Step()) broken.push_back("two rows for " + dup.Text(0) + " @ " + dup.Text(1));
  }
  const SheetRowData* previous = nullptr;
  std::string previousKey;
  for (const auto& [key, r] : rows) {
    if (r.closeAmount != r.openAmount + r.debitAmount - r.creditAmount || r.close != r.open + r.debit - r.credit)
      broken.push_back("close != open + debit - credit: " + Describe(key));
    if (previous && previousKey == key.first && (r.openAmount != previous->closeAmount || r.open != previous->close))
      broken.push_back("opening is not the previous closing: " + Describe(key));
    previous = &r;
    previousKey = key.first;
  }
  return broken;
}

// The latest closing of every key on or before the date (all rows when the date is "~").
inline std::map<std::string, std::pair<long long, std::int64_t>> LatestClosings(store::Database& db,
                                                                                const std::string& onOrBefore = "~") {
  std::map<std::string, std::pair<long long, std::int64_t>> latest;
  for (const auto& [key, r] : ReadSheet(db)) {
    if (key.second <= onOrBefore) latest[key.first] = {r.closeAmount, r.close};
  }
  return latest;
}

inline std::vector<std::string> CheckClosingsSumToZero(store::Database& db) {
  std::vector<std::string> broken;
  std::set<std::string> dates;
  for (const auto& [key, r] : ReadSheet(db)) dates.insert(key.second);
  for (const std::string& date : dates) {
    std::int64_t total = 0;
    for (const auto& [id, closing] : LatestClosings(db, date)) total += closing.second;
    if (total != 0) broken.push_back("closings of " + date + " sum to " + std::to_string(total) + " cents");
  }
  return broken;
}

// The dimensions each ledger keeps besides the sub-account: member, relation, goods.
inline std::tuple<bool, bool, bool> KeptDimensions(int ledger) {
  switch (ledger) {
    case 1001:
    case 1002:
    case 4001:
    case 4103:
    case 4104:
    case 6301:
    case 6403:
    case 6711: return {false, false, false};
    case 1122:
    case 1123:
    case 2001:
    case 2202:
    case 2203: return {false, true, false};
    case 1221:
    case 2241: return {true, true, false};
    case 1261: return {false, true, true};
    case 1405: return {false, false, true};
    case 1472:
    case 1601:
    case 6601: return {true, false, false};
    default: return {true, true, true};
  }
}

// Rebuilds every row from the rows dated `openingDate` (the opening balances) and the
// journal, and lists the rows that differ from FinancialSheet.
inline std::vector<std::string> CheckReplay(store::Database& db, const std::string& openingDate) {
  SheetTable expected;
  for (const auto& [key, r] : ReadSheet(db)) {
    if (key.second == openingDate) expected[key] = r;
  }
  store::Statement s = db.Prepare(
      "select AccDate,LedgerId,SubId,MemberId,BsRelationId,InventoryId,ActionType,Amount,"
      "SumofMoney from Vouchers order by AccDate,rowid");
  while (s.Step()) {
    const int ledger = static_cast<int>(s.Int(1));
    const auto [member, relation, goods] = KeptDimensions(ledger);
    char id[80];
    std::snprintf(id, sizeof id, "%4d%08d%08d%08d%08d", ledger, static_cast<int>(s.Int(2)),
                  member ? static_cast<int>(s.Int(3)) : 0, relation ? static_cast<int>(s.Int(4)) : 0,
                  goods ? static_cast<int>(s.Int(5)) : 0);
    const SheetDayKey key{id, s.Text(0)};
    auto found = expected.find(key);
    if (found == expected.end()) {
      SheetRowData opened;
      // The key's latest row before this day, if any.
      auto it = expected.lower_bound(key);
      if (it != expected.begin() && std::prev(it)->first.first == key.first) {
        opened.openAmount = opened.closeAmount = std::prev(it)->second.closeAmount;
        opened.open = opened.close = std::prev(it)->second.close;
      }
      found = expected.emplace(key, opened).first;
    }
    SheetRowData& r = found->second;
    const long long amount = s.Int(7);
    const std::int64_t cents = text::ToCents(s.Double(8));
    if (s.Int(6) == 1) {
      r.debitAmount += amount;
      r.debit += cents;
    } else {
      r.creditAmount += amount;
      r.credit += cents;
    }
    r.closeAmount = r.openAmount + r.debitAmount - r.creditAmount;
    r.close = r.open + r.debit - r.credit;
  }
  std::vector<std::string> broken;
  const SheetTable actual = ReadSheet(db);
  for (const auto& [key, r] : expected) {
    auto it = actual.find(key);
    if (it == actual.end())
      broken.push_back("replay has a row the sheet lacks: " + Describe(key));
    else if (!(it->second == r))
      broken.push_back("replay differs: " + Describe(key));
  }
  for (const auto& [key, r] : actual) {
    if (!expected.count(key)) broken.push_back("sheet has a row the replay lacks: " + Describe(key));
  }
  return broken;
}

// Every invariant at once.
inline std::vector<std::string> CheckBooks(store::Database& db, const std::string& openingDate) {
  std::vector<std::string> broken = CheckSheetRows(db);
  for (std::string& b : CheckClosingsSumToZero(db)) broken.push_back(std::move(b));
  for (std::string& b : CheckReplay(db, openingDate)) broken.push_back(std::move(b));
  return broken;
}

}  // namespace velk::testing
