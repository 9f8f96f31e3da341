// The opening-balance dialogs come in four families of one shape each; this file holds, for
// every member of a family, what differs (ledger, captions, columns, the add checks in their
// order with their messages) and the rules they drive, without widgets, so that the order
// of checks and the rows sent are tested on their own. The dialogs (money_ledger_dlg.h,
// goods_ledger_dlg.h, holding_opening_dlg.h, equity_opening_dlg.h) are built from these
// tables.
//
// Money ledgers (nine): a row per key and its amount; the key is a sub-account of the ledger
// (kind A), a business relation (kind B), or a member or a business relation (kind C).
// Goods ledgers (three): a row per storage area, goods and (1261, 1271) business relation,
// with a quantity and (1261, 1405) a cost. Fixed assets and deferred items: a row per item
// (a sub-account of the ledger) and managing member. Owner's equity (three): one row of the
// ledger alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clientnet/opening_requests.h"
#include "platform/ui/list_column.h"

namespace velk::opening {

using clientnet::_OPENING_ROW;

// What a column of a ledger dialog's rows list shows of a row.
enum class RowField {
  kRelation,  // BsRelationName
  kArea,      // AccountName: the storage area or the item
  kMember,    // MemberName
  kGoodsName,
  kModel,
  kUnit,
  kQuantity,   // "%-d" of Amount
  kUnitPrice,  // "%-.2f" of SumofMoney / Amount; empty for Amount 0
  kMoney,      // "%-.2f" of SumofMoney
};

// A column of a ledger dialog's rows list and what it shows of a row.
struct LedgerColumn {
  ui::ListColumn column;
  RowField field;
};

std::string CellText(RowField field, const _OPENING_ROW& row);

// ---- money ledgers ----

enum class KeyKind { kSubAccount, kBsRelation, kMemberOrRelation };  // kinds A, B, C

struct MoneyLedgerKind {
  int ledger;
  KeyKind kind;
  const char* caption;        // the list's title is the caption followed by "列表："
  const char* group;          // the edit group's title
  const char* selectCaption;  // kinds B and C: the selection dialog's caption
};

extern const MoneyLedgerKind kCashSubAccKind, kBankAccKind, kReceivableKind, kPrepaymentKind, kOtherReceivableKind,
    kShortLoanKind, kPayableKind, kAdvanceReceiptKind, kOtherPayableKind;

// The part of a money-ledger row that identifies it besides the ledger.
enum class KeyPart { kSubAccount, kMember, kBsRelation };
struct RowKey {
  KeyPart part = KeyPart::kSubAccount;
  int id = 0;
  bool operator==(const RowKey&) const = default;
};

// The key of a listed row: kind A its sub-account, kind B its relation, kind C its relation
// when it has one, else its member.
RowKey RowKeyOf(KeyKind kind, const _OPENING_ROW& row);
// A row of the ledger with every id 0 but the key's.
_OPENING_ROW KeyedRow(int ledger, RowKey key);
// The name a money dialog's list shows: kind C prefixes "[业务关系]" or "[企业成员]".
std::string MoneyRowName(KeyKind kind, const _OPENING_ROW& row);

// The message that refuses an add, nullptr when it may be sent: no key chosen, then an
// amount that is no amount or too large to read (clientnet::TypedAmountRefusal), then an
// amount of 0.
const char* MoneyLedgerRefusal(KeyKind kind, bool keyChosen, std::string_view amountText);

// ---- goods ledgers ----

enum class GoodsCheck { kArea, kGoods, kQuantity, kAmount, kRelation };
struct GoodsCheckKind {
  GoodsCheck check;
  const char* message;
};

struct GoodsLedgerKind {
  int ledger;
  const char* caption;
  const char* listTitle;
  const char* group;
  const char* areaCaption;
  const char* relationCaption;  // nullptr: no business relation in the key (1405)
  const char* relationPrompt;
  const char* quantityCaption;
  bool hasMoney;  // unit cost and amount fields (1261, 1405)
  const char* unitCaption;
  std::vector<LedgerColumn> columns;
  std::vector<GoodsCheckKind> checks;  // in the order they are made
};

extern const GoodsLedgerKind kConsignOutGoodsKind, kConsignInGoodsKind, kStockGoodsKind;

struct GoodsInput {
  bool areaChosen = false;
  int goodsId = 0;
  int quantity = 0;
  std::string amountText;  // as the amount field holds it
  bool relationChosen = false;
};
// The message of the first check, in the entry's order, that the input fails; an amount that
// is no amount or too large to read is refused as such (clientnet::TypedAmountRefusal) in the
// place of the amount's own check.
const char* GoodsRefusal(const GoodsLedgerKind& entry, const GoodsInput& input);
// The row an add sends (SumofMoney 0 where the ledger carries no money).
_OPENING_ROW GoodsRow(const GoodsLedgerKind& entry, int areaId, int relationId, int goodsId, int quantity,
                      double amount);

// ---- fixed assets and deferred items ----

struct HoldingLedgerKind {
  int ledger;
  const char* caption;
  const char* listTitle;
  const char* group;
  const char* itemCaption;
  const char* pickerPrompt;
  const char* valueCaption;
  bool hasQuantity;  // quantity and unit value (fixed assets), with "清空"
  std::vector<LedgerColumn> columns;
  const char* noItemText;
  const char* noMemberText;
  const char* zeroQuantityText;  // hasQuantity only
  const char* badValueText;
  bool refusesNegativeValue;
};

extern const HoldingLedgerKind kFixedAssetKind, kDeferredItemKind;

// The value as typed: a text that is no amount or too large to read is refused as such
// (clientnet::TypedAmountRefusal) in the place of the value's own check.
const char* HoldingRefusal(const HoldingLedgerKind& entry, bool itemChosen, bool memberChosen, int quantity,
                           std::string_view valueText);
// Fixed assets: SalvageValue is the unit value, value / quantity rounded to cents; deferred
// items carry neither quantity nor salvage value.
_OPENING_ROW HoldingRow(const HoldingLedgerKind& entry, int itemId, int memberId, int quantity, double value);

// ---- owner's equity ----

struct EquityLedgerKind {
  int ledger;
  const char* caption;
  const char* label;
};

extern const EquityLedgerKind kPaidInCapitalKind, kCurrentProfitKind, kProfitDistributionKind;

}  // namespace velk::opening
