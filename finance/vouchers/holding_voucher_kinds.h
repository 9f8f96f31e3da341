// The twelve fixed-asset and deferred-item voucher dialogs as a table: per dialog its
// command of the make-voucher menu, resource and caption, the fields of its information
// group in order (id, label, role), its pickers' prompts, its settlement side, its checks
// in order with their messages, its summary and its lines. CHoldingVoucherDlg
// (holding_voucher_dlg.h) is built from one entry; the rules that read the checks and lines
// are in holding_voucher_rules.h.
//
//   command  dialog  class                            holding        item list
//   32857    223     CFixedAssetBuyVoucherDlg         1601, 1062     every asset, at start
//   32860    241     CFixedAssetAllocVoucherDlg       1601, 1062     the giving owner's
//   32838    228     CFixedAssetHandleVoucherDlg      1601, 1062     the owner's
//   32861    242     CFixedAssetRenewVoucherDlg       1601, 1062     the owner's
//   32839    227     CFixedAssetLossVoucherDlg        1601, 1062     the owner's
//   32836    226     CFixedAssetPreciateVoucherDlg    1601, 1062     the owner's
//   32837    225     CFixedAssetProfitVoucherDlg      1601, 1062     every asset, at start
//   32858    230     CDeferredBuyVoucherDlg           1472, 1101     every item, at start
//   32840    231     CDeferredProfitVoucherDlg        1472, 1101     every item, at start
//   32841    232     CDeferredAmortizeVoucherDlg      1472, 1101     the owner's
//   32842    233     CDeferredHandleVoucherDlg        1472, 1101     the owner's
//   32843    234     CDeferredLossVoucherDlg          1472, 1101     the owner's
#pragma once

#include <vector>

#include "finance/vouchers/holding_voucher_rules.h"

namespace velk::finance::holding {

// Control ids shared by the family.
inline constexpr int IDC_OWNER = 1089;
inline constexpr int IDC_RECEIVER = 1090;
inline constexpr int IDC_ASSET_ITEM = 1062;
inline constexpr int IDC_DEFERRED_ITEM = 1101;
inline constexpr int IDC_CURRENT_QUANTITY = 1022;  // also the typed quantity of 223 and 225
inline constexpr int IDC_CURRENT_VALUE = 1026;     // also the unit price of 223 and 225
inline constexpr int IDC_HANDLE_QUANTITY = 1028;
inline constexpr int IDC_ALLOC_QUANTITY = 1087;
inline constexpr int IDC_LOSS_QUANTITY = 1097;
inline constexpr int IDC_AMOUNT = 1124;
inline constexpr int IDC_METHOD = 1088;
inline constexpr int IDC_COUNTERPARTY = 1132;
inline constexpr int IDC_SETTLE_LEDGER = 1135;
inline constexpr int IDC_SETTLE_ACCOUNT = 1136;
inline constexpr int IDC_GENERATE = 1110;

// What the holding is: its ledger, flag, item combo and list request.
enum class Holding { FixedAsset, Deferred };

// Whether the item combo lists every item of the chart once at start, or the items the
// chosen owner holds (reloaded whenever the owner changes).
enum class ItemSource { AllAtStart, ByOwner };

// What a field of the information group is.
enum class Role {
  Owner,            // owner picker (members)
  Receiver,         // receiving owner picker (members)
  Item,             // asset or item combo
  CurrentQuantity,  // disabled, the chosen holding's quantity
  CurrentValue,     // disabled, the chosen holding's value
  Quantity,         // the quantity typed
  UnitPrice,        // the unit price typed
  Amount,           // the money typed
};

struct FieldDef {
  Role role;
  int id;
  const char* label;
  const char* prompt = nullptr;  // the pickers' popup caption
};

struct HoldingVoucherKind {
  int commandId;  // its caption and resource: the shell's command table (voucher_commands.h)
  Holding holding;
  ItemSource items;
  std::vector<FieldDef> fields;  // the information group, top to bottom
  const char* groupTitle;
  const char* note;  // a hint under the group, or nullptr
  // The counterparty picker 1132 (nullptr: none) and the settlement group.
  const char* counterpartyLabel;
  const char* counterpartyPrompt;
  Settlement settlement;
  const char* settleGroupTitle;
  // The purchase and the surplus keep quantity x unit price = amount.
  bool linksUnitPrice;
  std::vector<CheckDef> checks;
  const char* summary;
  std::vector<LineRule> lines;
};

const HoldingVoucherKind& FixedAssetBuyKind();
const HoldingVoucherKind& FixedAssetAllocKind();
const HoldingVoucherKind& FixedAssetHandleKind();
const HoldingVoucherKind& FixedAssetRenewKind();
const HoldingVoucherKind& FixedAssetLossKind();
const HoldingVoucherKind& FixedAssetPreciateKind();
const HoldingVoucherKind& FixedAssetProfitKind();
const HoldingVoucherKind& DeferredBuyKind();
const HoldingVoucherKind& DeferredProfitKind();
const HoldingVoucherKind& DeferredAmortizeKind();
const HoldingVoucherKind& DeferredHandleKind();
const HoldingVoucherKind& DeferredLossKind();

// All twelve, in the order of the table above.
std::vector<const HoldingVoucherKind*> HoldingVoucherKinds();

// The id of the item combo of a holding.
int ItemComboId(Holding holding);
// Whether the kind has a field of that role.
const FieldDef* FieldOf(const HoldingVoucherKind& kind, Role role);

}  // namespace velk::finance::holding
