// See picker_voucher.h.
#include "finance/vouchers/picker_voucher.h"

#include "finance/vouchers/voucher_amount.h"
#include "finance/vouchers/voucher_messages.h"
#include "platform/text/number.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

// Summary picks its text in a fixed order. A category entry always uses the category text, so
// category "罚款收入" and party name N give "罚款收入-N". Otherwise the write-off pair is used only in the
// third mode and only where the entry gives a write-off prefix. Every other case uses the ordinary
// prefix and suffix. Dereferencing in.party relies on MakePickerVoucher refusing an absent party
// before it calls Summary.
std::string Summary(const PickerVoucherKind& kind, const PickerInputs& in) {
  const std::string& name = in.party->name;
  if (kind.summaryOfCategory) return in.categoryText + "-" + name;
  if (in.mode == kThirdMode && kind.writeOffPrefix != nullptr) {
    return kind.writeOffPrefix + name + kind.writeOffSuffix;
  }
  return kind.summaryPrefix + name + kind.summarySuffix;
}

// The parties both lines name: the handler and the partner, or the party by its kind.
void SetParties(const PickerVoucherKind& kind, const PickerInputs& in, LineValues& line) {
  const PickedParty& party = *in.party;
  // With a handler, the handler fills the member fields and the party fills the relation fields.
  // Without one, IsMember decides which of the two dimensions the party lands in.
  if (kind.hasHandler) {
    line.MemberId = in.handler->id;
    line.MemberName = in.handler->name;
    line.MemberStyle = in.handler->style;
    line.BsRelationId = party.id;
    line.BsRelationName = party.name;
  } else if (party.IsMember()) {
    line.MemberId = party.id;
    line.MemberName = party.name;
    line.MemberStyle = party.style;
  } else {
    line.BsRelationId = party.id;
    line.BsRelationName = party.name;
  }
}

}  // namespace

VoucherDraft MakePickerVoucher(const PickerVoucherKind& kind, const PickerInputs& in, const VoucherMaker& maker) {
  // A write-off needs both a write-off entry and the third mode. For example, kPayableRepayKind in
  // mode 0 or 1 is no write-off, so the detail check still applies.
  const bool writeOff = kind.third == ThirdWay::WriteOff && in.mode == kThirdMode;
  const bool hasCategory = kind.categoryId != 0;
  const bool hasBalance = kind.aboveBalanceText != nullptr;
  // FirstFailure returns the message of the first true condition in list order, so a missing party
  // is reported before anything else. The balance check compares cents: an amount of 120.00
  // against a balance of 100.00 is refused, and an equal amount passes.
  if (const char* refusal = FirstFailure({
          {!in.party, kind.noPartyText},
          {hasCategory && in.category < 0, kind.noCategoryText},
          {!writeOff && !in.detail, kNoSettleAccountText},
          {kind.hasHandler && !in.handler, kNoHandlerText},
          {IsZeroAmount(in.amount), kind.zeroText},
          {hasBalance && text::ToCents(in.balance) < text::ToCents(in.amount), kind.aboveBalanceText},
      })) {
    return VoucherDraft::Refuse(refusal);
  }

  LineValues main{.LedgerId = kind.mainLedger.id,
                  .LedgerName = kind.mainLedger.name,
                  .ActionType = kind.mainSide,
                  .SumofMoney = in.amount};
  SetParties(kind, in, main);

  // The settlement line takes the opposite side with the same amount, so the two lines balance.
  LineValues settle{.ActionType = OtherSide(kind.mainSide), .SumofMoney = in.amount};
  // in.detail is dereferenced here. The detail check above demands it in every case but a
  // write-off.
  if (const std::optional<LedgerRef> money = MoneyLedgerAt(in.mode)) {
    settle.LedgerId = money->id;
    settle.LedgerName = money->name;
    settle.SubId = static_cast<int>(in.detail->id);
    settle.SubName = in.detail->name;
  } else {
    // The third ledger carries no sub-account; the detail combo's item is not copied into this
    // line.
    settle.LedgerId = kind.thirdLedger.id;
    settle.LedgerName = kind.thirdLedger.name;
  }
  // A write-off settlement line names no party.
  if (!writeOff) SetParties(kind, in, settle);

  VoucherBuilder voucher(maker, Summary(kind, in));
  voucher.Add(main).Add(settle);
  return VoucherDraft::Of(voucher.Take());
}

// A new category index is returned only when all of these hold: the entry has categories, a party
// is given, that party is a member, and index 0 is chosen. For example, the expense entry with
// four categories, a member and index 0 gives 3; any other case gives nullopt.
std::optional<int> CategoryForParty(const PickerVoucherKind& kind, const PickedParty* party, int category) {
  if (kind.categoryId == 0 || party == nullptr || !party->IsMember() || category != 0) return std::nullopt;
  return static_cast<int>(kind.categories.size()) - 1;
}

// The cash or bank modes give the money ledger's name, and the third mode gives the entry's third
// ledger. Any other mode, such as -1, gives nullptr.
const char* ModeLedgerText(const PickerVoucherKind& kind, int mode) {
  if (const std::optional<LedgerRef> money = MoneyLedgerAt(mode)) return money->name;
  return mode == kThirdMode ? kind.thirdLedger.name : nullptr;
}

}  // namespace velk::finance
