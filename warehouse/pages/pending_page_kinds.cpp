// The table of the seven pending-bill pages; see pending_page_kinds.h.
#include "warehouse/pages/pending_page_kinds.h"

#include "wire/codes.h"

namespace velk::warehouse {
namespace {

using ui::RGB;
constexpr ui::ColumnFormat L = ui::kAlignLeft;
constexpr ui::ColumnFormat C = ui::kAlignCenter;
constexpr ui::ColumnFormat R = ui::kAlignRight;
constexpr ui::COLORREF kGreen = RGB(0, 128, 0);
constexpr ui::COLORREF kBlue = RGB(0, 0, 192);
// Wide enough for "24030400001-001" and "2024-03-04 09:00:00" in the list's font (the
// original's 100 and 120 pixels were measured in a narrower one).
constexpr int kBillIdWidth = 110;
constexpr int kMakeTimeWidth = 130;

}  // namespace

std::vector<ui::ListColumn> PendingPageKind::Columns() const {
  switch (layout) {
    case PendingLayout::kTrade:
      // Fifteen columns within the page of a maximised window on a 1366x768 screen.
      return {{"单据编号", L, kBillIdWidth}, {areaTitle, L, 100},  {"业务类别", C, 70},  {partyTitle, L, 120},
              {"业务负责", L, 60},  {"摘要说明", L, 100}, {"商品名称", L, 100}, {"规格型号", L, 100},
              {"计量单位", C, 60},  {"数量", R, 40},      {"单价", R, 60},      {"金额", R, 70},
              {"备注", L, 100},     {"制单", L, 60},      {"制单时间", L, kMakeTimeWidth}};
    case PendingLayout::kConsignment:
      return {{"单据编号", L, kBillIdWidth}, {areaTitle, L, 100},  {"业务类别", C, 70},  {partyTitle, L, 120},
              {"业务负责", L, 60},  {"商品名称", L, 116}, {"规格型号", L, 140}, {"计量单位", C, 60},
              {"数量", R, 40},      {"摘要说明", L, 130}, {"备注", L, 100},     {"制单", L, 60},
              {"制单时间", L, kMakeTimeWidth}};
    case PendingLayout::kStock: break;
  }
  return {{"单据编号", L, kBillIdWidth}, {areaTitle, L, 100},  {"业务类别", C, 70}, {"业务负责", L, 60},
          {"商品名称", L, 116}, {"规格型号", L, 140}, {"计量单位", C, 60}, {"数量", R, 40},
          {"摘要说明", L, 130}, {"备注", L, 100},     {"制单", L, 60},     {"制单时间", L, kMakeTimeWidth}};
}

int PendingPageKind::QuantityColumn() const {
  switch (layout) {
    case PendingLayout::kTrade: return 9;
    case PendingLayout::kConsignment: return 8;
    case PendingLayout::kStock: break;
  }
  return 7;
}

int PendingPageKind::MoneyColumn() const { return layout == PendingLayout::kTrade ? 11 : -1; }

const PendingPageKind kPendingPBill{0,
                                    "CPendingPBillPage",
                                    "待核购入",
                                    wire::BT_PURCHASE,
                                    TypeColumnBy::kBusinessType,
                                    {wire::BT_PURCHASE, "商品采购", kGreen},
                                    {wire::BT_CONSIGNIN_PURCHASE, "受托转采购", kGreen},
                                    PendingLayout::kTrade,
                                    "入库库区",
                                    "供应商",
                                    RGB(220, 242, 210),
                                    RGB(229, 252, 218),
                                    true,
                                    true};
const PendingPageKind kPendingDBill{1,
                                    "CPendingDBillPage",
                                    "待核售出",
                                    wire::BT_SALES,
                                    TypeColumnBy::kBusinessType,
                                    {wire::BT_SALES, "商品销售", kBlue},
                                    {wire::BT_CONSIGNOUT_SALES, "委托转销售", kBlue},
                                    PendingLayout::kTrade,
                                    "出库库区",
                                    "销售客户",
                                    RGB(250, 245, 210),
                                    RGB(252, 255, 230),
                                    true,
                                    true};
const PendingPageKind kPendingSMBill{2,
                                     "CPendingSMBillPage",
                                     "待核拆并",
                                     wire::BT_SPLITMERGE,
                                     TypeColumnBy::kActionType,
                                     {wire::ACT_IN, "拆并增加", kGreen},
                                     {wire::ACT_OUT, "拆并减少", kBlue},
                                     PendingLayout::kStock,
                                     "操作库区",
                                     nullptr,
                                     RGB(248, 240, 225),
                                     RGB(255, 250, 236),
                                     false,
                                     false};
const PendingPageKind kPendingPLBill{3,
                                     "CPendingPLBillPage",
                                     "待核损益",
                                     wire::BT_PROFITLOSS,
                                     TypeColumnBy::kActionType,
                                     {wire::ACT_IN, "商品增益", kGreen},
                                     {wire::ACT_OUT, "商品减损", kBlue},
                                     PendingLayout::kStock,
                                     "操作库区",
                                     nullptr,
                                     RGB(245, 235, 245),
                                     RGB(255, 245, 255),
                                     true,
                                     false};
const PendingPageKind kPendingCIBill{4,
                                     "CPendingCIBillPage",
                                     "待核受托",
                                     wire::BT_CONSIGNIN,
                                     TypeColumnBy::kActionType,
                                     {wire::ACT_IN, "商品受托", kGreen},
                                     {wire::ACT_OUT, "受托返还", kBlue},
                                     PendingLayout::kConsignment,
                                     "操作库区",
                                     "委托方",
                                     RGB(220, 242, 210),
                                     RGB(229, 252, 218),
                                     true,
                                     false};
const PendingPageKind kPendingCOBill{5,
                                     "CPendingCOBillPage",
                                     "待核委托",
                                     wire::BT_CONSIGNOUT,
                                     TypeColumnBy::kActionType,
                                     {wire::ACT_IN, "委托返还", kGreen},
                                     {wire::ACT_OUT, "商品委托", kBlue},
                                     PendingLayout::kConsignment,
                                     "操作库区",
                                     "受托方",
                                     RGB(250, 245, 210),
                                     RGB(252, 255, 230),
                                     true,
                                     false};
const PendingPageKind kPendingABill{6,
                                    "CPendingABillPage",
                                    "待核调拨",
                                    wire::BT_ALLOCATION,
                                    TypeColumnBy::kActionType,
                                    {wire::ACT_IN, "调拨入库", kGreen},
                                    {wire::ACT_OUT, "调拨出库", kBlue},
                                    PendingLayout::kStock,
                                    "操作库区",
                                    nullptr,
                                    RGB(245, 235, 245),
                                    RGB(255, 245, 255),
                                    true,
                                    false};

const std::vector<const PendingPageKind*>& PendingPageKinds() {
  static const std::vector<const PendingPageKind*> kAll = {&kPendingPBill,  &kPendingDBill,  &kPendingSMBill,
                                                           &kPendingPLBill, &kPendingCIBill, &kPendingCOBill,
                                                           &kPendingABill};
  return kAll;
}

}  // namespace velk::warehouse
