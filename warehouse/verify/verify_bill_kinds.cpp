// The table of the seven verification dialogs; see verify_bill_kinds.h.
#include "warehouse/verify/verify_bill_kinds.h"

#include "clientnet/stock_bill_widest_texts.h"
#include "wire/codes.h"

namespace velk::warehouse {
namespace {

using clientnet::kGreenRows;
using clientnet::kLightBrownRows;
using clientnet::kLilacRows;
using clientnet::kYellowRows;
// One-letter alignment aliases keep each column of the tables below short enough to read as a row.
constexpr ui::ColumnFormat L = ui::kAlignLeft;
constexpr ui::ColumnFormat C = ui::kAlignCenter;
constexpr ui::ColumnFormat R = ui::kAlignRight;

// The figure columns declare the widest figures bills carry (stock_bill_widest_texts.h).
std::vector<ui::ListColumn> TradeColumns() {
  using namespace clientnet;
  // Widths 100+110+140+50+50+70+80+80 give 680; the dialog adds 24 for its minimum width, so 704.
  // The fourth field of the figure columns is the widest text a bill's figure may carry.
  return {{"操作库区", L, 100},
          {"商品名称", L, 110},
          {"规格型号", L, 140},
          {"单位", C, 50},
          {"数量", R, 50, kWidestQuantity},
          {"单价", R, 70, kWidestUnitPrice},
          {"金额", R, 80, kWidestMoney},
          {"备注", L, 80}};
}

// The stock dialogs' seven columns: the "in" and the "out" quantity between unit and remark.
std::vector<ui::ListColumn> StockColumns(const char* in, const char* out) {
  using clientnet::kWidestQuantity;
  // Widths 100+110+130+50+72+72+80 give 614, so the dialog is at least 638 wide. `in` and `out`
  // are the caller's header texts for the two quantity columns.
  return {{"操作库区", L, 100},         {"商品名称", L, 110},          {"规格型号", L, 130}, {"单位", C, 50},
          {in, R, 72, kWidestQuantity}, {out, R, 72, kWidestQuantity}, {"备注", L, 80}};
}

// Widths 100+130+160+50+70+70+100 give 680, so at least 704. The caller decides the column order:
// the consignment-out kind passes the return quantity as `in`.
std::vector<ui::ListColumn> ConsignColumns(const char* in, const char* out) {
  using clientnet::kWidestQuantity;
  return {{"操作库区", L, 100},         {"商品名称", L, 130},          {"规格型号", L, 160}, {"单位", C, 50},
          {in, R, 70, kWidestQuantity}, {out, R, 70, kWidestQuantity}, {"备注", L, 100}};
}

}  // namespace

// The dialog keeps only a reference to its kind (m_kind), and CVerifyKindDlg takes it as a
// template argument, so each kind needs static storage, as these namespace-scope constants have.
const VerifyBillKind kVerifyPBill{
    .className = "CVerifyPBillDlg",
    .businessType = wire::BT_PURCHASE,
    .caption = "商品采购单审核",
    .shape = VerifyShape::kTrade,
    .makerLabel = "采购制单：",
    .relationLabel = "供应商：",
    .detailsLabel = "采购订单明细列表：",
    .totalLabel = "采购金额合计：",
    .columns = TradeColumns(),
    .rowColors = kGreenRows,
};
// Sales differs from purchase only in type, caption, labels and row colour; it has the same trade
// columns.
const VerifyBillKind kVerifyDBill{
    .className = "CVerifyDBillDlg",
    .businessType = wire::BT_SALES,
    .caption = "商品销售单审核",
    .shape = VerifyShape::kTrade,
    .makerLabel = "销售制单：",
    .relationLabel = "客户：",
    .detailsLabel = "销售订单明细列表：",
    .totalLabel = "销售金额合计：",
    .columns = TradeColumns(),
    .rowColors = kYellowRows,
};
// A null relationLabel makes HasRelation false, so no relation list is built. totalLabel is read
// only when IsTrade holds, so it is null on every non-trade kind.
const VerifyBillKind kVerifySMBill{
    .className = "CVerifySMBillDlg",
    .businessType = wire::BT_SPLITMERGE,
    .caption = "商品拆并单审核",
    .shape = VerifyShape::kStock,
    .makerLabel = "拆并制单：",
    .relationLabel = nullptr,
    .detailsLabel = "商品拆并单明细列表：",
    .totalLabel = nullptr,
    .columns = StockColumns("拆并增加数", "拆并减少数"),
    .rowColors = kLightBrownRows,
};
const VerifyBillKind kVerifyPLBill{
    .className = "CVerifyPLBillDlg",
    .businessType = wire::BT_PROFITLOSS,
    .caption = "商品损益单审核",
    .shape = VerifyShape::kStock,
    .makerLabel = "损益制单：",
    .relationLabel = nullptr,
    .detailsLabel = "商品损益单明细列表：",
    .totalLabel = nullptr,
    .columns = StockColumns("增益数量", "减损数量"),
    .rowColors = kLilacRows,
};
// The consignment shape shows the maker and the summary as label lists. Because relationLabel is
// set here, the relation list is shown too.
const VerifyBillKind kVerifyCIBill{
    .className = "CVerifyCIBillDlg",
    .businessType = wire::BT_CONSIGNIN,
    .caption = "商品受托单审核",
    .shape = VerifyShape::kConsignment,
    .makerLabel = "业务制单：",
    .relationLabel = "委托方：",
    .detailsLabel = "受托商品明细列表：",
    .totalLabel = nullptr,
    .columns = ConsignColumns("受托数量", "返还数量"),
    .rowColors = kGreenRows,
};
const VerifyBillKind kVerifyCOBill{
    .className = "CVerifyCOBillDlg",
    .businessType = wire::BT_CONSIGNOUT,
    .caption = "商品委托单审核",
    .shape = VerifyShape::kConsignment,
    .makerLabel = "业务制单：",
    .relationLabel = "受托方：",
    .detailsLabel = "委托商品明细列表：",
    .totalLabel = nullptr,
    .columns = ConsignColumns("返还数量", "委托数量"),
    .rowColors = kGreenRows,
};
// Allocation uses the stock shape and the same lilac rows as profit/loss.
const VerifyBillKind kVerifyABill{
    .className = "CVerifyABillDlg",
    .businessType = wire::BT_ALLOCATION,
    .caption = "商品调拨单审核",
    .shape = VerifyShape::kStock,
    .makerLabel = "业务制单：",
    .relationLabel = nullptr,
    .detailsLabel = "商品调拨单明细列表：",
    .totalLabel = nullptr,
    .columns = StockColumns("调入数量", "调出数量"),
    .rowColors = kLilacRows,
};

const std::vector<const VerifyBillKind*>& VerifyKinds() {
  // The list holds only addresses, which are known whatever the order in which the constants are
  // initialised.
  static const std::vector<const VerifyBillKind*> kAll = {
      &kVerifyPBill, &kVerifyDBill, &kVerifySMBill, &kVerifyPLBill, &kVerifyCIBill, &kVerifyCOBill, &kVerifyABill};
  return kAll;
}

const VerifyBillKind* VerifyKindOf(int businessType) {
  // Both consignment trade types fold into the plain purchase and sales types. VerifyKinds holds
  // no kind with either type, so without this step they would find no dialog.
  if (businessType == wire::BT_CONSIGNIN_PURCHASE) businessType = wire::BT_PURCHASE;
  if (businessType == wire::BT_CONSIGNOUT_SALES) businessType = wire::BT_SALES;
  // A linear search that returns the first kind with the type. Any type still unmatched falls
  // through to nullptr.
  for (const VerifyBillKind* kind : VerifyKinds())
    if (kind->businessType == businessType) return kind;
  return nullptr;
}

}  // namespace velk::warehouse
