// The table of holding_voucher_kinds.h.
#include "finance/vouchers/holding_voucher_kinds.h"

#include "finance/shell/voucher_commands.h"
#include "wire/codes.h"

namespace velk::finance::holding {
namespace {

// Short aliases of the wire codes for line sides and ledgers, so each kind's line list reads as a
// row of rules.
constexpr int kDebit = wire::ACTION_DEBIT;
constexpr int kCredit = wire::ACTION_CREDIT;
constexpr int kAsset = wire::LEDGER_FIXED_ASSET;
constexpr int kDeferred = wire::LEDGER_DEFERRED;
constexpr int kIncome = wire::LEDGER_NONOP_INCOME;
constexpr int kLoss = wire::LEDGER_NONOP_EXPENSE;
constexpr int kExpense = wire::LEDGER_EXPENSE;

// Lines that are not the holding's: a fixed ledger without sub-account, member or relation.
LineRule Plain(int tab, int ledger, int side, MoneyOf money = MoneyOf::Amount, bool counterparty = false) {
  // Fields not named here keep LineRule's defaults. Money defaults to the typed amount, and the
  // counterparty flag is off unless asked for, as the proceeds line of a disposal does.
  return {.tab = tab, .ledger = ledger, .counterparty = counterparty, .side = side, .money = money};
}
// The holding's line: the item as sub-account, the member.
LineRule Held(int tab, int ledger, MemberOf member, int side, bool quantity, MoneyOf money, bool counterparty = false) {
  // Every holding line takes the chosen item as its sub-account. quantity says whether the line
  // books the typed quantity. money says which figure it books: the typed amount, the book value
  // or the shown value.
  return {.tab = tab,
          .ledger = ledger,
          .sub = SubOf::Item,
          .member = member,
          .counterparty = counterparty,
          .side = side,
          .quantity = quantity,
          .money = money};
}
// The settlement line: cash, bank or other payables/receivables by the method.
LineRule Settling(int tab, int side) {
  // The ledger and sub-account come from the settlement choice rather than a fixed ledger. The
  // line always carries the counterparty, and its money is left at LineRule's default.
  return {.tab = tab, .ledgerOf = LedgerOf::Settlement, .sub = SubOf::Settlement, .counterparty = true, .side = side};
}

}  // namespace

// Purchase. The quantity and unit-price rows reuse the current-quantity and current-value control
// ids but with editable roles; only the role decides whether a field is disabled. Checks run
// owner, item, counterparty, quantity, amount, then settlement account. Tab 1 debits the asset
// with quantity and amount, carrying the counterparty, and credits the settlement line.
const HoldingVoucherKind& FixedAssetBuyKind() {
  // A function-local static, built on the first call and alive for the rest of the program. The
  // dialog relies on this, since it keeps m_kind as a const reference.
  static const HoldingVoucherKind kind{
      .commandId = ID_FIXED_ASSET_BUY,
      .holding = Holding::FixedAsset,
      .items = ItemSource::AllAtStart,
      .fields = {{Role::Owner, IDC_OWNER, "使用归属：", "请选择采购固定资产的使用归属"},
                 {Role::Item, IDC_ASSET_ITEM, "资产项目："},
                 {Role::Quantity, IDC_CURRENT_QUANTITY, "购置数量："},
                 {Role::UnitPrice, IDC_CURRENT_VALUE, "单价："},
                 {Role::Amount, IDC_AMOUNT, "购置金额："}},
      .groupTitle = "购置信息",
      .note = nullptr,
      .counterpartyLabel = "支付对象：",
      .counterpartyPrompt = "请选择固定资产采购来源",
      .settlement = Settlement::Pay,
      .settleGroupTitle = "支出核算帐户",
      .linksUnitPrice = true,
      .checks = {{Check::OwnerChosen, "请选择固定资产归属使用企业部门或成员！"},
                 {Check::ItemChosen, "请选择购置的资产项目！"},
                 {Check::CounterpartyChosen, "请选择购置来源！"},
                 {Check::QuantityNotZero, "购置数量不能为零！"},
                 {Check::AmountNotZero, "购置金额不能为零！"},
                 {Check::SettleAccountChosen, "请选择核算或支付帐户！"}},
      .summary = "固定资产购置",
      .lines = {Held(1, kAsset, MemberOf::Owner, kDebit, true, MoneyOf::Amount, true), Settling(1, kCredit)}};
  return kind;
}

// Allocation has no settlement and no money typed. Both lines sit on tab 1 at book value with
// quantity: one credits the original owner, the other debits the receiver. QuantityWithinHolding
// compares against the record Input takes from m_items, which this owner-driven kind fills.
const HoldingVoucherKind& FixedAssetAllocKind() {
  static const HoldingVoucherKind kind{
      .commandId = ID_FIXED_ASSET_ALLOC,
      .holding = Holding::FixedAsset,
      .items = ItemSource::ByOwner,
      .fields = {{Role::Owner, IDC_OWNER, "原归属：", "请选择固定资产的管理归属"},
                 {Role::Receiver, IDC_RECEIVER, "调拨接收：", "请选择固定资产的调拨接收方"},
                 {Role::Item, IDC_ASSET_ITEM, "资产项目："},
                 {Role::CurrentQuantity, IDC_CURRENT_QUANTITY, "当前数量："},
                 {Role::CurrentValue, IDC_CURRENT_VALUE, "当前价值："},
                 {Role::Quantity, IDC_ALLOC_QUANTITY, "调拨数量："}},
      .groupTitle = "固定资产调拨信息",
      .note = "提示：调拨处理完成后需要设置接收方的自动折旧参数",
      .counterpartyLabel = nullptr,
      .counterpartyPrompt = nullptr,
      .settlement = Settlement::None,
      .settleGroupTitle = nullptr,
      .linksUnitPrice = false,
      .checks = {{Check::ItemChosen, "请选择调拨的资产项目！"},
                 {Check::QuantityPositive, "调拨数量必须大于零！"},
                 {Check::ReceiverChosen, "请选择调拨接收方！"},
                 {Check::QuantityWithinHolding, "调拨数量不能大于当前数量！"}},
      .summary = "固定资产调拨",
      .lines = {Held(1, kAsset, MemberOf::Owner, kCredit, true, MoneyOf::BookValue),
                Held(1, kAsset, MemberOf::Receiver, kDebit, true, MoneyOf::BookValue)}};
  return kind;
}

// Disposal books two tabs. Tab 1 holds the proceeds: income credited with the typed amount and the
// counterparty, against the settlement debit. Tab 2 holds the asset credited at book value with
// its quantity, against a loss debited with that same book value. The holding check comes before
// the counterparty checks.
const HoldingVoucherKind& FixedAssetHandleKind() {
  static const HoldingVoucherKind kind{
      .commandId = ID_FIXED_ASSET_HANDLE,
      .holding = Holding::FixedAsset,
      .items = ItemSource::ByOwner,
      .fields = {{Role::Owner, IDC_OWNER, "管理归属：", "请选择转让处置的固定资产的管理归属"},
                 {Role::Item, IDC_ASSET_ITEM, "资产项目："},
                 {Role::CurrentQuantity, IDC_CURRENT_QUANTITY, "当前数量："},
                 {Role::CurrentValue, IDC_CURRENT_VALUE, "当前价值："},
                 {Role::Quantity, IDC_HANDLE_QUANTITY, "处置数量："},
                 {Role::Amount, IDC_AMOUNT, "处置金额："}},
      .groupTitle = "固定资产处置转让信息",
      .note = nullptr,
      .counterpartyLabel = "接收单位：",
      .counterpartyPrompt = "请选择接收单位",
      .settlement = Settlement::Receive,
      .settleGroupTitle = "收款或核算帐户",
      .linksUnitPrice = false,
      .checks = {{Check::ItemChosen, "请选择处置转让的资产项目！"},
                 {Check::QuantityPositive, "处置数量必须大于零！"},
                 {Check::QuantityWithinHolding, "处置数量不能大于当前数量！"},
                 {Check::CounterpartyChosen, "请选择接收单位！"},
                 {Check::SettleAccountChosen, "请选择收款或核算帐户！"}},
      .summary = "固定资产处置与转让",
      .lines = {Plain(1, kIncome, kCredit, MoneyOf::Amount, true), Settling(1, kDebit),
                Held(2, kAsset, MemberOf::Owner, kCredit, true, MoneyOf::BookValue),
                Plain(2, kLoss, kDebit, MoneyOf::BookValue)}};
  return kind;
}

// Renewal debits the holding line without quantity, against the settlement credit. It has no
// quantity field and no quantity check, only the item, counterparty, amount and account checks.
const HoldingVoucherKind& FixedAssetRenewKind() {
  static const HoldingVoucherKind kind{
      .commandId = ID_FIXED_ASSET_RENEW,
      .holding = Holding::FixedAsset,
      .items = ItemSource::ByOwner,
      .fields = {{Role::Owner, IDC_OWNER, "管理归属：", "请选择更新改造的固定资产的管理归属"},
                 {Role::Item, IDC_ASSET_ITEM, "资产项目："},
                 {Role::CurrentQuantity, IDC_CURRENT_QUANTITY, "当前数量："},
                 {Role::CurrentValue, IDC_CURRENT_VALUE, "当前价值："},
                 {Role::Amount, IDC_AMOUNT, "改造更新支出金额："}},
      .groupTitle = "改造更新信息",
      .note = nullptr,
      .counterpartyLabel = "支付对象：",
      .counterpartyPrompt = "请选择支付对象",
      .settlement = Settlement::Pay,
      .settleGroupTitle = "支出核算帐户",
      .linksUnitPrice = false,
      .checks = {{Check::ItemChosen, "请选择改造更新的资产项目！"},
                 {Check::CounterpartyChosen, "请选择支付对象！"},
                 {Check::AmountNotZero, "更新改造支出金额不能为零！"},
                 {Check::SettleAccountChosen, "请选择核算或支付帐户！"}},
      .summary = "固定资产改造更新",
      .lines = {Held(1, kAsset, MemberOf::Owner, kDebit, false, MoneyOf::Amount, true), Settling(1, kCredit)}};
  return kind;
}

// Loss without a settlement: on one tab, the asset is credited at book value with quantity and the
// non-operating expense is debited the same book value.
const HoldingVoucherKind& FixedAssetLossKind() {
  static const HoldingVoucherKind kind{.commandId = ID_FIXED_ASSET_LOSS,
                                       .holding = Holding::FixedAsset,
                                       .items = ItemSource::ByOwner,
                                       .fields = {{Role::Owner, IDC_OWNER, "管理归属：", "请选择固定资产的管理归属"},
                                                  {Role::Item, IDC_ASSET_ITEM, "资产项目："},
                                                  {Role::CurrentQuantity, IDC_CURRENT_QUANTITY, "当前数量："},
                                                  {Role::CurrentValue, IDC_CURRENT_VALUE, "当前价值："},
                                                  {Role::Quantity, IDC_LOSS_QUANTITY, "损失数量："}},
                                       .groupTitle = "固定资产减少或损失信息",
                                       .note = nullptr,
                                       .counterpartyLabel = nullptr,
                                       .counterpartyPrompt = nullptr,
                                       .settlement = Settlement::None,
                                       .settleGroupTitle = nullptr,
                                       .linksUnitPrice = false,
                                       .checks = {{Check::ItemChosen, "请选择减少或损失的资产项目！"},
                                                  {Check::QuantityPositive, "减少或损失数量必须大于零！"},
                                                  {Check::QuantityWithinHolding, "减少或损失数量不能大于当前数量！"}},
                                       .summary = "固定资产减少或损失",
                                       .lines = {Held(1, kAsset, MemberOf::Owner, kCredit, true, MoneyOf::BookValue),
                                                 Plain(1, kLoss, kDebit, MoneyOf::BookValue)}};
  return kind;
}

// Depreciation credits the asset with the typed amount, without quantity. It debits the expense
// ledger under the depreciation sub-account for the same owner. AmountWithinRecord bounds the
// amount by the value in the record Input takes for the chosen item.
const HoldingVoucherKind& FixedAssetPreciateKind() {
  static const HoldingVoucherKind kind{
      .commandId = ID_FIXED_ASSET_PRECIATE,
      .holding = Holding::FixedAsset,
      .items = ItemSource::ByOwner,
      .fields = {{Role::Owner, IDC_OWNER, "管理归属：", "请选择需要折旧的固定资产的管理归属"},
                 {Role::Item, IDC_ASSET_ITEM, "资产项目："},
                 {Role::CurrentQuantity, IDC_CURRENT_QUANTITY, "当前数量："},
                 {Role::CurrentValue, IDC_CURRENT_VALUE, "当前价值："},
                 {Role::Amount, IDC_AMOUNT, "折旧金额："}},
      .groupTitle = "固定资产折旧信息",
      .note = nullptr,
      .counterpartyLabel = nullptr,
      .counterpartyPrompt = nullptr,
      .settlement = Settlement::None,
      .settleGroupTitle = nullptr,
      .linksUnitPrice = false,
      .checks = {{Check::ItemChosen, "请选择需要折旧的资产项目！"},
                 {Check::AmountNotZero, "折旧金额不能为零！"},
                 {Check::AmountWithinRecord, "折旧额不能大于当前固定资产价值！"}},
      .summary = "固定资产折旧",
      .lines = {Held(1, kAsset, MemberOf::Owner, kCredit, false, MoneyOf::Amount),
                {.tab = 1, .ledger = kExpense, .sub = SubOf::Depreciation, .member = MemberOf::Owner, .side = kDebit}}};
  return kind;
}

// Surplus lists the whole chart at start, so no holding record exists and none of its checks needs
// one. The asset is debited with quantity and the typed amount, against income. Unit price and
// amount are linked as in the purchase.
const HoldingVoucherKind& FixedAssetProfitKind() {
  static const HoldingVoucherKind kind{
      .commandId = ID_FIXED_ASSET_PROFIT,
      .holding = Holding::FixedAsset,
      .items = ItemSource::AllAtStart,
      .fields = {{Role::Owner, IDC_OWNER, "归属：", "请选择增加或盘盈资产的归属"},
                 {Role::Item, IDC_ASSET_ITEM, "资产项目："},
                 {Role::Quantity, IDC_CURRENT_QUANTITY, "增加数量："},
                 {Role::UnitPrice, IDC_CURRENT_VALUE, "核定单价："},
                 {Role::Amount, IDC_AMOUNT, "核定金额："}},
      .groupTitle = "固定资产增加或盘盈信息",
      .note = nullptr,
      .counterpartyLabel = nullptr,
      .counterpartyPrompt = nullptr,
      .settlement = Settlement::None,
      .settleGroupTitle = nullptr,
      .linksUnitPrice = true,
      .checks = {{Check::OwnerChosen, "请选择增加或盘盈资产的归属！"},
                 {Check::ItemChosen, "请选择增加或盘盈的资产项目！"},
                 {Check::QuantityNotZero, "增加或盘盈数量不能为零！"},
                 {Check::AmountNotZero, "核定金额不能为零！"}},
      .summary = "固定资产增加或盘盈",
      .lines = {Held(1, kAsset, MemberOf::Owner, kDebit, true, MoneyOf::Amount), Plain(1, kIncome, kCredit)}};
  return kind;
}

// Deferred purchase is shaped like the asset purchase but has no quantity or unit price. The
// deferred ledger is debited with the typed amount against the settlement credit.
const HoldingVoucherKind& DeferredBuyKind() {
  static const HoldingVoucherKind kind{
      .commandId = ID_DEFERRED_BUY,
      .holding = Holding::Deferred,
      .items = ItemSource::AllAtStart,
      .fields = {{Role::Owner, IDC_OWNER, "管理归属：", "请选择待摊项目的管理归属"},
                 {Role::Item, IDC_DEFERRED_ITEM, "待摊项目："},
                 {Role::Amount, IDC_AMOUNT, "发生金额："}},
      .groupTitle = "购进或产生待摊项目信息",
      .note = nullptr,
      .counterpartyLabel = "支付对象：",
      .counterpartyPrompt = "请选择待摊项目支付对象",
      .settlement = Settlement::Pay,
      .settleGroupTitle = "支出核算帐户",
      .linksUnitPrice = false,
      .checks = {{Check::OwnerChosen, "请选择待摊项目的管理归属！"},
                 {Check::ItemChosen, "请选择产生的待摊项目！"},
                 {Check::CounterpartyChosen, "请选择支付对象！"},
                 {Check::AmountNotZero, "发生金额不能为零！"},
                 {Check::SettleAccountChosen, "请选择核算或支付帐户！"}},
      .summary = "产生待摊项目",
      .lines = {Held(1, kDeferred, MemberOf::Owner, kDebit, false, MoneyOf::Amount, true), Settling(1, kCredit)}};
  return kind;
}

// Deferred surplus checks the item before the owner, the reverse of the asset surplus. It requires
// the value to be above zero rather than merely non-zero.
const HoldingVoucherKind& DeferredProfitKind() {
  static const HoldingVoucherKind kind{
      .commandId = ID_DEFERRED_PROFIT,
      .holding = Holding::Deferred,
      .items = ItemSource::AllAtStart,
      .fields = {{Role::Owner, IDC_OWNER, "归属：", "请选择增加或盘盈待摊项目的归属"},
                 {Role::Item, IDC_DEFERRED_ITEM, "待摊项目："},
                 {Role::Amount, IDC_AMOUNT, "核定价值："}},
      .groupTitle = "待摊项目盘盈信息",
      .note = nullptr,
      .counterpartyLabel = nullptr,
      .counterpartyPrompt = nullptr,
      .settlement = Settlement::None,
      .settleGroupTitle = nullptr,
      .linksUnitPrice = false,
      .checks = {{Check::ItemChosen, "请选择盘盈的待摊项目！"},
                 {Check::OwnerChosen, "请选择增加或盘盈待摊项目的归属！"},
                 {Check::AmountPositive, "核定价值必须大于零！"}},
      .summary = "待摊项目增加与盘盈",
      .lines = {Held(1, kDeferred, MemberOf::Owner, kDebit, false, MoneyOf::Amount), Plain(1, kIncome, kCredit)}};
  return kind;
}

// Amortization shows only the current value, since deferred items carry no quantity, and bounds
// the typed amount by the record value. The expense line takes the amortization sub-account under
// the same owner.
const HoldingVoucherKind& DeferredAmortizeKind() {
  static const HoldingVoucherKind kind{
      .commandId = ID_DEFERRED_AMORTIZE,
      .holding = Holding::Deferred,
      .items = ItemSource::ByOwner,
      .fields = {{Role::Owner, IDC_OWNER, "管理归属：", "请选择待摊项目的管理归属"},
                 {Role::Item, IDC_DEFERRED_ITEM, "待摊项目："},
                 {Role::CurrentValue, IDC_CURRENT_VALUE, "当前价值："},
                 {Role::Amount, IDC_AMOUNT, "摊销金额："}},
      .groupTitle = "待摊项目摊销信息",
      .note = nullptr,
      .counterpartyLabel = nullptr,
      .counterpartyPrompt = nullptr,
      .settlement = Settlement::None,
      .settleGroupTitle = nullptr,
      .linksUnitPrice = false,
      .checks = {{Check::ItemChosen, "请选择需要摊销的待摊项目！"},
                 {Check::AmountNotZero, "摊销金额不能为零！"},
                 {Check::AmountWithinRecord, "摊销额不能大于当前待摊项目价值！"}},
      .summary = "待摊项目手工摊销",
      .lines = {Held(1, kDeferred, MemberOf::Owner, kCredit, false, MoneyOf::Amount),
                {.tab = 1, .ledger = kExpense, .sub = SubOf::Amortization, .member = MemberOf::Owner, .side = kDebit}}};
  return kind;
}

// Deferred disposal has no amount check. Tab 1 books the typed proceeds against the settlement.
// Tab 2 moves the shown current value, not a book value, out of the item and against the loss.
const HoldingVoucherKind& DeferredHandleKind() {
  static const HoldingVoucherKind kind{
      .commandId = ID_DEFERRED_HANDLE,
      .holding = Holding::Deferred,
      .items = ItemSource::ByOwner,
      .fields = {{Role::Owner, IDC_OWNER, "管理归属：", "请选择待摊项目的管理归属"},
                 {Role::Item, IDC_DEFERRED_ITEM, "待摊项目："},
                 {Role::CurrentValue, IDC_CURRENT_VALUE, "当前价值："},
                 {Role::Amount, IDC_AMOUNT, "处置金额："}},
      .groupTitle = "待摊项目处置转让信息",
      .note = nullptr,
      .counterpartyLabel = "接收单位：",
      .counterpartyPrompt = "请选择接收单位",
      .settlement = Settlement::Receive,
      .settleGroupTitle = "收款或核算帐户",
      .linksUnitPrice = false,
      .checks = {{Check::ItemChosen, "请选择处置转让的待摊项目！"},
                 {Check::CounterpartyChosen, "请选择接收单位！"},
                 {Check::SettleAccountChosen, "请选择收款或核算帐户！"}},
      .summary = "待摊项目处置与转让",
      .lines = {Plain(1, kIncome, kCredit, MoneyOf::Amount, true), Settling(1, kDebit),
                Held(2, kDeferred, MemberOf::Owner, kCredit, false, MoneyOf::ShownValue),
                Plain(2, kLoss, kDebit, MoneyOf::ShownValue)}};
  return kind;
}

// The loss is bounded by the value shown in the disabled current-value field rather than by the
// record. On one tab, the typed amount is credited to the item and debited to the loss.
const HoldingVoucherKind& DeferredLossKind() {
  static const HoldingVoucherKind kind{
      .commandId = ID_DEFERRED_LOSS,
      .holding = Holding::Deferred,
      .items = ItemSource::ByOwner,
      .fields = {{Role::Owner, IDC_OWNER, "管理归属：", "请选择待摊项目的管理归属"},
                 {Role::Item, IDC_DEFERRED_ITEM, "待摊项目："},
                 {Role::CurrentValue, IDC_CURRENT_VALUE, "当前价值："},
                 {Role::Amount, IDC_AMOUNT, "减少或损失价值："}},
      .groupTitle = "待摊项目减少或损失信息",
      .note = nullptr,
      .counterpartyLabel = nullptr,
      .counterpartyPrompt = nullptr,
      .settlement = Settlement::None,
      .settleGroupTitle = nullptr,
      .linksUnitPrice = false,
      .checks = {{Check::ItemChosen, "请选择损失的待摊项目！"},
                 {Check::AmountPositive, "损失价值必须大于零！"},
                 {Check::AmountWithinShown, "损失价值不能大于当前价值！"}},
      .summary = "待摊项目损失",
      .lines = {Held(1, kDeferred, MemberOf::Owner, kCredit, false, MoneyOf::Amount), Plain(1, kLoss, kDebit)}};
  return kind;
}

// The twelve kinds: seven fixed-asset kinds first, then five deferred-item kinds. The pointers are
// to function-local statics, so they stay valid for the program.
std::vector<const HoldingVoucherKind*> HoldingVoucherKinds() {
  return {&FixedAssetBuyKind(),  &FixedAssetAllocKind(),    &FixedAssetHandleKind(), &FixedAssetRenewKind(),
          &FixedAssetLossKind(), &FixedAssetPreciateKind(), &FixedAssetProfitKind(), &DeferredBuyKind(),
          &DeferredProfitKind(), &DeferredAmortizeKind(),   &DeferredHandleKind(),   &DeferredLossKind()};
}

// The item combo's control id for a holding. Asset kinds and deferred kinds use different ids,
// matching the Item fields in the table above.
int ItemComboId(Holding holding) { return holding == Holding::FixedAsset ? IDC_ASSET_ITEM : IDC_DEFERRED_ITEM; }

// Linear search that returns the first field with the role, or nullptr when the kind has none.
// OnInitDialog relies on that null to skip owner and receiver set-up the kind does not need.
const FieldDef* FieldOf(const HoldingVoucherKind& kind, Role role) {
  for (const FieldDef& f : kind.fields) {
    if (f.role == role) return &f;
  }
  return nullptr;
}

}  // namespace velk::finance::holding
