// The seven pending-bill pages; see pending_page_kinds.h.
#include "bills/pages/pending_page_kinds.h"

#include "wire/codes.h"

namespace velk::bills {
namespace {

using clientnet::kBrownRows;
using clientnet::kGreenRows;
using clientnet::kInColor;
using clientnet::kLilacRows;
using clientnet::kOutColor;
using clientnet::kYellowRows;

// The second button of pages that have none: its null caption makes HasTurnedBill() false, and its
// zero types are never meant to open an editor.
constexpr NewBillButton kNone{nullptr, 0, 0};

}  // namespace

// Purchase and sales are the two trade pages: they show the money columns, name column 2 by
// business type and have the second button for the turned type. Both purchase categories share
// kInColor, so only the text tells a purchase row from a turned-purchase row.
const PendingPageKind kPurchasePage{
    .className = "CPurchaseBillPage",
    .caption = "商品采购",
    .activePage = "0",
    .businessType = wire::BT_PURCHASE,
    .trade = true,
    .areaTitle = "入库库区",
    .partyTitle = "供应商",
    .categoryBy = CategoryBy::kBusinessType,
    .categories = {{{wire::BT_PURCHASE, "商品采购", kInColor}, {wire::BT_CONSIGNIN_PURCHASE, "受托转采购", kInColor}}},
    .rowColors = kGreenRows,
    .newBill = {.caption = "采购制单", .headType = wire::BT_PURCHASE, .editorType = wire::BT_PURCHASE},
    .newTurnedBill = {.caption = "受托转采购",
                      .headType = wire::BT_CONSIGNIN_PURCHASE,
                      .editorType = wire::BT_CONSIGNIN_PURCHASE},
    .blankInTakenBackLine = true,
};

const PendingPageKind kDeliveryPage{
    .className = "CDeliveryBillPage",
    .caption = "商品销售",
    .activePage = "1",
    .businessType = wire::BT_SALES,
    .trade = true,
    .areaTitle = "出库库区",
    .partyTitle = "销售客户",
    .categoryBy = CategoryBy::kBusinessType,
    .categories = {{{wire::BT_SALES, "商品销售", kOutColor}, {wire::BT_CONSIGNOUT_SALES, "委托转销售", kOutColor}}},
    .rowColors = kYellowRows,
    .newBill = {.caption = "销售制单", .headType = wire::BT_SALES, .editorType = wire::BT_SALES},
    .newTurnedBill = {.caption = "委托转销售",
                      .headType = wire::BT_CONSIGNOUT_SALES,
                      .editorType = wire::BT_CONSIGNOUT_SALES},
    .blankInTakenBackLine = true,
};

// The non-trade pages name column 2 by action type, so the in and out rows of one bill differ in
// text and colour. A headType of 0 hands the editor no head, and a null partyTitle drops the party
// column.
const PendingPageKind kSplitMergePage{
    .className = "CSplitMergeBillPage",
    .caption = "商品拆并",
    .activePage = "2",
    .businessType = wire::BT_SPLITMERGE,
    .trade = false,
    .areaTitle = "操作库区",
    .partyTitle = nullptr,
    .categoryBy = CategoryBy::kActionType,
    .categories = {{{wire::ACT_IN, "拆并增加", kInColor}, {wire::ACT_OUT, "拆并减少", kOutColor}}},
    .rowColors = kBrownRows,
    .newBill = {.caption = "拆并制单", .headType = 0, .editorType = wire::BT_SPLITMERGE},
    .newTurnedBill = kNone,
    .blankInTakenBackLine = true,
};

const PendingPageKind kProfitLossPage{
    .className = "CProfitLossBillPage",
    .caption = "商品损益",
    .activePage = "3",
    .businessType = wire::BT_PROFITLOSS,
    .trade = false,
    .areaTitle = "操作库区",
    .partyTitle = nullptr,
    .categoryBy = CategoryBy::kActionType,
    .categories = {{{wire::ACT_IN, "商品增益", kInColor}, {wire::ACT_OUT, "商品减损", kOutColor}}},
    .rowColors = kLilacRows,
    .newBill = {.caption = "损益制单", .headType = 0, .editorType = wire::BT_PROFITLOSS},
    .newTurnedBill = kNone,
    .blankInTakenBackLine = true,
};

// Among the non-trade pages this is the only one whose new-bill button hands a head of its own
// type. All the others pass 0.
const PendingPageKind kConsignmentInPage{
    .className = "CConsignmentInBillPage",
    .caption = "商品受托",
    .activePage = "4",
    .businessType = wire::BT_CONSIGNIN,
    .trade = false,
    .areaTitle = "操作库区",
    .partyTitle = "委托单位",
    .categoryBy = CategoryBy::kActionType,
    .categories = {{{wire::ACT_IN, "商品受托", kInColor}, {wire::ACT_OUT, "受托返还", kOutColor}}},
    .rowColors = kGreenRows,
    .newBill = {.caption = "受托业务制单", .headType = wire::BT_CONSIGNIN, .editorType = wire::BT_CONSIGNIN},
    .newTurnedBill = kNone,
    .blankInTakenBackLine = false,
};

// Here ACT_OUT names the page's own business and ACT_IN the return, the reverse of consignment in,
// and each colour follows the direction of the rows.
const PendingPageKind kConsignmentOutPage{
    .className = "CConsignmentOutBillPage",
    .caption = "商品委托",
    .activePage = "5",
    .businessType = wire::BT_CONSIGNOUT,
    .trade = false,
    .areaTitle = "操作库区",
    .partyTitle = "受托单位",
    .categoryBy = CategoryBy::kActionType,
    .categories = {{{wire::ACT_IN, "委托返还", kInColor}, {wire::ACT_OUT, "商品委托", kOutColor}}},
    .rowColors = kYellowRows,
    .newBill = {.caption = "委托业务制单", .headType = 0, .editorType = wire::BT_CONSIGNOUT},
    .newTurnedBill = kNone,
    .blankInTakenBackLine = true,
};

// The last of the seven: its activePage "6", like every entry's, equals its index in
// kPendingPages.
const PendingPageKind kAllocPage{
    .className = "CAllocBillPage",
    .caption = "商品调拨",
    .activePage = "6",
    .businessType = wire::BT_ALLOCATION,
    .trade = false,
    .areaTitle = "操作库区",
    .partyTitle = nullptr,
    .categoryBy = CategoryBy::kActionType,
    .categories = {{{wire::ACT_IN, "调拨入库", kInColor}, {wire::ACT_OUT, "调拨出库", kOutColor}}},
    .rowColors = kLilacRows,
    .newBill = {.caption = "调拨制单", .headType = 0, .editorType = wire::BT_ALLOCATION},
    .newTurnedBill = kNone,
    .blankInTakenBackLine = true,
};

// Compares BusinessTypeClass of the given type with each page's businessType, so a turned type
// such as 7 finds the purchase page. Pages are tried in kPendingPages order and the first match is
// returned; a type whose class no entry carries gives nullptr.
const PendingPageKind* PendingKindOf(int businessType) {
  for (const PendingPageKind* kind : kPendingPages)
    if (kind->businessType == wire::BusinessTypeClass(businessType)) return kind;
  return nullptr;
}

}  // namespace velk::bills
