// The table of stock movements by business type; see stock_movements.h.
#include "server/services/stock_movements.h"

#include <span>

#include "wire/codes.h"

namespace velk::server {
namespace {

using namespace wire;

// kAny matches every action type, kIn matches only ACT_IN, and kNotIn matches every other action.
// A type's kIn and kNotIn pair therefore covers all of its actions with no overlap.
enum class Action { kAny, kIn, kNotIn };

struct Move {
  int column;  // InvtMove or ConsignMove
  // Multiplied by the amount. For example, sign -1 with an amount of 5 takes 5 from the column,
  // and a red-ink row's negative amount puts it back.
  int sign;
};

struct Effect {
  int businessType;
  Action action;
  // Either span can be kNone, for a type that leaves that sheet unmoved.
  std::span<const Move> invt;
  std::span<const Move> consign;
};

constexpr Move kPurchase[] = {{kPurchasing, 1}};
constexpr Move kSell[] = {{kSelling, 1}};
constexpr Move kMerge[] = {{kMerging, 1}};
constexpr Move kSplit[] = {{kSpliting, 1}};
constexpr Move kGainMove[] = {{kGain, 1}};
constexpr Move kLoss[] = {{kLost, 1}};
constexpr Move kHeldIn[] = {{kConsignmentIn, 1}};
constexpr Move kHeldBack[] = {{kConsignmentIn, -1}};
constexpr Move kGivenBack[] = {{kConsignmentOut, -1}};
constexpr Move kGivenOut[] = {{kConsignmentOut, 1}};
constexpr Move kHeldPurchased[] = {{kPurchasing, 1}, {kConsignmentIn, -1}};
constexpr Move kGivenSold[] = {{kSelling, 1}, {kConsignmentOut, -1}};
constexpr Move kAllocInMove[] = {{kAllocIn, 1}};
constexpr Move kAllocOutMove[] = {{kAllocOut, 1}};

constexpr Move kDebitInMove[] = {{kDebitIn, 1}};
constexpr Move kCreditInMove[] = {{kCreditIn, 1}};
constexpr Move kDebitOutMove[] = {{kDebitOut, 1}};
constexpr Move kCreditOutMove[] = {{kCreditOut, 1}};

constexpr std::span<const Move> kNone;

// Each type has either one kAny entry or a disjoint kIn/kNotIn pair, so at most one entry matches
// a given type and action. Types that are not listed match nothing.
constexpr Effect kEffects[] = {
    {BT_PURCHASE, Action::kAny, kPurchase, kNone},
    {BT_SALES, Action::kAny, kSell, kNone},
    {BT_SPLITMERGE, Action::kIn, kMerge, kNone},
    {BT_SPLITMERGE, Action::kNotIn, kSplit, kNone},
    {BT_PROFITLOSS, Action::kIn, kGainMove, kNone},
    {BT_PROFITLOSS, Action::kNotIn, kLoss, kNone},
    {BT_CONSIGNIN, Action::kIn, kHeldIn, kDebitInMove},
    {BT_CONSIGNIN, Action::kNotIn, kHeldBack, kCreditInMove},
    {BT_CONSIGNOUT, Action::kIn, kGivenBack, kDebitOutMove},
    {BT_CONSIGNOUT, Action::kNotIn, kGivenOut, kCreditOutMove},
    {BT_CONSIGNIN_PURCHASE, Action::kAny, kHeldPurchased, kCreditInMove},
    {BT_CONSIGNOUT_SALES, Action::kAny, kGivenSold, kDebitOutMove},
    {BT_ALLOCATION, Action::kIn, kAllocInMove, kNone},
    {BT_ALLOCATION, Action::kNotIn, kAllocOutMove, kNone},
};

bool Matches(Action a, int actionType) {
  switch (a) {
    case Action::kAny: return true;
    case Action::kIn: return actionType == ACT_IN;
    case Action::kNotIn: return actionType != ACT_IN;
  }
  return false;
}

template <std::size_t N>
void Apply(std::array<long long, N>& deltas, std::span<const Move> moves, long long amount) {
  for (const Move& m : moves) {
    const auto column = static_cast<std::size_t>(m.column);
    // Columns at or beyond N are skipped, so a move naming a column the delta array lacks changes
    // nothing.
    if (column < N) deltas[column] += m.sign * amount;
  }
}

struct JournalSplit {
  int businessType;
  JournalEntry rows[2];
};

// Types 7 and 8 each become two journal rows, written in the listed order.
constexpr JournalSplit kJournalSplits[] = {
    {BT_CONSIGNIN_PURCHASE, {{BT_CONSIGNIN, ACT_OUT}, {BT_PURCHASE, ACT_IN}}},
    {BT_CONSIGNOUT_SALES, {{BT_CONSIGNOUT, ACT_IN}, {BT_SALES, ACT_OUT}}},
};

}  // namespace

StockMovement MovementOf(int businessType, int actionType, long long amount) {
  StockMovement m;
  for (const Effect& e : kEffects) {
    if (e.businessType != businessType || !Matches(e.action, actionType)) continue;
    Apply(m.invt, e.invt, amount);
    Apply(m.consign, e.consign, amount);
    // The flag comes from the matched entry alone. When no entry matches, it stays false and every
    // delta stays zero.
    m.consigns = !e.consign.empty();
    break;
  }
  return m;
}

std::vector<JournalEntry> JournalOf(int businessType, int actionType) {
  for (const JournalSplit& s : kJournalSplits)
    if (s.businessType == businessType) return {s.rows[0], s.rows[1]};
  // Any other type is journalled as one row with its own type and action.
  return {{businessType, actionType}};
}

}  // namespace velk::server
