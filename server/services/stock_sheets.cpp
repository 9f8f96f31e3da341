// The day rows of InvtSheet and ConsignSheet; see stock_sheets.h. Both sheets are moved by
// one routine, told by a SheetLayout which columns the sheet has and how its balances are
// made. Column names in the statements come only from these layouts; values are bound.
#include "server/services/stock_sheets.h"

#include <span>
#include <string>
#include <vector>

#include "wire/codes.h"

namespace velk::server {
namespace {

struct Term {
  int move;  // index into the sheet's movement columns
  int sign;
};

// A closing balance: its opening, what moves it, and the side it must stay on
// (side * closing >= 0).
struct Balance {
  std::string_view closing;
  std::string_view opening;
  std::span<const Term> terms;
  int side;
};

struct SheetLayout {
  std::string_view table;
  std::span<const std::string_view> keys;  // key columns, in insert order
  std::span<const std::string_view> moves;
  std::span<const Balance> balances;
  std::string (*idString)(std::span<const int> keys);
};

// ---- InvtSheet ----
constexpr std::string_view kInvtKeys[] = {"SubId", "InventoryId"};
constexpr std::string_view kInvtMoves[] = {"Purchasing", "Selling",       "Merging",        "Spliting", "Gain",
                                           "Lost",       "ConsignmentIn", "ConsignmentOut", "AllocIn",  "AllocOut"};
static_assert(std::size(kInvtMoves) == kInvtMoveCount);
constexpr Term kStockTerms[] = {{kPurchasing, 1}, {kSelling, -1}, {kMerging, 1},       {kSpliting, -1},
                                {kGain, 1},       {kLost, -1},    {kConsignmentIn, 1}, {kConsignmentOut, -1},
                                {kAllocIn, 1},    {kAllocOut, -1}};
constexpr Balance kInvtBalances[] = {{"Closing", "Opening", kStockTerms, 1}};

std::string InvtIdString(std::span<const int> k) { return wire::InvtSheetKey(k[0], k[1]); }

constexpr SheetLayout kInvtSheet = {"InvtSheet", kInvtKeys, kInvtMoves, kInvtBalances, InvtIdString};

// ---- ConsignSheet ----
constexpr std::string_view kConsignKeys[] = {"SubId", "InventoryId", "BsRelationId"};
constexpr std::string_view kConsignMoves[] = {"DebitIn", "DebitOut", "CreditIn", "CreditOut"};
static_assert(std::size(kConsignMoves) == kConsignMoveCount);
constexpr Term kHeldTerms[] = {{kDebitIn, 1}, {kCreditIn, -1}};
constexpr Term kGivenTerms[] = {{kDebitOut, 1}, {kCreditOut, -1}};
constexpr Balance kConsignBalances[] = {{"CloseIn", "OpenIn", kHeldTerms, 1}, {"CloseOut", "OpenOut", kGivenTerms, -1}};

std::string ConsignIdString(std::span<const int> k) { return wire::ConsignSheetKey(k[2], k[0], k[1]); }

constexpr SheetLayout kConsignSheet = {"ConsignSheet", kConsignKeys, kConsignMoves, kConsignBalances, ConsignIdString};

// ---- the shared routine ----

// "a,b,c" of the names.
template <class Names>
std::string Joined(const Names& names) {
  std::string out;
  for (std::string_view n : names) out += (out.empty() ? "" : ",") + std::string(n);
  return out;
}

std::vector<std::string_view> Openings(const SheetLayout& s) {
  std::vector<std::string_view> v;
  for (const Balance& b : s.balances) v.push_back(b.opening);
  return v;
}

std::vector<std::string_view> Closings(const SheetLayout& s) {
  std::vector<std::string_view> v;
  for (const Balance& b : s.balances) v.push_back(b.closing);
  return v;
}

// " and <key>=?<first> and ..." over the key columns.
std::string KeyCondition(const SheetLayout& s, int first) {
  std::string sql;
  for (std::string_view k : s.keys) sql += " and " + std::string(k) + "=?" + std::to_string(first++);
  return sql;
}

// The statements of one sheet. The day's row: TakeDate ?1, keys from ?2; the latest row:
// keys from ?1.
struct SheetSql {
  std::string today, latest, remove, insert;
  explicit SheetSql(const SheetLayout& s) {
    const std::string table(s.table);
    const std::string day = " where TakeDate=?1" + KeyCondition(s, 2);
    today = "select " + Joined(Openings(s)) + "," + Joined(s.moves) + " from " + table + day;
    latest = "select " + Joined(Closings(s)) + " from " + table + " where 1=1" + KeyCondition(s, 1) +
             " order by TakeDate desc limit 1";
    remove = "delete from " + table + day;
    const std::size_t values = 2 + s.keys.size() + 2 * s.balances.size() + s.moves.size();
    std::string marks;
    for (std::size_t i = 1; i <= values; ++i) marks += (i > 1 ? ",?" : "?") + std::to_string(i);
    insert = "insert into " + table + "(TakeDate," + Joined(s.keys) + "," + Joined(Openings(s)) + "," +
             Joined(s.moves) + "," + Joined(Closings(s)) + ",IdString) values(" + marks + ")";
  }
};

void BindKeys(store::Statement& st, int first, std::span<const int> keys) {
  for (int k : keys) st.Bind(first++, k);
}

struct DayRow {
  bool exists = false;
  std::vector<long long> openings;  // one per balance
  std::vector<long long> moves;
};

// The day's row when there is exactly one, else a fresh row that opens with the latest
// earlier closings (0 for a key that never moved).
DayRow ReadDayRow(store::Database& db, const SheetLayout& s, const SheetSql& sql, const std::string& date,
                  std::span<const int> keys) {
  DayRow row;
  store::Statement today = db.Prepare(sql.today);
  today.Bind(1, date);
  BindKeys(today, 2, keys);
  int found = 0;
  std::vector<long long> values;
  while (found < 2 && today.Step()) {
    ++found;
    for (int i = 0; i < today.ColumnCount(); ++i) values.push_back(today.Int(i));
  }
  const auto split = static_cast<std::ptrdiff_t>(s.balances.size());
  if (found == 1) {
    row.exists = true;
    row.openings.assign(values.begin(), values.begin() + split);
    row.moves.assign(values.begin() + split, values.end());
    return row;
  }
  row.moves.assign(s.moves.size(), 0);
  store::Statement latest = db.Prepare(sql.latest);
  BindKeys(latest, 1, keys);
  const bool any = latest.Step();
  for (int i = 0; i < static_cast<int>(split); ++i) row.openings.push_back(any ? latest.Int(i) : 0);
  return row;
}

void Run(store::Statement& st) {
  while (st.Step()) {
  }
}

bool MoveDayRow(store::Database& db, const SheetLayout& s, const SheetSql& sql, const std::string& date,
                std::span<const int> keys, std::span<const long long> deltas) {
  DayRow row = ReadDayRow(db, s, sql, date, keys);
  for (std::size_t i = 0; i < row.moves.size(); ++i) row.moves[i] += deltas[i];
  std::vector<long long> closings;
  for (std::size_t b = 0; b < s.balances.size(); ++b) {
    long long c = row.openings[b];
    for (const Term& t : s.balances[b].terms) c += t.sign * row.moves[static_cast<std::size_t>(t.move)];
    if (s.balances[b].side * c < 0) return false;
    closings.push_back(c);
  }
  if (row.exists) {
    store::Statement remove = db.Prepare(sql.remove);
    remove.Bind(1, date);
    BindKeys(remove, 2, keys);
    Run(remove);
  }
  store::Statement insert = db.Prepare(sql.insert);
  int p = 1;
  insert.Bind(p++, date);
  for (int k : keys) insert.Bind(p++, k);
  for (const auto* list : {&row.openings, &row.moves, &closings})
    for (long long v : *list) insert.Bind(p++, v);
  insert.Bind(p, s.idString(keys));
  Run(insert);
  return true;
}

}  // namespace

bool MoveInvtSheet(store::Database& db, const std::string& date, int subId, int inventoryId, const InvtDeltas& deltas) {
  static const SheetSql sql(kInvtSheet);  // the statements never change: made once
  const int keys[] = {subId, inventoryId};
  return MoveDayRow(db, kInvtSheet, sql, date, keys, deltas);
}

bool MoveConsignSheet(store::Database& db, const std::string& date, int subId, int inventoryId, int bsRelationId,
                      const ConsignDeltas& deltas) {
  static const SheetSql sql(kConsignSheet);
  const int keys[] = {subId, inventoryId, bsRelationId};
  return MoveDayRow(db, kConsignSheet, sql, date, keys, deltas);
}

}  // namespace velk::server
