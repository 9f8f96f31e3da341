// How the fixed-asset and deferred-item voucher dialogs turn what their controls hold into a
// voucher, without widgets: the checks they run (each dialog its own list, in its own order,
// each check with its own message) and the lines they make (each dialog its own table).
// The dialogs and their tables: holding_voucher_kinds.h; the widgets: holding_voucher_dlg.h.
//
// Money is compared in whole cents: "equals 0", "0 or less" and "greater than the value
// held" are decided on cents, never on doubles. The book value of a part that leaves a
// holding is q x V / Q rounded once to the cent as all client money (clientnet/
// money_share.h: 1 of 3 at 100.00 is 33.33, 2 of 3 66.67), and exactly V when the whole
// holding leaves.
//
// Every line carries the signed-in user as maker, the financial date as business date and
// the dialog's summary; LineId counts from 1 within each sub-number; the holding's line
// (ledger 1601 or 1472) carries VFLAG_ASSET or VFLAG_DEFERRED, every other line flag 0;
// bill, goods, remark, reversal and receivable item stay empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finance/vouchers/voucher_draft.h"

namespace velk::finance::holding {

// ---- what the controls hold ----

// An id picker's choice (CSelectIdCtrl): chosen is HasSelectedId(); the others its getters.
struct PickedId {
  bool chosen = false;
  int id = -1;
  int style = 0;
  std::string name;
};

// A drop-down list's selection: index -1 when none; id the item data, text the shown text.
struct ComboPick {
  int index = -1;
  int id = 0;
  std::string text;
  bool chosen() const { return index >= 0; }
};

// The record of the holdings array at the item combo's selection (the dialogs that list an
// owner's holdings).
struct HoldingRecord {
  std::int64_t quantity = 0;
  double value = 0;
};

// How a voucher is paid or its proceeds received: the settlement method's index.
inline constexpr int kMethodCash = 0;
inline constexpr int kMethodBank = 1;
inline constexpr int kMethodOther = 2;  // other payables or other receivables

struct HoldingVoucherInput {
  PickedId owner;         // 1089
  PickedId receiver;      // 1090, the allocation's receiving owner
  PickedId counterparty;  // 1132
  ComboPick item;         // 1062 (assets) or 1101 (deferred items)
  std::optional<HoldingRecord> record;
  std::int64_t shownQuantity = 0;  // 1022 while it shows the current quantity
  double shownValue = 0;           // 1026 while it shows the current value
  std::int64_t quantity = 0;       // the quantity typed (1022, 1028, 1087 or 1097)
  double amount = 0;               // 1124
  int method = -1;                 // 1088
  ComboPick settleAccount;         // 1136
};

// ---- checks ----

enum class Check {
  OwnerChosen,
  ReceiverChosen,
  CounterpartyChosen,
  ItemChosen,
  SettleAccountChosen,
  QuantityNotZero,        // refused when 0
  QuantityPositive,       // refused when 0 or less
  QuantityWithinHolding,  // refused when above the record's quantity
  AmountNotZero,          // refused when 0.00
  AmountPositive,         // refused when 0.00 or less
  AmountWithinRecord,     // refused when above the record's value
  AmountWithinShown,      // refused when above the value shown in 1026
};

struct CheckDef {
  Check check;
  const char* message;
};

// The message of the first check that fails, in the order given; nullptr when all pass.
const char* FirstFailedCheck(const std::vector<CheckDef>& checks, const HoldingVoucherInput& in);

// ---- lines ----

// Where a line's ledger, sub-account, member, quantity and money come from.
enum class LedgerOf { Fixed, Settlement };
enum class SubOf { None, Item, Settlement, Depreciation, Amortization };
enum class MemberOf { None, Owner, Receiver };
enum class MoneyOf { Amount, BookValue, ShownValue };

// The settlement side of a dialog: paying (purchase, renovation) or receiving (disposal).
enum class Settlement { None, Pay, Receive };

struct LineRule {
  int tab = 1;
  LedgerOf ledgerOf = LedgerOf::Fixed;
  int ledger = 0;  // with LedgerOf::Fixed
  SubOf sub = SubOf::None;
  MemberOf member = MemberOf::None;
  bool counterparty = false;  // the counterparty as the line's business relation
  int side = 0;               // wire::ACTION_DEBIT or ACTION_CREDIT
  bool quantity = false;      // the quantity typed, else 0
  MoneyOf money = MoneyOf::Amount;
};

// The book value of q of the Q units worth V.
double BookValueOfPart(std::int64_t q, std::int64_t Q, double V);

// The settlement ledger of a method (1001, 1002, or 2241 paying / 1221 receiving) and the
// text that 1135 shows for it; 0 and "" for no method.
int SettlementLedger(Settlement settlement, int method);
const char* SettlementLedgerText(Settlement settlement, int method);
// The three items of the method combo 1088.
std::vector<const char*> SettlementMethods(Settlement settlement);

// The name of each ledger the dialogs book.
const char* LedgerName(int ledger);

// The lines of the voucher, in table order. The caller has run the checks.
VoucherLines HoldingVoucherLines(const std::vector<LineRule>& entries, Settlement settlement,
                                 const std::string& summary, const HoldingVoucherInput& in, const VoucherMaker& maker);

}  // namespace velk::finance::holding
