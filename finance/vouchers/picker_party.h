// What the id picker of the picker-shape voucher dialogs holds (an enterprise member or a
// business partner, as CSelectIdCtrl shows its choice), and how such a dialog reads the
// party's balance on one current-account ledger with request 50583.
//
// The balance key names the party in the dimension its kind takes: a business partner by
// BsRelationId (MemberId 0), a member by MemberId (BsRelationId 0); no sub-account or goods.
// The server keeps balances debit-positive, so a dialog that shows a credit-side ledger
// (a debt the enterprise owes) turns the sign; the shown text is never "-0.00".
#pragma once

#include <cstdint>
#include <string>

#include "clientnet/finsheet_requests.h"

namespace velk::finance {

inline constexpr int PARTY_MEMBER = 1;             // the picker's id type of an enterprise member
inline constexpr int PARTY_PARTNER = 2;            // of a business partner
inline constexpr int PARTY_MEMBER_OR_PARTNER = 3;  // a picker that offers both

struct PickedParty {
  int type = 0;  // PARTY_MEMBER or PARTY_PARTNER
  int id = 0;
  std::string name;
  std::uint8_t style = 0;

  bool IsMember() const { return type == PARTY_MEMBER; }
};

// The 50583 key of the party's latest line on the ledger on or before the date.
clientnet::_FINSHEETLINE BalanceKey(int ledger, const PickedParty& party, const std::string& date);

// The balance as a dialog shows it: the closing sum, negated for a credit-side ledger, in
// whole cents (never -0).
double ShownBalance(double closeSum, bool creditSide);

}  // namespace velk::finance
