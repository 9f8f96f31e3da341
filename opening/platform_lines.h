// What the main dialog of the opening-accounts client shows, without widgets: the lines of
// its asset, liability and owner's-equity lists and their totals, from the ledger table and
// the opening rows of each ledger.
//
// Assets (Style 1, except 1271, whose goods have a list of their own) and liabilities
// (Style 2): per ledger a head line "【name】 合计：" with the sum of its rows, and, while the
// ledger is expanded, one detail line per row:
//   1001 1002 1472 1601      the sub-account
//   1122 1123 2001 2202 2203 the business relation
//   1221 2241                the business relation, else the member
//   1261                     relation & goods[model][unit], note "quantity X unit price"
//   1405                     goods[model][unit],           note "quantity X unit price"
//   1472                     note "摊销期：n个月"
// Owner's equity (Style 4): head lines only, with the money of the ledger's row when it has
// exactly one, else 0.00. Sums and totals are added in cents; a money that did not fit its
// answer field makes its sum "######". A ledger whose rows did not come (the request failed)
// shows no money in its head line and its list no total: 0.00, or a total without it, would
// pass for what the books hold.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "clientnet/cent_sum.h"
#include "clientnet/opening_requests.h"

namespace velk::opening {

inline constexpr int LEDGER_STYLE_LIABILITY = 2;
inline constexpr int LEDGER_STYLE_EQUITY = 4;

// The widest money the lists show whole: the sums an enterprise opens its books with, a
// paid-in capital of ten million and more, to ten digits before the point.
inline constexpr const char* kWidestOpeningMoney = "-9999999999.99";

// One ledger of the main dialog's table (request 50141), in the answer's order.
struct LedgerEntry {
  int Style = 0;  // 1 assets, 2 liabilities, 4 owner's equity, others shown nowhere
  int LedgerId = 0;
  std::string LedgerName;
  bool Expanded = false;
  std::string Note;  // the ledger's remark, the lists' tool tip
};

// A sum of money in cents that remembers a money it could not read.
using clientnet::CentSum;

enum class LineKind { kDetail = 0, kHead = 1 };

struct PlatformLine {
  LineKind kind = LineKind::kHead;
  int ledgerIndex = 0;  // into the ledger table
  std::string text[3];  // name, money, note
};

struct PlatformList {
  std::vector<PlatformLine> lines;
  CentSum total;
  bool complete = true;  // every ledger's rows came
  // "合计：<total>"; nothing when a ledger's rows did not come.
  std::string TotalText() const { return complete ? "合计：" + total.Text() : std::string(); }
};

// The rows of a ledger as request 50241 gives them; nothing when the request failed.
using RowsOfLedger = std::function<std::optional<std::vector<clientnet::_OPENING_ROW>>(int ledgerId)>;

// The lines of the list of one style (1, 2 or 4).
PlatformList PlatformLines(int style, const std::vector<LedgerEntry>& ledgers, const RowsOfLedger& rowsOf);

// The texts of a detail line of the ledger: its name (after two blanks) and its note.
std::string DetailName(int ledgerId, const clientnet::_OPENING_ROW& row);
std::string DetailNote(int ledgerId, const clientnet::_OPENING_ROW& row);

// The cells of a consigned-in goods row: consignor, storage area, goods[model][unit], quantity.
std::vector<std::string> ConsignedInCells(const clientnet::_OPENING_ROW& row);
// "name[model][unit]".
std::string GoodsText(const clientnet::_OPENING_ROW& row);

}  // namespace velk::opening
