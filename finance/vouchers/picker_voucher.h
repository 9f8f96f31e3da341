// The two-line voucher dialogs of the picker shape, without widgets: one table entry per
// dialog (the differences: texts, the party the picker offers, the ledgers and sides, what
// the third way of settling books, the messages) and the Generate checks and lines they
// share.
//
//   dialog                         party      main line      third way        balance
//   CAdvRecvReturnVoucherDlg       partner    D 2203         transfer 2202    yes, handler
//   CLoanRepayVoucherDlg           partner    D 2001         transfer 2202    yes, handler
//   COtherNonOpIncomeVoucherDlg    either     C 6301         D 1221 party     no (a category)
//   COtherNonOpExpenseVoucherDlg   either     D 6711         C 2241 party     no (a category)
//   CPayableRepayVoucherDlg        partner    D 2202         write-off 6301   yes, handler
//   COtherPayableRepayVoucherDlg   either     D 2241         write-off 6301   yes
//
// The mode combo's first two ways settle in cash (1001) or by bank (1002) on the account
// chosen in the detail combo; the third books against the ledger of the entry:
// - transfer: the partner's payable 2202; the partner stands selected in the detail combo;
// - counterpart: the party's other receivable or payable; the party stands in the detail combo;
// - write-off: non-operating income 6301, without any party; the detail combo is empty and off.
//
// Generate checks, in this order (each entry has the ones it names): the party; the
// category; an account in the detail combo (not for a write-off); the handler; the amount
// not 0 (in cents); the amount not above the shown balance (in cents; a negative amount
// passes). Then two lines: the main line on the entry's ledger (sub-account 0), and the
// settlement line on the opposite side. Both carry the amount, the summary of the entry
// and the parties: the handler as member and the partner as relation where the entry has a
// handler, else the party in the dimension of its kind; a write-off line carries none.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finance/vouchers/money_ledgers.h"
#include "finance/vouchers/picker_party.h"
#include "finance/vouchers/voucher_draft.h"

namespace velk::finance {

inline constexpr int kThirdMode = 2;  // the mode combo's index of the third way

enum class ThirdWay {
  Transfer,     // to the partner's payable, the partner in the detail combo
  Counterpart,  // to the party's other receivable or payable, the party in the detail combo
  WriteOff,     // into non-operating income, no account and no party
};

inline constexpr const char* kNoSettleAccountText = "请选择核算帐户！";

struct PickerVoucherKind {
  int commandId = 0;
  const char* note = nullptr;    // the explanation at the top
  const char* partyGroup = "";   // the group around the party (and its balance)
  const char* settleGroup = "";  // the group around the way of settling
  const char* partyLabel = "";
  int partyIdType = PARTY_PARTNER;  // the picker's id type: 2 partners, 3 members or partners
  const char* pickerTitle = "";
  const char* balanceLabel = nullptr;  // nullptr: no balance edit, no balance check
  int categoryId = 0;                  // 0: no category combo
  const char* categoryLabel = nullptr;
  std::vector<const char*> categories;  // the last one takes every party
  const char* modeLabel = "";
  std::array<const char*, 3> modes{};
  const char* amountLabel = "";
  bool amountInPartyGroup = false;
  bool hasHandler = false;  // the handler picker 1134
  LedgerRef mainLedger;
  int mainSide = 0;  // wire::ACTION_DEBIT or ACTION_CREDIT; the settlement takes the other
  ThirdWay third = ThirdWay::Transfer;
  LedgerRef thirdLedger;  // its name is what the ledger-name edit shows for the third way
  // Messages.
  const char* noPartyText = "";
  const char* noCategoryText = nullptr;
  const char* zeroText = "";
  const char* aboveBalanceText = nullptr;
  // Summary: category text + "-" + party name, or prefix + name + suffix (the write-off's
  // own pair where given).
  bool summaryOfCategory = false;
  const char* summaryPrefix = "";
  const char* summarySuffix = "";
  const char* writeOffPrefix = nullptr;
  const char* writeOffSuffix = nullptr;
};

// The six entries.
extern const PickerVoucherKind kAdvRecvReturnKind;
extern const PickerVoucherKind kLoanRepayKind;
extern const PickerVoucherKind kOtherNonOpIncomeKind;
extern const PickerVoucherKind kOtherNonOpExpenseKind;
extern const PickerVoucherKind kPayableRepayKind;
extern const PickerVoucherKind kOtherPayableRepayKind;

inline constexpr const char* kMemberCategoryText = "企业成员不支持的业务类别！";

// What the dialog's controls hold when Generate is pressed.
struct PickerInputs {
  std::optional<PickedParty> party;
  int category = -1;  // -1: none chosen
  std::string categoryText;
  int mode = -1;
  std::optional<ChosenItem> detail;
  std::optional<ChosenMember> handler;
  double amount = 0;
  double balance = 0;
};

VoucherDraft MakePickerVoucher(const PickerVoucherKind& kind, const PickerInputs& in, const VoucherMaker& maker);

// The category a member may not have (the first): with a member as party it gives way to
// the catch-all category (the last). The index to set, or none when the choice stands.
std::optional<int> CategoryForParty(const PickerVoucherKind& kind, const PickedParty* party, int category);

// The ledger-name text of a mode (none for no mode).
const char* ModeLedgerText(const PickerVoucherKind& kind, int mode);

}  // namespace velk::finance
