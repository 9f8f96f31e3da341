// The receivable collection voucher without widgets: the rows of a partner's open
// receivable items (request 50586) as the item list shows them, the write-off typed into a
// row's cell, and the voucher that Generate makes of the written-off items.
//
// Items by Style: 1 carried from the opening accounts, 2 operating income not yet settled,
// 3 a goods sale not yet settled (written off by quantity), 4 funds lent out; any other
// style shows no type text and takes no write-off.
//
// The voucher, sub-number by sub-number (line numbers counted within each):
//   1  the money received (cash or bank: R) or the balance settled against (advance
//      receipts, payables, other payables: T) as the debit; the surplus R - T credited to
//      the advance receipts 2203; one credit to the receivables 1122 per written-off item of
//      style 1 or 4, keeping its memo item; one credit to 1122 for all of styles 2 and 3.
//   2  per item of style 2 or 3, in list order: the in-transit revenue (10000003 or
//      10000004, keeping the memo item) moved to the realised revenue (10000001 or 10000002).
//   3  per item of style 3, in list order: the in-transit cost 10000004 moved to the
//      realised cost 10000002, for the written-off quantity's part of the cost the goods
//      still carry in transit (50583 on 6401/10000004 for the item's member, partner and
//      goods), rounded once to the cent; items on one key take their shares one after the
//      other, so writing off all of them moves all of the cost (stock_takings.h).
// Every cost is asked before any line is made: a failed request refuses with the server's
// text, a quantity without a cost in transit with the row's "[第n行]" message.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clientnet/cent_sum.h"
#include "clientnet/finsheet_requests.h"
#include "clientnet/ledger_book_requests.h"
#include "finance/vouchers/picker_party.h"
#include "finance/vouchers/voucher_draft.h"

namespace velk::finance::collect {

using clientnet::_RECEIVABLE_ITEM;

// The item list's columns.
inline constexpr int kColumns = 9;
inline constexpr int COL_MONEY = 7;     // "核销金额": the write-off money
inline constexpr int COL_QUANTITY = 8;  // "核销数量": the write-off quantity of a goods sale

struct Column {
  const char* heading;
  int width;
  int format;  // LVCFMT_LEFT 0, LVCFMT_RIGHT 1
};
extern const std::array<Column, kColumns> kItemColumns;

// The ledger combo's items: where the money comes from, or what it is settled against.
inline constexpr int kCollectWayCount = 5;
struct SettleWay {
  const char* text;
  int ledger;
  const char* ledgerName;  // as the first line names it
  const char* caption;     // the caption edit beside the amount
  bool received;           // money received (amount typed, surplus box) or a balance
};
extern const std::array<SettleWay, kCollectWayCount> kCollectWays;
const SettleWay* SettleWayAt(int index);

// The text of an item's style, and the column its write-off is typed into (none: -1).
const char* StyleText(int style);
int EditableColumn(int style);

// The cells of an item's row, write-off cells empty.
std::array<std::string, kColumns> ItemCells(const _RECEIVABLE_ITEM& item);

// Enter in the cell editor: the column's text read as a whole quantity or an amount of at
// most two decimals; a text that is not written as one is refused as such
// (clientnet/figure_format.h), a write-off above what is open (or too large to read) with
// the column's message; the edit stays open.
struct CellCommit {
  const char* refusal = nullptr;
  std::string moneyText;     // column 7
  std::string quantityText;  // column 8 (a quantity commit only)
};
inline constexpr const char* kQuantityAboveOpenText = "核销数量不能大于未结款数量";
inline constexpr const char* kMoneyAboveOpenText = "核销金额不能大于未结款金额";
CellCommit CommitWriteOff(const _RECEIVABLE_ITEM& item, int column, std::string_view editorText);

// The total of the write-off money cells, in cents.
clientnet::CentSum WriteOffTotal(const std::vector<std::string>& moneyCells);

// Generate's checks and their messages.
inline constexpr const char* kNoPartnerText = "请选择往来单位！";
inline constexpr const char* kNoAccountText = "请选择收款或核销帐户明细科目！";
inline constexpr const char* kReceivedBelowText = "收到款项金额小于核销总金额，无法处理！";
inline constexpr const char* kReceivedAboveText = "收到款项金额大于核销总金额，请选择[余款记入预收帐款]后再进行处理！";
inline constexpr const char* kAdvanceBelowText = "预收款余额小于核销金额，无法处理！";
inline constexpr const char* kPayableBelowText = "应付帐款余额小于核销金额，无法处理！";
inline constexpr const char* kZeroTotalText = "收款核销金额不能为零！";

struct CollectInputs {
  std::optional<PickedParty> partner;
  std::optional<ChosenItem> detail;
  std::optional<ChosenMember> handler;
  int settleWay = -1;
  std::string receivedText;  // the amount edit: R
  std::string totalText;     // the total edit: T
  bool surplusToAdvance = false;
  std::vector<_RECEIVABLE_ITEM> items;     // row i is item i
  std::vector<std::string> moneyCells;     // column 7 of each row
  std::vector<std::string> quantityCells;  // column 8 of each row
};

// 50583 for a key (the line holds the key; its sums come back into it).
using LatestLine = std::function<clientnet::_NET_RESULT(clientnet::_FINSHEETLINE*)>;

VoucherDraft MakeCollectVoucher(const CollectInputs& in, const VoucherMaker& maker, const LatestLine& latestLine);

}  // namespace velk::finance::collect
