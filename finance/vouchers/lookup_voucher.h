// The lookup-list voucher dialogs without widgets: one table entry per dialog says what
// differs (labels, account positions, who the lines name, checks' messages, lines; the caption
// is its command's, voucher_commands.h), and
// MakeLookupVoucher turns what the controls hold into the dialog's draft. The entries are in
// lookup_voucher_kinds.h, the dialog in lookup_voucher_dlg.h.
//
// Checks, in this order, each with the entry's message: no party (partner or counterpart)
// chosen; no detail selected; (dialogs with a handler list) no handler; the amount is 0.
// Lines, with the common values and the entry's summary:
//   1  the entry's ledger, the position's sub-account of line 1 (mostly none), the entry's
//      side, the position's line-1 flag
//   2  the position's ledger, the selected detail as sub-account where the detail holds
//      sub-accounts (none where it holds the partner), the other side, the position's
//      line-2 flag
// Both lines carry the amount and the same parties: the handler as member and the partner
// as relation; or the counterpart, a member (with the style it was chosen with) or a
// partner, never both.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "finance/vouchers/money_ledgers.h"
#include "finance/vouchers/voucher_draft.h"

namespace velk::finance {

// What fills the detail combo when the account combo is set to a position.
enum class DetailSource {
  SubAccounts,  // the position's ledger's sub-accounts (50142), nothing selected
  PartnerRow,   // the partner list's row (name, item data the partner id), selected; empty without
  BadDebt,      // one item "坏帐计提" (20000003), selected
};

struct SubAccountRef {
  int id = 0;
  const char* name = "";
};

struct AccountChoice {
  const char* text;  // the combo's item
  LedgerRef ledger;  // what line 2 books
  DetailSource detail = DetailSource::SubAccounts;
  SubAccountRef line1Sub{};  // line 1's sub-account at this position
  std::uint8_t line1Flag = 0;
  std::uint8_t line2Flag = 0;
};

// Who the voucher is about: a business partner (CSelectBsRlRecDialog, item data the
// BsRelationId), or a member or a partner (CSelectMbBrRecDialog, item data the kind-and-id
// number, kind_and_id.h).
enum class PartyKind { Partner, Counterpart };

enum class HandlerMode {
  None,    // no handler list
  Lookup,  // list 1070 and button 1138 with the member selection
  Inert,   // list 1070 filled only by the partner's member in charge; 1138 does nothing
};

struct LookupVoucherKind {
  int commandId;     // the make-voucher dialog's command that opens it (and gives its caption)
  const char* note;  // explanation shown at the top, or nullptr
  bool noteIcon;     // the explanation has its icon
  PartyKind party;
  const char* partyLabel;
  const char* partySelectionTitle;
  const char* amountLabel;
  const char* accountGroup;
  std::vector<AccountChoice> accounts;
  HandlerMode handler;
  const char* handlerSelectionTitle;  // HandlerMode::Lookup
  // Check messages, in check order (the handler's is kNoHandlerText).
  const char* noPartyText;
  const char* noDetailText;
  const char* zeroAmountText;
  const char* descript;  // the proposed summary
  LedgerRef line1Ledger;
  int line1Side;  // wire::ACTION_DEBIT or ACTION_CREDIT; line 2 takes the other
};

// What the controls hold at Generate.
struct LookupVoucherInputs {
  std::optional<ChosenItem> party;  // row 0 of 1078: item data, text
  std::uint8_t partyStyle = 0;      // the member style kept with a counterpart row
  int accountPosition = -1;
  std::optional<ChosenItem> detail;
  std::optional<ChosenMember> handler;
  double amount = 0;
};

VoucherDraft MakeLookupVoucher(const LookupVoucherKind& entry, const LookupVoucherInputs& in,
                               const VoucherMaker& maker);

inline constexpr const char* kBadDebtText = "坏帐计提";

}  // namespace velk::finance
