// What the fixed-asset and deferred-item registers (holding_register_dlg.h) show and send,
// without widgets. The two registers are one shape told by a table (RegisterKind): dialog
// and list ids, captions, columns, the editable columns, the voucher buttons with their start
// modes, and the messages.
//
// Rows: one per holding of the chosen owner, in the server's order (owner name, then asset
// or item name); the row's data is the asset (item) id. Fixed assets show name, owner,
// quantity "%-d", unit value (total / quantity, empty for quantity 0), total value,
// remaining months "%-d" (editable) and salvage value per unit (editable); deferred items
// name, owner, value and remaining months (editable). Money shows as "%-.2f", never "-0.00".
//
// Saving an edited cell: the months are the integer value of the months text, the salvage
// value the amount of the salvage text, one of them
// typed, the other the row's current cell. Checked in this order, nothing sent on a refusal:
// months below 0 ("折旧周期不能小于零！" / "摊销周期不能小于零！"), then, for fixed assets,
// a salvage text that does not read as an amount (clientnet/figure_format.h: "金额格式不正确！",
// or "金额超出允许的范围！" when too large), then a salvage value below 0.00
// ("折旧结束后的剩余残值不能小于零！").
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "clientnet/account_requests.h"
#include "platform/ui/list_column.h"

namespace velk::finance {

// The registers' own controls.
inline constexpr int IDC_OWNER_PICKER = 1089;
inline constexpr int IDC_CELL_EDITOR = 1127;
inline constexpr int IDC_ITEM_SETTINGS = 1126;  // "固定资产项目设置" / "待摊项目设置": no action
inline constexpr int IDC_FIXED_ASSET_LIST = 1123;
inline constexpr int IDC_DEFERRED_ITEM_LIST = 1099;
inline constexpr int IDD_FIXED_ASSET = 197;
inline constexpr int IDD_DEFERRED_ITEM = 198;

inline constexpr const char* kNegativeDepreciationText = "折旧周期不能小于零！";
inline constexpr const char* kNegativeAmortizationText = "摊销周期不能小于零！";
inline constexpr const char* kNegativeSalvageText = "折旧结束后的剩余残值不能小于零！";

// A column of a register list, and whether its cells are edited in place.
struct RegisterColumn {
  ui::ListColumn column;
  bool editable;
};

struct VoucherButton {
  int id;
  const char* text;
  const char* startMode;  // the make-voucher dialog's start mode
};

struct HoldingRow;
struct HoldingUpdate;

struct RegisterKind {
  int dialogId;
  const char* caption;
  int listId;
  const char* pickerTitle;
  const char* hint;          // the note above the list
  const char* settingsText;  // button 1126
  std::vector<RegisterColumn> columns;
  std::vector<VoucherButton> voucherButtons;
  int monthsColumn;
  int salvageColumn;  // -1: the register keeps no salvage value
  const char* negativeMonthsText;
  // 50161 / 50162: the holdings of an owner (id 0 every owner; a style below 32 a group)
  // appended to `rows`; the list's result (a failure: no rows).
  clientnet::_NET_RESULT (*loadHoldings)(const clientnet::_NETSERVICE_PARA& para, int ownerId, int ownerStyle,
                                         std::vector<HoldingRow>* rows);
  // 50112 / 50113: the row's new months (and salvage value).
  clientnet::_NET_RESULT (*saveHolding)(const clientnet::_NETSERVICE_PARA& para, const HoldingRow& row,
                                        const HoldingUpdate& update);
};

const RegisterKind& FixedAssetRegister();
const RegisterKind& DeferredItemRegister();

// One holding as the register shows and updates it.
struct HoldingRow {
  int accountId = 0;  // the asset's (item's) sub-account
  int memberId = 0;   // its owner
  std::vector<std::string> cells;
};
HoldingRow RowOf(const clientnet::_FIXEDASSETREC& asset);
HoldingRow RowOf(const clientnet::_DEFERREDITEMREC& item);

// What the Enter key in the cell editor sends, or why nothing.
struct HoldingUpdate {
  int months = 0;
  double salvageValue = 0;  // rounded to cents; fixed assets only
};
// The update of `row` after `typed` was entered in column `column`, and nullptr; or the
// refusal's message, nothing to send. Months are read as atoi does, a salvage value must be
// wholly an amount of cents (else clientnet::UnreadAmountRefusal's message); neither may be
// below zero, the months checked first.
// A cell's save whose answer never came, said by what the list read again shows of its row:
// the update stored, the old value kept, the row gone, or, the list not read, either.
inline constexpr const char* kHoldingSavedText = "重新读取的列表显示修改已经保存。";
inline constexpr const char* kHoldingNotSavedText = "重新读取的列表显示修改没有保存，请重新输入。";
inline constexpr const char* kHoldingGoneText = "重新读取的列表中已经没有这一项。";
inline constexpr const char* kHoldingSaveInDoubtText =
    "修改可能已经保存，也可能没有保存；列表没有能够重新读取，服务器再次应答后会重新读取，请届时查看。";
// The text after `reason` (the lost answer's time-out): `reread` the list read again, or
// nullptr when it could not be read.
std::string LostHoldingSaveText(const RegisterKind& kind, std::string_view reason, const HoldingRow& saved,
                                const HoldingUpdate& update, const std::vector<HoldingRow>* reread);

const char* ReadHoldingUpdate(const RegisterKind& kind, const HoldingRow& row, int column, std::string_view typed,
                              HoldingUpdate* update);

}  // namespace velk::finance
