// The opening dialog families' tables and rules; see ledger_families.h.
#include "opening/ledger_families.h"

#include "clientnet/money_text.h"
#include "platform/text/number.h"
#include "wire/codes.h"

namespace velk::opening {

using namespace wire;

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
  return {};
}

// ---- money ledgers ----

const MoneyLedgerKind kCashSubAccKind{LEDGER_CASH, KeyKind::kSubAccount, "现金子帐户初始数据", "现金子帐户余额编辑", nullptr};
const MoneyLedgerKind kBankAccKind{LEDGER_BANK, KeyKind::kSubAccount, "银行存款帐户初始数据", "银行存款帐户余额编辑",
                                   nullptr};
const MoneyLedgerKind kReceivableKind{LEDGER_RECEIVABLE, KeyKind::kBsRelation, "应收帐款与票据明细初始数据",
                                      "应收帐款与票据明细余额编辑", "请选择应收帐款和票据的支付单位"};
const MoneyLedgerKind kPrepaymentKind{LEDGER_PREPAYMENT, KeyKind::kBsRelation, "预付帐款明细初始数据",
                                      "预付帐款明细余额编辑", "请选择预付帐款接收单位"};
const MoneyLedgerKind kOtherReceivableKind{LEDGER_OTHER_RECEIVABLE, KeyKind::kMemberOrRelation,
                                           "其他应收款明细初始数据", "其他应收款明细余额编辑", "请选择其他应收款欠款方"};
const MoneyLedgerKind kShortLoanKind{LEDGER_LOAN, KeyKind::kBsRelation, "短期借款明细初始数据", "短期借款明细余额编辑",
                                     "请选择短期借款来源单位"};
const MoneyLedgerKind kPayableKind{LEDGER_PAYABLE, KeyKind::kBsRelation, "应付帐款和票据明细初始数据",
                                   "应付帐款和票据明细余额编辑", "请选择应付帐款和票据收款单位"};
const MoneyLedgerKind kAdvanceReceiptKind{LEDGER_ADVANCE_RECEIPT, KeyKind::kBsRelation, "预收帐款明细初始数据",
                                          "预收帐款明细余额编辑", "请选择预收帐款的付款单位"};
const MoneyLedgerKind kOtherPayableKind{LEDGER_OTHER_PAYABLE, KeyKind::kMemberOrRelation, "其他应付款明细初始数据",
                                        "其他应付款明细余额编辑", "请选择其他应付款对象收款方"};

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
      return row.BsRelationId != 0 ? "[业务关系]" + row.BsRelationName : "[企业成员]" + row.MemberName;
  }
  return {};
}

const char* MoneyLedgerRefusal(KeyKind kind, bool keyChosen, std::int64_t amountCents) {
  if (!keyChosen) return kind == KeyKind::kSubAccount ? "请选择需要添加的明细科目名称！" : "请选择需要添加的明细科目！";
  if (amountCents == 0) return "初始余额不能为零！";
  return nullptr;
}

// ---- goods ledgers ----

namespace {

constexpr const char* kNoGoodsText = "请选择需要添加的商品！";
constexpr const char* kZeroMoneyText = "初始余额不能为零！";
constexpr const char* kZeroStockText = "初始库存数量不能为零！";

}  // namespace

const GoodsLedgerKind kConsignOutGoodsKind{
    LEDGER_CONSIGNED_OUT, "委托商品明细初始数据", "委托商品明细初始数据列表：", "委托商品明细余额编辑", "委托库区：",
    "受托单位：", "请选择受托单位", "初始数量：", true, "计量单位：",
    {{{"受托单位", ui::kAlignLeft, 110}, RowField::kRelation},
     {{"委托库区", ui::kAlignLeft, 100}, RowField::kArea},
     {{"商品名称", ui::kAlignLeft, 100}, RowField::kGoodsName},
     {{"规格型号", ui::kAlignLeft, 113}, RowField::kModel},
     {{"单位", ui::kAlignCenter, 50}, RowField::kUnit},
     {{"委托数量", ui::kAlignRight, 60}, RowField::kQuantity},
     {{"成本单价", ui::kAlignRight, 70}, RowField::kUnitPrice},
     {{"成本金额", ui::kAlignRight, 70}, RowField::kMoney}},
    {{GoodsCheck::kArea, "请选择委托库区！"},
     {GoodsCheck::kGoods, kNoGoodsText},
     {GoodsCheck::kQuantity, "初始委托数量不能为零！"},
     {GoodsCheck::kAmount, kZeroMoneyText},
     {GoodsCheck::kRelation, "请选择受托单位！"}}};

const GoodsLedgerKind kConsignInGoodsKind{
    LEDGER_CONSIGNED_IN, "受托商品明细初始数据", "受托商品明细初始数据列表：", "受托商品明细余额编辑", "托管库区：",
    "委托单位：", "请选择委托单位", "受托数量：", false, "单位：",
    {{{"委托单位", ui::kAlignLeft, 150}, RowField::kRelation},
     {{"托管库区", ui::kAlignLeft, 120}, RowField::kArea},
     {{"商品名称", ui::kAlignLeft, 130}, RowField::kGoodsName},
     {{"规格型号", ui::kAlignLeft, 163}, RowField::kModel},
     {{"单位", ui::kAlignCenter, 50}, RowField::kUnit},
     {{"受托数量", ui::kAlignRight, 60}, RowField::kQuantity}},
    {{GoodsCheck::kGoods, kNoGoodsText},
     {GoodsCheck::kQuantity, kZeroStockText},
     {GoodsCheck::kRelation, "请选择委托单位！"},
     {GoodsCheck::kArea, "请选择托管库区！"}}};

const GoodsLedgerKind kStockGoodsKind{
    LEDGER_STOCK, "库存商品明细初始数据", "库存商品明细初始数据列表：", "库存商品明细余额编辑", "所在库区：", nullptr,
    nullptr, "初始数量：", true, "单位：",
    {{{"所在库区", ui::kAlignLeft, 100}, RowField::kArea},
     {{"商品名称", ui::kAlignLeft, 140}, RowField::kGoodsName},
     {{"规格型号", ui::kAlignLeft, 163}, RowField::kModel},
     {{"单位", ui::kAlignCenter, 50}, RowField::kUnit},
     {{"库存数量", ui::kAlignRight, 60}, RowField::kQuantity},
     {{"成本单价", ui::kAlignRight, 70}, RowField::kUnitPrice},
     {{"成本金额", ui::kAlignRight, 90}, RowField::kMoney}},
    {{GoodsCheck::kGoods, kNoGoodsText},
     {GoodsCheck::kArea, "请选择所在库区！"},
     {GoodsCheck::kQuantity, kZeroStockText},
     {GoodsCheck::kAmount, kZeroMoneyText}}};

namespace {

bool Passes(GoodsCheck check, const GoodsInput& in) {
  switch (check) {
    case GoodsCheck::kArea: return in.areaChosen;
    case GoodsCheck::kGoods: return in.goodsId != 0;
    case GoodsCheck::kQuantity: return in.quantity != 0;
    case GoodsCheck::kAmount: return in.amountCents != 0;
    case GoodsCheck::kRelation: return in.relationChosen;
  }
  return false;
}

}  // namespace

const char* GoodsRefusal(const GoodsLedgerKind& entry, const GoodsInput& input) {
  for (const GoodsCheckKind& c : entry.checks)
    if (!Passes(c.check, input)) return c.message;
  return nullptr;
}

_OPENING_ROW GoodsRow(const GoodsLedgerKind& entry, int areaId, int relationId, int goodsId, int quantity,
                      double amount) {
  _OPENING_ROW row;
  row.LedgerId = entry.ledger;
  row.SubId = areaId;
  row.BsRelationId = entry.relationCaption ? relationId : 0;
  row.InventoryId = goodsId;
  row.Amount = quantity;
  row.SumofMoney = entry.hasMoney ? text::RoundToCents(amount) : 0;
  return row;
}

// ---- fixed assets and deferred items ----

const HoldingLedgerKind kFixedAssetKind{
    LEDGER_FIXED_ASSET, "固定资产明细帐户初始数据", "固定资产初始数据列表：", "固定资产数据编辑", "帐户名称：",
    "请选择该固定资产的管理归属", "价值金额：", true,
    {{{"帐户名称", ui::kAlignLeft, 200}, RowField::kArea},
     {{"管理归属", ui::kAlignLeft, 140}, RowField::kMember},
     {{"当前数量", ui::kAlignRight, 60}, RowField::kQuantity},
     {{"当前单价", ui::kAlignRight, 80}, RowField::kUnitPrice},
     {{"当前价值", ui::kAlignRight, 100}, RowField::kMoney}},
    "请选择需要添加的固定资产项目！", "请选择该项资产的管理负责成员！", "数量不能为零！", "当前价值不能小于等于零！",
    true};

const HoldingLedgerKind kDeferredItemKind{
    LEDGER_DEFERRED, "待摊费用与低值品明细帐户初始数据", "待摊费用与低值品初始数据列表：", "待摊费用与低值品数据编辑",
    "待摊项目：", "请选择该待摊项目的管理归属", "当前价值：", false,
    {{{"待摊项目", ui::kAlignLeft, 230}, RowField::kArea},
     {{"管理归属", ui::kAlignLeft, 180}, RowField::kMember},
     {{"当前价值", ui::kAlignRight, 80}, RowField::kMoney}},
    "请选择需要添加的待摊项目！", "请选择该项待摊项目的管理归属！", nullptr, "当前价值不能为零！", false};

const char* HoldingRefusal(const HoldingLedgerKind& entry, bool itemChosen, bool memberChosen, int quantity,
                           std::int64_t valueCents) {
  if (!itemChosen) return entry.noItemText;
  if (!memberChosen) return entry.noMemberText;
  if (entry.hasQuantity && quantity == 0) return entry.zeroQuantityText;
  if (valueCents == 0 || (entry.refusesNegativeValue && valueCents < 0)) return entry.badValueText;
  return nullptr;
}

_OPENING_ROW HoldingRow(const HoldingLedgerKind& entry, int itemId, int memberId, int quantity, double value) {
  _OPENING_ROW row;
  row.LedgerId = entry.ledger;
  row.SubId = itemId;
  row.MemberId = memberId;
  row.SumofMoney = text::RoundToCents(value);
  if (entry.hasQuantity) {
    row.Amount = quantity;
    if (quantity != 0) row.SalvageValue = text::RoundToCents(row.SumofMoney / quantity);
  }
  return row;
}

// ---- owner's equity ----

const EquityLedgerKind kPaidInCapitalKind{LEDGER_PAID_IN_CAPITAL, "实收资本数据", "实收资本初始余额："};
const EquityLedgerKind kCurrentProfitKind{LEDGER_CURRENT_PROFIT, "本年利润数据", "本年利润初始余额："};
const EquityLedgerKind kProfitDistributionKind{LEDGER_PROFIT_DIST, "利润分配数据", "利润分配初始余额："};

}  // namespace velk::opening
