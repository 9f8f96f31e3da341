// The table of goods_voucher_kinds.h.
#include "finance/vouchers/goods_voucher_kinds.h"

#include "finance/shell/voucher_commands.h"
#include "wire/codes.h"

namespace velk::finance::goods {

const GoodsVoucherKind& GoodsProfitLossKind() {
  // Each kind is a function-local static, built on its first call and kept to program end, so the
  // reference a dialog holds in m_kind stays valid. A null unequalSums makes FirstGoodsRefusal
  // skip the sum check for profit and loss.
  static const GoodsVoucherKind kind{
      .commandId = ID_GOODS_PROFIT_LOSS,
      .family = Family::ProfitLoss,
      .businessType = wire::BT_PROFITLOSS,
      .groupTitle = "商品损益单详细信息",
      .listLabel = "商品损益明细列表：[点击成本列编辑系统中尚无记录的商品成本价以及增益商品的价值]",
      .column4Heading = "增益数量",
      .column5Heading = "减损数量",
      .nothingImported = "请先导入商品损益单据！",
      .unequalSums = nullptr};
  return kind;
}

const GoodsVoucherKind& GoodsSplitKind() {
  // With unequalSums set, Generate refuses a split whose in lines and out lines differ in their
  // cent sums.
  static const GoodsVoucherKind kind{
      .commandId = ID_GOODS_SPLIT,
      .family = Family::SplitMerge,
      .businessType = wire::BT_SPLITMERGE,
      .groupTitle = "商品拆并单详细信息",
      .listLabel = "拆并明细列表：[点击成本列编辑系统中尚无记录的拆减商品成本价以及新增并的商品成本价值]",
      .column4Heading = "增加数量",
      .column5Heading = "减少数量",
      .nothingImported = "请先导入拆并单据！",
      .unequalSums = "拆并减少与增加商品的成本金额合计不相等，请重新核定成本！"};
  return kind;
}

const GoodsVoucherKind& GoodsAllocKind() {
  // A transfer gets the same equal-sums check; its in lines carry their out lines' cost
  // (CostPerPair), so each pair contributes equally to both sums.
  static const GoodsVoucherKind kind{.commandId = ID_GOODS_ALLOC,
                                     .family = Family::Transfer,
                                     .businessType = wire::BT_ALLOCATION,
                                     .groupTitle = "商品调拨单详细信息",
                                     .listLabel = "商品调拨明细列表：[点击成本列编辑系统中尚无记录的商品成本价]",
                                     .column4Heading = "增加数量",
                                     .column5Heading = "减少数量",
                                     .nothingImported = "请先导入调拨单据！",
                                     .unequalSums = "调入与调出商品的成本金额合计不相等，请重新核定成本！"};
  return kind;
}

const GoodsVoucherKind& GoodsConsignKind() {
  // No sum check here; the consignment family also gives the dialog its partner field and books
  // the voucher in ConsignmentLines.
  static const GoodsVoucherKind kind{.commandId = ID_GOODS_CONSIGN,
                                     .family = Family::Consignment,
                                     .businessType = wire::BT_CONSIGNOUT,
                                     .groupTitle = "商品委托及返还单详细信息",
                                     .listLabel = "委托及返还明细列表：[点击成本列编辑系统中尚无记录的商品成本价]",
                                     .column4Heading = "委托数量",
                                     .column5Heading = "返还数量",
                                     .nothingImported = "请先导入出库数据！",
                                     .unequalSums = nullptr};
  return kind;
}

std::vector<const GoodsVoucherKind*> GoodsVoucherKinds() {
  // Pointers to the four statics in a fixed order: profit and loss, split, transfer, consignment.
  return {&GoodsProfitLossKind(), &GoodsSplitKind(), &GoodsAllocKind(), &GoodsConsignKind()};
}

}  // namespace velk::finance::goods
