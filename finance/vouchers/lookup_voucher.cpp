// See lookup_voucher.h.
#include "finance/vouchers/lookup_voucher.h"

#include "finance/vouchers/kind_and_id.h"
#include "finance/vouchers/voucher_amount.h"
#include "finance/vouchers/voucher_messages.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

// The member and relation both lines name.
void NameParties(const LookupVoucherKind& entry, const LookupVoucherInputs& in, LineValues& line) {
  // A partner dialog puts the partner on the relation fields (its item data narrowed to int) and,
  // when a handler was chosen, the handler with its style on the member fields.
  if (entry.party == PartyKind::Partner) {
    line.BsRelationId = static_cast<int>(in.party->id);
    line.BsRelationName = in.party->name;
    if (in.handler) {
      line.MemberId = in.handler->id;
      line.MemberName = in.handler->name;
      line.MemberStyle = in.handler->style;
    }
    return;
  }
  // A counterpart row's item data is a kind-and-id number; only the part its kind names gets
  // filled, and the style comes from the list row because the number does not carry it. A kind
  // that is neither member nor partner leaves both parties empty.
  const KindId counterpart = SplitKindAndId(in.party->id);
  if (counterpart.kind == KIND_MEMBER) {
    line.MemberId = counterpart.id;
    line.MemberName = in.party->name;
    line.MemberStyle = in.partyStyle;
  } else if (counterpart.kind == KIND_PARTNER) {
    line.BsRelationId = counterpart.id;
    line.BsRelationName = in.party->name;
  }
}

}  // namespace

VoucherDraft MakeLookupVoucher(const LookupVoucherKind& entry, const LookupVoucherInputs& in,
                               const VoucherMaker& maker) {
  const bool knownPosition = in.accountPosition >= 0 && in.accountPosition < static_cast<int>(entry.accounts.size());
  // The refusal happens before the optionals below are dereferenced, so in.party and in.detail are
  // set and the position is in range from here on.
  if (const char* refusal = FirstFailure({
          {!in.party, entry.noPartyText},
          {!in.detail || !knownPosition, entry.noDetailText},
          {entry.handler != HandlerMode::None && !in.handler, kNoHandlerText},
          {IsZeroAmount(in.amount), entry.zeroAmountText},
      })) {
    return VoucherDraft::Refuse(refusal);
  }
  const AccountChoice& choice = entry.accounts[static_cast<std::size_t>(in.accountPosition)];

  LineValues first{.LedgerId = entry.line1Ledger.id,
                   .LedgerName = entry.line1Ledger.name,
                   .SubId = choice.line1Sub.id,
                   .SubName = choice.line1Sub.name,
                   .ActionType = entry.line1Side,
                   .SumofMoney = in.amount,
                   .Flag = choice.line1Flag};
  NameParties(entry, in, first);

  LineValues second = first;
  second.LedgerId = choice.ledger.id;
  second.LedgerName = choice.ledger.name;
  const bool detailIsSubAccount = choice.detail != DetailSource::PartnerRow;
  second.SubId = detailIsSubAccount ? static_cast<int>(in.detail->id) : 0;
  second.SubName = detailIsSubAccount ? in.detail->name : std::string();
  second.ActionType = OtherSide(entry.line1Side);
  second.Flag = choice.line2Flag;

  VoucherBuilder voucher(maker, entry.descript);
  voucher.Add(first).Add(second);
  return VoucherDraft::Of(voucher.Take());
}

}  // namespace velk::finance
