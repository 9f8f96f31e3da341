// The table of the nine bill editors; see bill_editor_kinds.h.
#include "bills/editors/bill_editor_kinds.h"

#include "clientnet/business_colors.h"
#include "wire/codes.h"

namespace velk::bills {

using clientnet::kBrownRows;
using clientnet::kGreenRows;
using clientnet::kLilacRows;
using clientnet::kYellowRows;

// Every list label ends with the hint on changing rows.
#define VELK_LIST_LABEL(text) text "[双击可对选中行进行修改和删除操作]"

// The four stock kinds (family kStock) have actionType 0 and a two-entry action combo. In each,
// the first entry is the one counted under inColumnTitle and the second under outColumnTitle, e.g.
// 拆并增加 with 拆并增加数 here. With no partyLabel there is no partyPrompt or noPartyText either.
const BillEditorKind kSplitMergeBill = {
    .family = EditorFamily::kStock, .dialogId = 156, .className = "CSplitMergeBillDlg",
    .caption = "编辑商品拆并单", .businessType = wire::BT_SPLITMERGE, .actionType = 0,
    .makerLabel = "拆并制单：", .partyLabel = nullptr, .partyPrompt = nullptr,
    .listLabel = VELK_LIST_LABEL("商品拆并单明细列表："), .groupCaption = "拆并单明细编辑", .areaLabel = "操作库区：",
    .actionEntries = {"拆并增加", "拆并减少"}, .firstColumnTitle = "操作库区",
    .inColumnTitle = "拆并增加数", .outColumnTitle = "拆并减少数", .goodsPrompt = "请选择拆并操作的商品",
    .noAreaText = kNoAreaText, .noGoodsText = "请选择拆并的商品！", .noActionText = "请选择拆并操作类别！",
    .zeroQuantityText = kZeroQuantityText, .noPartyText = nullptr, .noRowsText = "请添加商品拆并明细！",
    .rowColors = kBrownRows,
    .totalLabel = nullptr, .quantityLabel = "数量：", .priceLabel = nullptr, .moneyLabel = nullptr};

// This kind has the same shape as the split/merge kind; only its texts, its dialog id and its
// lilac row colours differ.
const BillEditorKind kProfitLossBill = {
    .family = EditorFamily::kStock, .dialogId = 161, .className = "CProfitLossBillDlg",
    .caption = "编辑商品损益单", .businessType = wire::BT_PROFITLOSS, .actionType = 0,
    .makerLabel = "损益制单：", .partyLabel = nullptr, .partyPrompt = nullptr,
    .listLabel = VELK_LIST_LABEL("商品损益单明细列表："), .groupCaption = "损益单明细编辑", .areaLabel = "操作库区：",
    .actionEntries = {"盘盈增加", "盘亏减少"}, .firstColumnTitle = "操作库区",
    .inColumnTitle = "盘盈增加数", .outColumnTitle = "盘亏减少数", .goodsPrompt = "请选择损益商品",
    .noAreaText = kNoAreaText, .noGoodsText = "请选择损益商品！", .noActionText = "请选择损益操作类别！",
    .zeroQuantityText = kZeroQuantityText, .noPartyText = nullptr, .noRowsText = "请添加商品损益明细！",
    .rowColors = kLilacRows,
    .totalLabel = nullptr, .quantityLabel = "数量：", .priceLabel = nullptr, .moneyLabel = nullptr};

// The consignment kinds add a party, so partyLabel, partyPrompt and noPartyText are set together.
// Like the other stock kinds, they use the shared kNoAreaText and kZeroQuantityText.
const BillEditorKind kConsignInBill = {
    .family = EditorFamily::kStock, .dialogId = 165, .className = "CConsignInBillDlg",
    .caption = "编辑商品受托及受托返还单", .businessType = wire::BT_CONSIGNIN, .actionType = 0,
    .makerLabel = "业务制单：", .partyLabel = "委托单位：", .partyPrompt = "请选择受托来源单位",
    .listLabel = VELK_LIST_LABEL("商品受托单明细列表："), .groupCaption = "受托单明细编辑", .areaLabel = "操作库区：",
    .actionEntries = {"商品受托", "受托返还"}, .firstColumnTitle = "操作库区",
    .inColumnTitle = "受托数量", .outColumnTitle = "返还数量", .goodsPrompt = "请选择受托操作的商品",
    .noAreaText = kNoAreaText, .noGoodsText = "请选择受托操作商品！", .noActionText = "请选择操作类别！",
    .zeroQuantityText = kZeroQuantityText, .noPartyText = "请选择受托来源单位！",
    .noRowsText = "请添加商品受托或返还明细！", .rowColors = kGreenRows,
    .totalLabel = nullptr, .quantityLabel = "数量：", .priceLabel = nullptr, .moneyLabel = nullptr};

// Here the return comes first: 委托返还 is entry one and pairs with inColumnTitle 返还数量, while 商品委托
// pairs with outColumnTitle 委托数量. This keeps the same first-in, second-out rule as the consign-in
// kind.
const BillEditorKind kConsignOutBill = {
    .family = EditorFamily::kStock, .dialogId = 176, .className = "CConsignOutBillDlg",
    .caption = "编辑商品委托及委托返还单", .businessType = wire::BT_CONSIGNOUT, .actionType = 0,
    .makerLabel = "业务制单：", .partyLabel = "受托单位：", .partyPrompt = "请选择委托托管单位",
    .listLabel = VELK_LIST_LABEL("商品委托单明细列表："), .groupCaption = "委托单明细编辑", .areaLabel = "操作库区：",
    .actionEntries = {"委托返还", "商品委托"}, .firstColumnTitle = "操作库区",
    .inColumnTitle = "返还数量", .outColumnTitle = "委托数量", .goodsPrompt = "请选择委托操作的商品",
    .noAreaText = kNoAreaText, .noGoodsText = "请选择委托操作商品！", .noActionText = "请选择操作类别！",
    .zeroQuantityText = kZeroQuantityText, .noPartyText = "请选择委托托管单位！",
    .noRowsText = "请添加商品委托或返还明细！", .rowColors = kYellowRows,
    .totalLabel = nullptr, .quantityLabel = "数量：", .priceLabel = nullptr, .moneyLabel = nullptr};

// The trade kinds have no action combo: actionEntries and noActionText are null and there are no
// in/out column titles. Instead each has a total, price and money label. Purchase carries
// businessType 0 and is told from sales by actionType ACT_IN against ACT_OUT; EditorKindOf still
// finds it at index 1.
const BillEditorKind kPurchaseReceiptBill = {
    .family = EditorFamily::kTrade, .dialogId = 131, .className = "CPurchaseReceiptBillDlg",
    .caption = "编辑商品采购入库单", .businessType = 0, .actionType = wire::ACT_IN,
    .makerLabel = "购入制单：", .partyLabel = "采购来源：", .partyPrompt = "请选择采购来源",
    .listLabel = VELK_LIST_LABEL("商品购入明细列表："), .groupCaption = "商品购入明细编辑", .areaLabel = "入库库区：",
    .actionEntries = {nullptr, nullptr}, .firstColumnTitle = "入库库区",
    .inColumnTitle = nullptr, .outColumnTitle = nullptr, .goodsPrompt = "请选择采购入库的商品品种",
    .noAreaText = "请选择入库的库区", .noGoodsText = "请选择采购入库的商品！", .noActionText = nullptr,
    .zeroQuantityText = "采购数量不能为零！", .noPartyText = "请选择采购来源！", .noRowsText = "请添加采购入库明细！",
    .rowColors = kGreenRows,
    .totalLabel = "购入金额合计：", .quantityLabel = "采购数量：", .priceLabel = "采购单价：", .moneyLabel = "采购金额："};

// Sales mirrors purchase with actionType ACT_OUT, its own area, quantity and party texts, and
// yellow rows.
const BillEditorKind kSalesDeliveryBill = {
    .family = EditorFamily::kTrade, .dialogId = 175, .className = "CSalesDeliveryBillDlg",
    .caption = "编辑商品销售出库单", .businessType = 0, .actionType = wire::ACT_OUT,
    .makerLabel = "售出制单：", .partyLabel = "客户名称：", .partyPrompt = "请选择销售客户",
    .listLabel = VELK_LIST_LABEL("商品售出明细列表："), .groupCaption = "商品售出明细编辑", .areaLabel = "出库库区：",
    .actionEntries = {nullptr, nullptr}, .firstColumnTitle = "出库库区",
    .inColumnTitle = nullptr, .outColumnTitle = nullptr, .goodsPrompt = "请选择销售出库的商品品种",
    .noAreaText = "请选择出库的库区", .noGoodsText = "请选择销售出库的商品！", .noActionText = nullptr,
    .zeroQuantityText = "销售数量不能为零！", .noPartyText = "请选择销售客户！", .noRowsText = "请添加销售出库明细！",
    .rowColors = kYellowRows,
    .totalLabel = "售出金额合计：", .quantityLabel = "售出数量：", .priceLabel = "售出单价：", .moneyLabel = "售出金额："};

// The two converted kinds share actionType ACT_TURNED and carry their own businessType, so the
// type, not the action, tells them apart.
const BillEditorKind kConsignInToPurchaseBill = {
    .family = EditorFamily::kTrade, .dialogId = 177, .className = "CConsignInToPurchaseDlg",
    .caption = "编辑商品受托转采购单", .businessType = wire::BT_CONSIGNIN_PURCHASE, .actionType = ACT_TURNED,
    .makerLabel = "业务制单：", .partyLabel = "商品来源：", .partyPrompt = "请选择商品来源",
    .listLabel = VELK_LIST_LABEL("商品受托转采购明细列表："), .groupCaption = "商品受托转采购明细编辑",
    .areaLabel = "操作库区：", .actionEntries = {nullptr, nullptr}, .firstColumnTitle = "操作库区",
    .inColumnTitle = nullptr, .outColumnTitle = nullptr, .goodsPrompt = "请选择受托转采购的商品品种",
    .noAreaText = "请选择操作库区", .noGoodsText = "请选择受托转采购的商品！", .noActionText = nullptr,
    .zeroQuantityText = "操作数量不能为零！", .noPartyText = "请选择商品来源！", .noRowsText = "请添加受托转采购明细！",
    .rowColors = kGreenRows,
    .totalLabel = "金额合计：", .quantityLabel = "操作数量：", .priceLabel = "采购单价：", .moneyLabel = "采购金额："};

// This is the sale counterpart of the kind above, with yellow rows and sale price and money
// labels.
const BillEditorKind kConsignOutToSalesBill = {
    .family = EditorFamily::kTrade, .dialogId = 178, .className = "CConsignOutToSalesDlg",
    .caption = "编辑商品委托转销售单", .businessType = wire::BT_CONSIGNOUT_SALES, .actionType = ACT_TURNED,
    .makerLabel = "业务制单：", .partyLabel = "客户名称：", .partyPrompt = "请选择销售客户",
    .listLabel = VELK_LIST_LABEL("商品委托转销售明细列表："), .groupCaption = "商品委托转销售明细编辑",
    .areaLabel = "操作库区：", .actionEntries = {nullptr, nullptr}, .firstColumnTitle = "操作库区",
    .inColumnTitle = nullptr, .outColumnTitle = nullptr, .goodsPrompt = "请选择委托转销售的商品品种",
    .noAreaText = "请选择操作库区", .noGoodsText = "请选择委托销售的商品！", .noActionText = nullptr,
    .zeroQuantityText = "操作数量不能为零！", .noPartyText = "请选择销售客户！", .noRowsText = "请添加委托转销售明细！",
    .rowColors = kYellowRows,
    .totalLabel = "金额合计：", .quantityLabel = "操作数量：", .priceLabel = "销售单价：", .moneyLabel = "销售金额："};

// Allocation is its own family. It has no action combo yet sets both in and out column titles,
// since each line is listed as a pair. areaLabel names the out area; the in area has a control of
// its own.
const BillEditorKind kAllocBill = {
    .family = EditorFamily::kAllocation, .dialogId = 0, .className = "CAllocBillDlg",
    .caption = "编辑商品调拨单", .businessType = wire::BT_ALLOCATION, .actionType = 0,
    .makerLabel = "调拨制单：", .partyLabel = nullptr, .partyPrompt = nullptr,
    .listLabel = VELK_LIST_LABEL("商品调拨单明细列表："), .groupCaption = "调拨单明细编辑", .areaLabel = "出库库区：",
    .actionEntries = {nullptr, nullptr}, .firstColumnTitle = "操作库区",
    .inColumnTitle = "调拨入库数", .outColumnTitle = "调拨出库数", .goodsPrompt = "请选择调拨的商品",
    .noAreaText = kNoAreaText, .noGoodsText = "请选择调拨的商品！", .noActionText = nullptr,
    .zeroQuantityText = kZeroQuantityText, .noPartyText = nullptr, .noRowsText = "请添加商品调拨明细！",
    .rowColors = kLilacRows,
    .totalLabel = nullptr, .quantityLabel = "调拨数量：", .priceLabel = nullptr, .moneyLabel = nullptr};

#undef VELK_LIST_LABEL

// EditorKindOf maps a business type to its table entry by position: 1 gives kPurchaseReceiptBill,
// 7 kConsignInToPurchaseBill and 9 kAllocBill. 0, 10 or a negative type gives nullptr.
const BillEditorKind* EditorKindOf(int businessType) {
  // The order of this array is the numbering. A kind added must go in its slot, and the bound
  // below must grow with it; slot 0 stays nullptr.
  static const BillEditorKind* const kByType[] = {
      nullptr,           &kPurchaseReceiptBill,    &kSalesDeliveryBill,     &kSplitMergeBill, &kProfitLossBill,
      &kConsignInBill,   &kConsignOutBill,         &kConsignInToPurchaseBill, &kConsignOutToSalesBill,
      &kAllocBill};
  // The check comes before indexing because kByType has exactly ten slots, so a type past 9 or
  // below 0 would read outside it.
  if (businessType < 1 || businessType > 9) return nullptr;
  // For 1 to 9 the result is never nullptr, since only slot 0 holds one.
  return kByType[businessType];
}

}  // namespace velk::bills
