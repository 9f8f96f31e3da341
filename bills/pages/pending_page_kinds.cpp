// The seven pending-bill pages; see pending_page_kinds.h.
#include "bills/pages/pending_page_kinds.h"

#include "wire/codes.h"

namespace velk::bills {
namespace {

using ui::RGB;
using clientnet::kInColor;
using clientnet::kOutColor;

constexpr ui::COLORREF kWhite = RGB(255, 255, 255);
constexpr std::array<ui::COLORREF, 3> kGreenRows{RGB(220, 242, 210), RGB(229, 252, 218), kWhite};
constexpr std::array<ui::COLORREF, 3> kYellowRows{RGB(250, 245, 210), RGB(252, 255, 230), kWhite};
constexpr std::array<ui::COLORREF, 3> kBrownRows{RGB(241, 222, 200), RGB(248, 240, 225), kWhite};
constexpr std::array<ui::COLORREF, 3> kPinkRows{RGB(245, 235, 245), RGB(255, 245, 255), kWhite};
constexpr NewBillButton kNone{nullptr, 0, 0};

}  // namespace

const PendingPageKind kPurchasePage{
    "CPurchaseBillPage", "商品采购", "0", wire::BT_PURCHASE, true, "入库库区", "供应商",
    CategoryBy::kBusinessType,
    {{{wire::BT_PURCHASE, "商品采购", kInColor}, {wire::BT_CONSIGNIN_PURCHASE, "受托转采购", kInColor}}},
    kGreenRows,
    {"采购制单", wire::BT_PURCHASE, wire::BT_PURCHASE},
    {"受托转采购", wire::BT_CONSIGNIN_PURCHASE, wire::BT_CONSIGNIN_PURCHASE},
    true};

const PendingPageKind kDeliveryPage{
    "CDeliveryBillPage", "商品销售", "1", wire::BT_SALES, true, "出库库区", "销售客户",
    CategoryBy::kBusinessType,
    {{{wire::BT_SALES, "商品销售", kOutColor}, {wire::BT_CONSIGNOUT_SALES, "委托转销售", kOutColor}}},
    kYellowRows,
    {"销售制单", wire::BT_SALES, wire::BT_SALES},
    {"委托转销售", wire::BT_CONSIGNOUT_SALES, wire::BT_CONSIGNOUT_SALES},
    true};

const PendingPageKind kSplitMergePage{
    "CSplitMergeBillPage", "商品拆并", "2", wire::BT_SPLITMERGE, false, "操作库区", nullptr,
    CategoryBy::kActionType,
    {{{wire::ACT_IN, "拆并增加", kInColor}, {wire::ACT_OUT, "拆并减少", kOutColor}}},
    kBrownRows,
    {"拆并制单", 0, wire::BT_SPLITMERGE},
    kNone,
    true};

const PendingPageKind kProfitLossPage{
    "CProfitLossBillPage", "商品损益", "3", wire::BT_PROFITLOSS, false, "操作库区", nullptr,
    CategoryBy::kActionType,
    {{{wire::ACT_IN, "商品增益", kInColor}, {wire::ACT_OUT, "商品减损", kOutColor}}},
    kPinkRows,
    {"损益制单", 0, wire::BT_PROFITLOSS},
    kNone,
    true};

const PendingPageKind kConsignmentInPage{
    "CConsignmentInBillPage", "商品受托", "4", wire::BT_CONSIGNIN, false, "操作库区", "委托单位",
    CategoryBy::kActionType,
    {{{wire::ACT_IN, "商品受托", kInColor}, {wire::ACT_OUT, "受托返还", kOutColor}}},
    kGreenRows,
    {"受托业务制单", wire::BT_CONSIGNIN, wire::BT_CONSIGNIN},
    kNone,
    false};

const PendingPageKind kConsignmentOutPage{
    "CConsignmentOutBillPage", "商品委托", "5", wire::BT_CONSIGNOUT, false, "操作库区", "受托单位",
    CategoryBy::kActionType,
    {{{wire::ACT_IN, "委托返还", kInColor}, {wire::ACT_OUT, "商品委托", kOutColor}}},
    kYellowRows,
    {"委托业务制单", 0, wire::BT_CONSIGNOUT},
    kNone,
    true};

const PendingPageKind kAllocPage{
    "CAllocBillPage", "商品调拨", "6", wire::BT_ALLOCATION, false, "操作库区", nullptr,
    CategoryBy::kActionType,
    {{{wire::ACT_IN, "调拨入库", kInColor}, {wire::ACT_OUT, "调拨出库", kOutColor}}},
    kPinkRows,
    {"调拨制单", 0, wire::BT_ALLOCATION},
    kNone,
    true};

}  // namespace velk::bills
