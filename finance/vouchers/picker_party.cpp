// See picker_party.h.
#include "finance/vouchers/picker_party.h"

#include "platform/text/number.h"

namespace velk::finance {

// Only the dimension of the party's kind is set; the date selects the latest line on or before it.
clientnet::_FINSHEETLINE BalanceKey(int ledger, const PickedParty& party, const std::string& date) {
  clientnet::_FINSHEETLINE key;
  key.CountDate = date;
  key.LedgerId = ledger;
  if (party.IsMember()) {
    key.MemberId = party.id;
  } else {
    key.BsRelationId = party.id;
  }
  return key;
}

// Rounding to whole cents happens before the sign turns, so a credit-side close of 150.00 shows
// -150.00.
double ShownBalance(double closeSum, bool creditSide) {
  const std::int64_t cents = text::ToCents(closeSum);
  // 0 - 0 is +0: a zero balance never reads "-0.00".
  return text::FromCents(creditSide ? 0 - cents : cents);
}

}  // namespace velk::finance
