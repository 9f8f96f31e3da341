// The opening dialog families' tables and rules; see ledger_families.h.
#include "opening/ledger_families.h"

#include "clientnet/figure_format.h"
#include "clientnet/money_text.h"
#include "opening/number_entry.h"
#include "platform/text/number.h"
#include "wire/codes.h"

namespace velk::opening {

using namespace wire;

// Maps one column's field to its cell text; quantity uses FormatInt, unit price derives from the
// money and the quantity, and money uses MoneyText.
std::string CellText(RowField field, const _OPENING_ROW& row) {
  switch (field) {
    case RowField::kRelation: return row.BsRelationName;
    case RowField::kArea: return row.AccountName;
    case RowField::kMember: return row.MemberName;
    case RowField::kGoodsName: return row.InvtName;
    case RowField::kModel: return row.InvtModel;
    case RowField::kUnit: return row.InvtUnit;
    case RowField::kQuantity: return text::FormatInt(row.Amount);
    case RowField::kUnitPrice: return clientnet::UnitPriceText(row.SumofMoney, row.Amount);
    case RowField::kMoney: return clientnet::MoneyText(row.SumofMoney);
  }
  // Reached only for a value outside the enumerators; the cell is then empty.
  return {};
}

// ---- money ledgers ----

const MoneyLedgerKind kCashSubAccKind{
    .ledger = LEDGER_CASH,
    .kind = KeyKind::kSubAccount,
    .caption = "现金子帐户初始数据",
    .group = "现金子帐户余额编辑",
    .selectCaption = nullptr,
};
// Cash and bank are keyed by sub-account and have no selectCaption; the other money kinds pick a
// business relation or, for the two "other" ledgers, a member or relation.
const MoneyLedgerKind kBankAccKind{
    .ledger = LEDGER_BANK,
    .kind = KeyKind::kSubAccount,
    .caption = "银行存款帐户初始数据",
    .group = "银行存款帐户余额编辑",
    .selectCaption = nullptr,
};
const MoneyLedgerKind kReceivableKind{
    .ledger = LEDGER_RECEIVABLE,
    .kind = KeyKind::kBsRelation,
    .caption = "应收帐款与票据明细初始数据",
    .group = "应收帐款与票据明细余额编辑",
    .selectCaption = "请选择应收帐款和票据的支付单位",
};
const MoneyLedgerKind kPrepaymentKind{
    .ledger = LEDGER_PREPAYMENT,
    .kind = KeyKind::kBsRelation,
    .caption = "预付帐款明细初始数据",
    .group = "预付帐款明细余额编辑",
    .selectCaption = "请选择预付帐款接收单位",
};
const MoneyLedgerKind kOtherReceivableKind{
    .ledger = LEDGER_OTHER_RECEIVABLE,
    .kind = KeyKind::kMemberOrRelation,
    .caption = "其他应收款明细初始数据",
    .group = "其他应收款明细余额编辑",
    .selectCaption = "请选择其他应收款欠款方",
};
const MoneyLedgerKind kShortLoanKind{
    .ledger = LEDGER_LOAN,
    .kind = KeyKind::kBsRelation,
    .caption = "短期借款明细初始数据",
    .group = "短期借款明细余额编辑",
    .selectCaption = "请选择短期借款来源单位",
};
const MoneyLedgerKind kPayableKind{
    .ledger = LEDGER_PAYABLE,
    .kind = KeyKind::kBsRelation,
    .caption = "应付帐款和票据明细初始数据",
    .group = "应付帐款和票据明细余额编辑",
    .selectCaption = "请选择应付帐款和票据收款单位",
};
const MoneyLedgerKind kAdvanceReceiptKind{
    .ledger = LEDGER_ADVANCE_RECEIPT,
    .kind = KeyKind::kBsRelation,
    .caption = "预收帐款明细初始数据",
    .group = "预收帐款明细余额编辑",
    .selectCaption = "请选择预收帐款的付款单位",
};
const MoneyLedgerKind kOtherPayableKind{
    .ledger = LEDGER_OTHER_PAYABLE,
    .kind = KeyKind::kMemberOrRelation,
    .caption = "其他应付款明细初始数据",
    .group = "其他应付款明细余额编辑",
    .selectCaption = "请选择其他应付款对象收款方",
};

// For kMemberOrRelation a non-zero relation wins: a row with BsRelationId 7 and MemberId 3 is
// keyed as relation 7.
RowKey RowKeyOf(KeyKind kind, const _OPENING_ROW& row) {
  switch (kind) {
    case KeyKind::kSubAccount: return {KeyPart::kSubAccount, row.SubId};
    case KeyKind::kBsRelation: return {KeyPart::kBsRelation, row.BsRelationId};
    case KeyKind::kMemberOrRelation:
      return row.BsRelationId != 0 ? RowKey{KeyPart::kBsRelation, row.BsRelationId}
                                   : RowKey{KeyPart::kMember, row.MemberId};
  }
  return {};
}

// Only the ledger and the key's one id are set; every other field keeps its default, enough to
// name the row.
_OPENING_ROW KeyedRow(int ledger, RowKey key) {
  _OPENING_ROW row;
  row.LedgerId = ledger;
  switch (key.part) {
    case KeyPart::kSubAccount: row.SubId = key.id; break;
    case KeyPart::kMember: row.MemberId = key.id; break;
    case KeyPart::kBsRelation: row.BsRelationId = key.id; break;
  }
  return row;
}

std::string MoneyRowName(KeyKind kind, const _OPENING_ROW& row) {
  switch (kind) {
    case KeyKind::kSubAccount: return row.AccountName;
    case KeyKind::kBsRelation: return row.BsRelationName;
    case KeyKind::kMemberOrRelation:
      // The prefix tells a relation from a member in the same list.
      return row.BsRelationId != 0 ? "[业务关系]" + row.BsRelationName : "[企业成员]" + row.MemberName;
  }
  return {};
}

// Checks run in order: key chosen, amount readable, amount non-zero; a negative balance passes.
const char* MoneyLedgerRefusal(KeyKind kind, bool keyChosen, std::string_view amountText) {
  if (!keyChosen) return kind == KeyKind::kSubAccount ? "请选择需要添加的明细科目名称！" : "请选择需要添加的明细科目！";
  if (const char* unread = clientnet::TypedAmountRefusal(amountText)) return unread;
  // ReadMoney's result is dereferenced only after TypedAmountRefusal gave no refusal for the same
  // text.
  if (text::ToCents(*clientnet::ReadMoney(amountText)) == 0) return "初始余额不能为零！";
  return nullptr;
}

// ---- goods ledgers ----

namespace {

// Messages shared by more than one goods table.
constexpr const char* kNoGoodsText = "请选择需要添加的商品！";
constexpr const char* kZeroMoneyText = "初始余额不能为零！";
constexpr const char* kZeroStockText = "初始库存数量不能为零！";

}  // namespace

// checks is ordered, and the first failing check's message is the one shown, so consigned-out
// goods ask for the area before the goods.
const GoodsLedgerKind kConsignOutGoodsKind{
    .ledger = LEDGER_CONSIGNED_OUT,
    .caption = "委托商品明细初始数据",
    .listTitle = "委托商品明细初始数据列表：",
    .group = "委托商品明细余额编辑",
    .areaCaption = "委托库区：",
    .relationCaption = "受托单位：",
    .relationPrompt = "请选择受托单位",
    .quantityCaption = "初始数量：",
    .hasMoney = true,
    .unitCaption = "计量单位：",
    .columns = {{{"受托单位", ui::kAlignLeft, 110}, RowField::kRelation},
                {{"委托库区", ui::kAlignLeft, 100}, RowField::kArea},
                {{"商品名称", ui::kAlignLeft, 100}, RowField::kGoodsName},
                {{"规格型号", ui::kAlignLeft, 113}, RowField::kModel},
                {{"单位", ui::kAlignCenter, 50}, RowField::kUnit},
                {{"委托数量", ui::kAlignRight, 60}, RowField::kQuantity},
                {{"成本单价", ui::kAlignRight, 70}, RowField::kUnitPrice},
                {{"成本金额", ui::kAlignRight, 70}, RowField::kMoney}},
    .checks = {{GoodsCheck::kArea, "请选择委托库区！"},
               {GoodsCheck::kGoods, kNoGoodsText},
               {GoodsCheck::kQuantity, "初始委托数量不能为零！"},
               {GoodsCheck::kAmount, kZeroMoneyText},
               {GoodsCheck::kRelation, "请选择受托单位！"}},
};

// hasMoney is false and there is no kAmount check, so GoodsRow stores 0 money for these rows.
const GoodsLedgerKind kConsignInGoodsKind{
    .ledger = LEDGER_CONSIGNED_IN,
    .caption = "受托商品明细初始数据",
    .listTitle = "受托商品明细初始数据列表：",
    .group = "受托商品明细余额编辑",
    .areaCaption = "托管库区：",
    .relationCaption = "委托单位：",
    .relationPrompt = "请选择委托单位",
    .quantityCaption = "受托数量：",
    .hasMoney = false,
    .unitCaption = "单位：",
    .columns = {{{"委托单位", ui::kAlignLeft, 150}, RowField::kRelation},
                {{"托管库区", ui::kAlignLeft, 120}, RowField::kArea},
                {{"商品名称", ui::kAlignLeft, 130}, RowField::kGoodsName},
                {{"规格型号", ui::kAlignLeft, 163}, RowField::kModel},
                {{"单位", ui::kAlignCenter, 50}, RowField::kUnit},
                {{"受托数量", ui::kAlignRight, 60}, RowField::kQuantity}},
    .checks = {{GoodsCheck::kGoods, kNoGoodsText},
               {GoodsCheck::kQuantity, kZeroStockText},
               {GoodsCheck::kRelation, "请选择委托单位！"},
               {GoodsCheck::kArea, "请选择托管库区！"}},
};

// relationCaption is nullptr, so GoodsRow stores relation 0 whatever id it is given.
const GoodsLedgerKind kStockGoodsKind{
    .ledger = LEDGER_STOCK,
    .caption = "库存商品明细初始数据",
    .listTitle = "库存商品明细初始数据列表：",
    .group = "库存商品明细余额编辑",
    .areaCaption = "所在库区：",
    .relationCaption = nullptr,
    .relationPrompt = nullptr,
    .quantityCaption = "初始数量：",
    .hasMoney = true,
    .unitCaption = "单位：",
    .columns = {{{"所在库区", ui::kAlignLeft, 100}, RowField::kArea},
                {{"商品名称", ui::kAlignLeft, 140}, RowField::kGoodsName},
                {{"规格型号", ui::kAlignLeft, 163}, RowField::kModel},
                {{"单位", ui::kAlignCenter, 50}, RowField::kUnit},
                {{"库存数量", ui::kAlignRight, 60}, RowField::kQuantity},
                {{"成本单价", ui::kAlignRight, 70}, RowField::kUnitPrice},
                {{"成本金额", ui::kAlignRight, 90}, RowField::kMoney}},
    .checks = {{GoodsCheck::kGoods, kNoGoodsText},
               {GoodsCheck::kArea, "请选择所在库区！"},
               {GoodsCheck::kQuantity, kZeroStockText},
               {GoodsCheck::kAmount, kZeroMoneyText}},
};

namespace {

// A check passes on a chosen area or relation, a non-zero goods id or quantity, or an amount that
// is non-zero in cents.
bool Passes(GoodsCheck check, const GoodsInput& in) {
  switch (check) {
    case GoodsCheck::kArea: return in.areaChosen;
    case GoodsCheck::kGoods: return in.goodsId != 0;
    case GoodsCheck::kQuantity: return in.quantity != 0;
    case GoodsCheck::kAmount: return text::ToCents(FieldMoney(in.amountText)) != 0;
    case GoodsCheck::kRelation: return in.relationChosen;
  }
  return false;
}

}  // namespace

// Returns the message of the first failing check in the entry's order, or nullptr when all pass;
// stock with neither goods nor area chosen gets "请选择需要添加的商品！", since kGoods comes first.
const char* GoodsRefusal(const GoodsLedgerKind& entry, const GoodsInput& input) {
  for (const GoodsCheckKind& c : entry.checks) {
    // A computed amount too large to read is no zero: it is told so in the amount's place.
    if (c.check == GoodsCheck::kAmount)
      if (const char* unread = clientnet::TypedAmountRefusal(input.amountText)) return unread;
    if (!Passes(c.check, input)) return c.message;
  }
  return nullptr;
}

_OPENING_ROW GoodsRow(const GoodsLedgerKind& entry, int areaId, int relationId, int goodsId, int quantity,
                      double amount) {
  _OPENING_ROW row;
  row.LedgerId = entry.ledger;
  row.SubId = areaId;
  // A relation is stored only for tables that show one.
  row.BsRelationId = entry.relationCaption ? relationId : 0;
  row.InventoryId = goodsId;
  row.Amount = quantity;
  // Money is rounded to cents, or stored as 0 when the table keeps no money.
  row.SumofMoney = entry.hasMoney ? text::RoundToCents(amount) : 0;
  return row;
}

// ---- fixed assets and deferred items ----

const HoldingLedgerKind kFixedAssetKind{
    .ledger = LEDGER_FIXED_ASSET,
    .caption = "固定资产明细帐户初始数据",
    .listTitle = "固定资产初始数据列表：",
    .group = "固定资产数据编辑",
    .itemCaption = "帐户名称：",
    .pickerPrompt = "请选择该固定资产的管理归属",
    .valueCaption = "价值金额：",
    .hasQuantity = true,
    .columns = {{{"帐户名称", ui::kAlignLeft, 200}, RowField::kArea},
                {{"管理归属", ui::kAlignLeft, 140}, RowField::kMember},
                {{"当前数量", ui::kAlignRight, 60}, RowField::kQuantity},
                {{"当前单价", ui::kAlignRight, 80}, RowField::kUnitPrice},
                {{"当前价值", ui::kAlignRight, 100}, RowField::kMoney}},
    .noItemText = "请选择需要添加的固定资产项目！",
    .noMemberText = "请选择该项资产的管理负责成员！",
    .zeroQuantityText = "数量不能为零！",
    .badValueText = "当前价值不能小于等于零！",
    .refusesNegativeValue = true,
};

// No quantity, so zeroQuantityText stays nullptr, and a negative value is accepted.
const HoldingLedgerKind kDeferredItemKind{
    .ledger = LEDGER_DEFERRED,
    .caption = "待摊费用与低值品明细帐户初始数据",
    .listTitle = "待摊费用与低值品初始数据列表：",
    .group = "待摊费用与低值品数据编辑",
    .itemCaption = "待摊项目：",
    .pickerPrompt = "请选择该待摊项目的管理归属",
    .valueCaption = "当前价值：",
    .hasQuantity = false,
    .columns = {{{"待摊项目", ui::kAlignLeft, 230}, RowField::kArea},
                {{"管理归属", ui::kAlignLeft, 180}, RowField::kMember},
                {{"当前价值", ui::kAlignRight, 80}, RowField::kMoney}},
    .noItemText = "请选择需要添加的待摊项目！",
    .noMemberText = "请选择该项待摊项目的管理归属！",
    .zeroQuantityText = nullptr,
    .badValueText = "当前价值不能为零！",
    .refusesNegativeValue = false,
};

// Checks run in order: item, member, quantity (fixed assets only), value readable, then value
// sign.
const char* HoldingRefusal(const HoldingLedgerKind& entry, bool itemChosen, bool memberChosen, int quantity,
                           std::string_view valueText) {
  if (!itemChosen) return entry.noItemText;
  if (!memberChosen) return entry.noMemberText;
  if (entry.hasQuantity && quantity == 0) return entry.zeroQuantityText;
  if (const char* unread = clientnet::TypedAmountRefusal(valueText)) return unread;
  const std::int64_t valueCents = text::ToCents(*clientnet::ReadMoney(valueText));
  // A fixed asset refuses zero and negatives; a deferred item refuses only zero, so -5.00 is
  // refused for the first and accepted for the second.
  if (valueCents == 0 || (entry.refusesNegativeValue && valueCents < 0)) return entry.badValueText;
  return nullptr;
}

_OPENING_ROW HoldingRow(const HoldingLedgerKind& entry, int itemId, int memberId, int quantity, double value) {
  _OPENING_ROW row;
  row.LedgerId = entry.ledger;
  row.SubId = itemId;
  row.MemberId = memberId;
  // The value is rounded to cents before the salvage value is derived from it.
  row.SumofMoney = text::RoundToCents(value);
  if (entry.hasQuantity) {
    row.Amount = quantity;
    // The zero test keeps DivideMoney from dividing by zero; with value 1000.00 and quantity 3 the
    // salvage is DivideMoney(1000.00, 3).
    if (quantity != 0) row.SalvageValue = text::DivideMoney(row.SumofMoney, quantity);
  }
  return row;
}

// ---- owner's equity ----

const EquityLedgerKind kPaidInCapitalKind{
    .ledger = LEDGER_PAID_IN_CAPITAL,
    .caption = "实收资本数据",
    .label = "实收资本初始余额：",
};
// Each equity entry names only its ledger, caption and field label.
const EquityLedgerKind kCurrentProfitKind{
    .ledger = LEDGER_CURRENT_PROFIT,
    .caption = "本年利润数据",
    .label = "本年利润初始余额：",
};
const EquityLedgerKind kProfitDistributionKind{
    .ledger = LEDGER_PROFIT_DIST,
    .caption = "利润分配数据",
    .label = "利润分配初始余额：",
};

}  // namespace velk::opening
