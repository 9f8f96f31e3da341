// See holding_voucher_rules.h.
#include "finance/vouchers/holding_voucher_rules.h"

#include "clientnet/money_share.h"
#include "platform/text/number.h"
#include "wire/codes.h"

namespace velk::finance::holding {
namespace {

// Decides one check against the input; true means the check refuses it. The amount is turned into
// cents once, so the zero and sign tests are made on whole cents.
bool Fails(Check check, const HoldingVoucherInput& in) {
  const std::int64_t amount = text::ToCents(in.amount);
  switch (check) {
    case Check::OwnerChosen: return !in.owner.chosen;
    case Check::ReceiverChosen: return !in.receiver.chosen;
    case Check::CounterpartyChosen: return !in.counterparty.chosen;
    case Check::ItemChosen: return !in.item.chosen();
    case Check::SettleAccountChosen: return !in.settleAccount.chosen();
    case Check::QuantityNotZero: return in.quantity == 0;
    case Check::QuantityPositive: return in.quantity <= 0;
    // With no record at the selection the holding counts as 0, so any positive quantity is
    // refused. A record of 5 with 6 typed gives 6 > 5, which is refused.
    case Check::QuantityWithinHolding: return in.quantity > (in.record ? in.record->quantity : 0);
    case Check::AmountNotZero: return amount == 0;
    case Check::AmountPositive: return amount <= 0;
    // Both sides are in cents, so an amount that differs from the record's value by less than a
    // cent still passes.
    case Check::AmountWithinRecord: return amount > text::ToCents(in.record ? in.record->value : 0);
    // Tests against the value shown in 1026, not against the record, so it works for dialogs that
    // keep no holdings array.
    case Check::AmountWithinShown: return amount > text::ToCents(in.shownValue);
  }
  // Reached only for a value outside the enum, and such a check never refuses.
  return false;
}

struct LedgerNameOf {
  int ledger;
  const char* name;
};
// Each ledger id the lines can carry, with its shown name. LedgerName scans this table in order.
constexpr LedgerNameOf kLedgerNames[] = {
    {wire::LEDGER_CASH, "现金"},
    {wire::LEDGER_BANK, "银行存款"},
    {wire::LEDGER_OTHER_RECEIVABLE, "其他应收款"},
    {wire::LEDGER_DEFERRED, "待摊项目"},
    {wire::LEDGER_FIXED_ASSET, "固定资产"},
    {wire::LEDGER_OTHER_PAYABLE, "其他应付款"},
    {wire::LEDGER_NONOP_INCOME, "营业外收入"},
    {wire::LEDGER_EXPENSE, "经营管理费用"},
    {wire::LEDGER_NONOP_EXPENSE, "营业外支出"},
};

// Only the holding's own ledger line gets a flag; the settlement, income and expense lines get 0.
std::uint8_t FlagOf(int ledger) {
  if (ledger == wire::LEDGER_FIXED_ASSET) return wire::VFLAG_ASSET;
  if (ledger == wire::LEDGER_DEFERRED) return wire::VFLAG_DEFERRED;
  return 0;
}

// BookValue takes the share of the shown value that the typed quantity is of the shown quantity.
// With 3 shown worth 100.00 and 1 typed, this gives 33.33.
double MoneyOfLine(MoneyOf money, const HoldingVoucherInput& in) {
  switch (money) {
    case MoneyOf::Amount: return in.amount;
    case MoneyOf::BookValue: return BookValueOfPart(in.quantity, in.shownQuantity, in.shownValue);
    case MoneyOf::ShownValue: return in.shownValue;
  }
  return 0;
}

// The Settlement case depends on the method. The Depreciation and Amortization cases put the same
// fixed sub-account on the line whatever item is chosen.
void SetSub(LineValues& line, SubOf sub, const HoldingVoucherInput& in, int method) {
  switch (sub) {
    case SubOf::None: return;
    case SubOf::Item:
      line.SubId = in.item.id;
      line.SubName = in.item.text;
      return;
    case SubOf::Settlement:
      // Other payables and receivables are kept per relation, not per sub-account: the one
      // item of 1136 only stands for the counterparty.
      if (method == kMethodOther) return;
      line.SubId = in.settleAccount.id;
      line.SubName = in.settleAccount.text;
      return;
    case SubOf::Depreciation:
      line.SubId = wire::SUBACC_DEPRECIATION;
      line.SubName = "固定资产折旧";
      return;
    case SubOf::Amortization:
      line.SubId = wire::SUBACC_AMORTIZATION;
      line.SubName = "待摊摊销";
      return;
  }
}

// Chooses the owner or receiver picker; MemberOf::None leaves the member fields as the line was
// made.
void SetMember(LineValues& line, MemberOf member, const HoldingVoucherInput& in) {
  const PickedId* who = member == MemberOf::Owner ? &in.owner : member == MemberOf::Receiver ? &in.receiver : nullptr;
  if (who == nullptr) return;
  line.MemberId = who->id;
  line.MemberStyle = static_cast<std::uint8_t>(who->style);
  line.MemberName = who->name;
}

}  // namespace

// Runs the checks in the dialog's order and stops at the first refusal, so the user sees one
// message at a time. An empty list gives nullptr.
const char* FirstFailedCheck(const std::vector<CheckDef>& checks, const HoldingVoucherInput& in) {
  for (const CheckDef& c : checks) {
    if (Fails(c.check, in)) return c.message;
  }
  return nullptr;
}

double BookValueOfPart(std::int64_t q, std::int64_t Q, double V) {
  // Q 0: no holding to take a part of (the checks refuse it first): 0.
  return clientnet::ShareOfMoney(V, Q, q);
}

// The settlement side matters only for the other method. Cash and bank give the same ledger for
// paying and receiving. Any other index, including -1 for no choice, gives 0.
int SettlementLedger(Settlement settlement, int method) {
  switch (method) {
    case kMethodCash: return wire::LEDGER_CASH;
    case kMethodBank: return wire::LEDGER_BANK;
    case kMethodOther:
      return settlement == Settlement::Receive ? wire::LEDGER_OTHER_RECEIVABLE : wire::LEDGER_OTHER_PAYABLE;
    default: return 0;
  }
}

const char* SettlementLedgerText(Settlement settlement, int method) {
  const int ledger = SettlementLedger(settlement, method);
  // Gives an empty text rather than nullptr when no method is chosen, so 1135 shows blank.
  return ledger == 0 ? "" : LedgerName(ledger);
}

// The items follow kMethodCash, kMethodBank and kMethodOther, so the combo's index is the method.
// Settlement::None gives no items.
std::vector<const char*> SettlementMethods(Settlement settlement) {
  if (settlement == Settlement::Receive) return {"现金收款", "银行转帐收款", "记入其他应收款"};
  if (settlement == Settlement::Pay) return {"现金支付", "银行转帐支付", "记入其他应付款"};
  return {};
}

const char* LedgerName(int ledger) {
  for (const LedgerNameOf& l : kLedgerNames) {
    if (l.ledger == ledger) return l.name;
  }
  // An unknown ledger gives "" rather than nullptr, so the result can always be assigned to a
  // line's name.
  return "";
}

VoucherLines HoldingVoucherLines(const std::vector<LineRule>& entries, Settlement settlement,
                                 const std::string& summary, const HoldingVoucherInput& in, const VoucherMaker& maker) {
  // The builder gets the maker and summary once for all lines.
  VoucherBuilder voucher(maker, summary);
  for (const LineRule& entry : entries) {
    // Each line starts fresh, so the fields a rule does not set keep their defaults.
    LineValues line;
    line.TabId = static_cast<std::uint8_t>(entry.tab);
    // A settlement line with no method chosen gets ledger 0 and an empty name.
    line.LedgerId = entry.ledgerOf == LedgerOf::Settlement ? SettlementLedger(settlement, in.method) : entry.ledger;
    line.LedgerName = LedgerName(line.LedgerId);
    // The method is passed so that, with kMethodOther, the settlement line keeps no sub-account.
    SetSub(line, entry.sub, in, in.method);
    SetMember(line, entry.member, in);
    if (entry.counterparty) {
      line.BsRelationId = in.counterparty.id;
      line.BsRelationName = in.counterparty.name;
    }
    line.ActionType = entry.side;
    // The typed quantity is narrowed to int. Lines whose rule carries no quantity get 0.
    line.Amount = entry.quantity ? static_cast<int>(in.quantity) : 0;
    line.SumofMoney = MoneyOfLine(entry.money, in);
    // The flag must follow the ledger assignment, since it is read from the resolved ledger.
    line.Flag = FlagOf(line.LedgerId);
    voucher.Add(line);
  }
  return voucher.Take();
}

}  // namespace velk::finance::holding
