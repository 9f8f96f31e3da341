// The table of the seven pending-bill pages; see pending_page_kinds.h.
#include "warehouse/pages/pending_page_kinds.h"

#include "clientnet/stock_bill_widest_texts.h"
#include "wire/codes.h"

namespace velk::warehouse {
namespace {

using clientnet::kGreenRows;
using clientnet::kInColor;
using clientnet::kLightBrownRows;
using clientnet::kLilacRows;
using clientnet::kOutColor;
using clientnet::kYellowRows;
// One-letter aliases for the three alignments keep the column tables below short enough to read as
// rows.
constexpr ui::ColumnFormat L = ui::kAlignLeft;
constexpr ui::ColumnFormat C = ui::kAlignCenter;
constexpr ui::ColumnFormat R = ui::kAlignRight;

// The columns every layout shares, at the width of the widest text each holds
// (stock_bill_widest_texts.h): the row id, the quantity, the remark a reversal bill carries
// (the red-ink reference of the row it reverses) and the time.
const ui::ListColumn kBillIdColumn{"单据编号", L, 103, clientnet::kWidestPendingRowId};
// The quantity's index differs per layout (9, 8 or 7), so QuantityColumn must change with any
// change to the tables below.
const ui::ListColumn kQuantityColumn{"数量", R, 43, clientnet::kWidestQuantity};
const ui::ListColumn kRemarkColumn{"备注", L, 130, clientnet::kReversedRowReference};
const ui::ListColumn kMakeTimeColumn{"制单时间", L, 117, clientnet::kWidestTime};

}  // namespace

// Builds the list's columns for the kind's layout. The order must match the cells PendingCells
// builds for the same layout, and the indices QuantityColumn and MoneyColumn return; otherwise
// texts and red colours land under the wrong titles.
std::vector<ui::ListColumn> PendingPageKind::Columns() const {
  using namespace clientnet;
  // The stock case breaks out to the shared return after the switch, so a layout with no case of
  // its own also gets the stock columns.
  switch (layout) {
    // Only the trade layout has 单价 and 金额. The area and party titles come from the kind, for
    // example 入库库区 and 供应商 on the purchase page.
    case PendingLayout::kTrade:
      // Fifteen columns within the page of a maximised window on a 1366x768 screen.
      return {kBillIdColumn,
              {areaTitle, L, 80, kWidestStorageArea},
              {"业务类别", C, 70, kWidestBusinessText},
              {partyTitle, L, 120, kSixCharacterName},
              {"业务负责", L, 60},
              {"摘要说明", L, 122, kReversedBillReference},
              {"商品名称", L, 100, kWidestGoodsName},
              {"规格型号", L, 100, kWidestModel},
              {"计量单位", C, 60, kWidestUnit},
              kQuantityColumn,
              {"单价", R, 60, kWidestUnitPrice},
              {"金额", R, 73, kWidestMoney},
              kRemarkColumn,
              {"制单", L, 60},
              kMakeTimeColumn};
    // The consignment layout is the stock layout plus the party at index 3, which moves 数量 from 7
    // to 8.
    case PendingLayout::kConsignment:
      return {kBillIdColumn,        {areaTitle, L, 100},
              {"业务类别", C, 70},  {partyTitle, L, 120, kSixCharacterName},
              {"业务负责", L, 60},  {"商品名称", L, 116},
              {"规格型号", L, 140}, {"计量单位", C, 60},
              kQuantityColumn,      {"摘要说明", L, 130, kReversedBillReference},
              kRemarkColumn,        {"制单", L, 60},
              kMakeTimeColumn};
    case PendingLayout::kStock: break;
  }
  // The stock layout has no party column, so 业务负责 sits at index 3 right after 业务类别.
  return {kBillIdColumn,       {areaTitle, L, 100},  {"业务类别", C, 70},
          {"业务负责", L, 60}, {"商品名称", L, 116}, {"规格型号", L, 140},
          {"计量单位", C, 60}, kQuantityColumn,      {"摘要说明", L, 130, kReversedBillReference},
          kRemarkColumn,       {"制单", L, 60},      kMakeTimeColumn};
}

// Counting from 0 on the trade layout, 数量 follows id, area, type, party, person, 摘要说明, name, model
// and unit, giving 9. The consignment layout has no 摘要说明 before it, giving 8. The stock layout
// also has no party, giving 7.
int PendingPageKind::QuantityColumn() const {
  switch (layout) {
    case PendingLayout::kTrade: return 9;
    case PendingLayout::kConsignment: return 8;
    case PendingLayout::kStock: break;
  }
  return 7;
}

// On the trade layout 金额 is index 11, after 数量 at 9 and 单价 at 10. The -1 for other layouts makes
// RedPendingColumns skip the money check.
int PendingPageKind::MoneyColumn() const { return layout == PendingLayout::kTrade ? 11 : -1; }

// Each kind's tab must equal its position in PendingPageKinds and in AddPendingBillPages, because
// it is also the index stored under ActivePage. Purchase reads the type by business type: plain
// and consignment-converted purchases both show in the incoming colour, and any other business
// type turns dark blue because marksOtherTypes is set.
const PendingPageKind kPendingPBill{
    .tab = 0,
    .className = "CPendingPBillPage",
    .caption = "待核购入",
    .businessType = wire::BT_PURCHASE,
    .typeBy = TypeColumnBy::kBusinessType,
    .first = {wire::BT_PURCHASE, "商品采购", kInColor},
    .second = {wire::BT_CONSIGNIN_PURCHASE, "受托转采购", kInColor},
    .layout = PendingLayout::kTrade,
    .areaTitle = "入库库区",
    .partyTitle = "供应商",
    .rowColors = kGreenRows,
    .singleRowMode = true,
    .marksOtherTypes = true,
};
// Sales mirrors purchase with the outgoing colour and yellow rows. Plain and consignment-converted
// sales get their own texts, and other business types are marked dark blue.
const PendingPageKind kPendingDBill{
    .tab = 1,
    .className = "CPendingDBillPage",
    .caption = "待核售出",
    .businessType = wire::BT_SALES,
    .typeBy = TypeColumnBy::kBusinessType,
    .first = {wire::BT_SALES, "商品销售", kOutColor},
    .second = {wire::BT_CONSIGNOUT_SALES, "委托转销售", kOutColor},
    .layout = PendingLayout::kTrade,
    .areaTitle = "出库库区",
    .partyTitle = "销售客户",
    .rowColors = kYellowRows,
    .singleRowMode = true,
    .marksOtherTypes = true,
};
// Split/merge is the only kind without single-row mode. m_singleRow then stays null, so a
// double-click always hands over the whole bill.
const PendingPageKind kPendingSMBill{
    .tab = 2,
    .className = "CPendingSMBillPage",
    .caption = "待核拆并",
    .businessType = wire::BT_SPLITMERGE,
    .typeBy = TypeColumnBy::kActionType,
    .first = {wire::ACT_IN, "拆并增加", kInColor},
    .second = {wire::ACT_OUT, "拆并减少", kOutColor},
    .layout = PendingLayout::kStock,
    .areaTitle = "操作库区",
    .partyTitle = nullptr,
    .rowColors = kLightBrownRows,
    .singleRowMode = false,
    .marksOtherTypes = false,
};
// Profit/loss reads the type by action type. The gain counts as inbound and the loss as outbound,
// each in its direction's colour.
const PendingPageKind kPendingPLBill{
    .tab = 3,
    .className = "CPendingPLBillPage",
    .caption = "待核损益",
    .businessType = wire::BT_PROFITLOSS,
    .typeBy = TypeColumnBy::kActionType,
    .first = {wire::ACT_IN, "商品增益", kInColor},
    .second = {wire::ACT_OUT, "商品减损", kOutColor},
    .layout = PendingLayout::kStock,
    .areaTitle = "操作库区",
    .partyTitle = nullptr,
    .rowColors = kLilacRows,
    .singleRowMode = true,
    .marksOtherTypes = false,
};
// For consign-in, the first value is the inbound receipt and the second the outbound return.
const PendingPageKind kPendingCIBill{
    .tab = 4,
    .className = "CPendingCIBillPage",
    .caption = "待核受托",
    .businessType = wire::BT_CONSIGNIN,
    .typeBy = TypeColumnBy::kActionType,
    .first = {wire::ACT_IN, "商品受托", kInColor},
    .second = {wire::ACT_OUT, "受托返还", kOutColor},
    .layout = PendingLayout::kConsignment,
    .areaTitle = "操作库区",
    .partyTitle = "委托方",
    .rowColors = kGreenRows,
    .singleRowMode = true,
    .marksOtherTypes = false,
};
// Consign-out keeps ACT_IN first, which here is the return (委托返还), and ACT_OUT second, the
// consignment itself. So first is not always the page's main action.
const PendingPageKind kPendingCOBill{
    .tab = 5,
    .className = "CPendingCOBillPage",
    .caption = "待核委托",
    .businessType = wire::BT_CONSIGNOUT,
    .typeBy = TypeColumnBy::kActionType,
    .first = {wire::ACT_IN, "委托返还", kInColor},
    .second = {wire::ACT_OUT, "商品委托", kOutColor},
    .layout = PendingLayout::kConsignment,
    .areaTitle = "操作库区",
    .partyTitle = "受托方",
    .rowColors = kYellowRows,
    .singleRowMode = true,
    .marksOtherTypes = false,
};
// Allocation uses the stock layout and shares the lilac rows with profit/loss. Its in and out
// actions each get their direction's colour.
const PendingPageKind kPendingABill{
    .tab = 6,
    .className = "CPendingABillPage",
    .caption = "待核调拨",
    .businessType = wire::BT_ALLOCATION,
    .typeBy = TypeColumnBy::kActionType,
    .first = {wire::ACT_IN, "调拨入库", kInColor},
    .second = {wire::ACT_OUT, "调拨出库", kOutColor},
    .layout = PendingLayout::kStock,
    .areaTitle = "操作库区",
    .partyTitle = nullptr,
    .rowColors = kLilacRows,
    .singleRowMode = true,
    .marksOtherTypes = false,
};

// Built once, on first call, from the seven kinds' addresses in tab order, so entry i is the kind
// whose tab is i.
const std::vector<const PendingPageKind*>& PendingPageKinds() {
  static const std::vector<const PendingPageKind*> kAll = {&kPendingPBill,  &kPendingDBill,  &kPendingSMBill,
                                                           &kPendingPLBill, &kPendingCIBill, &kPendingCOBill,
                                                           &kPendingABill};
  return kAll;
}

}  // namespace velk::warehouse
