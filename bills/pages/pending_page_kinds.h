// The seven pending-bill pages of the bill client as a table: one entry per page with
// everything that tells the pages apart (class, tab caption, "ActivePage" value, business
// type listed, column titles, business-category rule, row colours, new-bill buttons). The one
// page class (pending_bill_page.h) reads its differences from here and nowhere else.
//
//   page             class                      tab       ActivePage  type  requests
//   purchase         CPurchaseBillPage          商品采购   0           1     31141-31143 (types 1, 7)
//   sales            CDeliveryBillPage          商品销售   1           2     31144-31146 (types 2, 8)
//   split/merge      CSplitMergeBillPage        商品拆并   2           3     31147-31149
//   profit/loss      CProfitLossBillPage        商品损益   3           4     31150-31152
//   consignment in   CConsignmentInBillPage     商品受托   4           5     31153-31155
//   consignment out  CConsignmentOutBillPage    商品委托   5           6     31156-31158
//   allocation       CAllocBillPage             商品调拨   6           9     31159-31161
#pragma once

#include <array>

#include "billcommon/maker_scope.h"
#include "billcommon/member_icon_ids.h"
#include "clientnet/business_colors.h"
#include "platform/ui/colors.h"

namespace velk::bills {

// Column 2 ("业务类别") names a row by its business type (the trade pages) or by its action
// type (the others); a code the page does not name leaves the cell empty and uncoloured.
enum class CategoryBy { kBusinessType, kActionType };

struct CategoryText {
  int code;  // the business or action type
  const char* text;
  ui::COLORREF color;
};

// A new-bill button: its caption, the business type of the empty head it hands to the editor
// (0: none, the editor puts its own on every row) and the business type whose editor opens.
struct NewBillButton {
  const char* caption;
  int headType;
  int editorType;
};

struct PendingPageKind {
  const char* className;
  const char* caption;     // the tab's text
  const char* activePage;  // written under "ActivePage" when the page becomes active
  int businessType;        // sent with the list request
  bool trade;              // money columns (unit price, money, payment mode)
  const char* areaTitle;   // column 1
  const char* partyTitle;  // the relation's column; nullptr: none
  CategoryBy categoryBy;
  std::array<CategoryText, 2> categories;
  clientnet::RowShades rowColors;  // background by row number modulo 3
  NewBillButton newBill;
  NewBillButton newTurnedBill;  // caption nullptr: the page has none
  bool blankInTakenBackLine;    // the operation log's "TS[D-..]: " (all but consignment in)

  bool HasParty() const { return partyTitle != nullptr; }
  bool HasTurnedBill() const { return newTurnedBill.caption != nullptr; }
};

extern const PendingPageKind kPurchasePage;
extern const PendingPageKind kDeliveryPage;
extern const PendingPageKind kSplitMergePage;
extern const PendingPageKind kProfitLossPage;
extern const PendingPageKind kConsignmentInPage;
extern const PendingPageKind kConsignmentOutPage;
extern const PendingPageKind kAllocPage;

// The seven in sheet order.
inline constexpr std::array<const PendingPageKind*, 7> kPendingPages{
    &kPurchasePage,      &kDeliveryPage,       &kSplitMergePage, &kProfitLossPage,
    &kConsignmentInPage, &kConsignmentOutPage, &kAllocPage};

// The page that lists the bills of a business type (7 with the purchases, 8 with the sales);
// nullptr for a type no page lists.
const PendingPageKind* PendingKindOf(int businessType);

// The scope combo's entries, by index: own bills, one other maker's, all makers'.
inline constexpr billcommon::MakerScope kPendingScopes[] = {{"我的制单", billcommon::ScopeMakers::kOwn},
                                                            {"其他制单", billcommon::ScopeMakers::kChosen},
                                                            {"所有制单 ", billcommon::ScopeMakers::kAll}};
inline constexpr int kScopeOwn = 0;
inline constexpr int kScopeOther = 1;
inline constexpr int kScopeAll = 2;

// The icons of the pages' maker lists (billcommon/member_icons.h draws them).
inline constexpr billcommon::MemberIconIds kTessaroMemberIcons{141, 142, 149};

}  // namespace velk::bills
