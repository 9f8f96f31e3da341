// The seven pending-bill pages of the warehouse client as one table: per page its tab,
// caption, the business type it asks for, how its "业务类别" column reads (by business type on
// the purchase and sales pages, by action type elsewhere), its list layout, its row colours,
// whether it offers "单行审核模式", and the verification dialog it opens (by its type,
// verify_bill_dlgs.h). CPendingBillPage (pending_bill_page.h) is the one page built from a
// row of it.
//
// List layouts (titles; widths and alignment in pending_page_kinds.cpp):
//   trade        15 columns: 单据编号, 入库库区/出库库区, 业务类别, 供应商/销售客户, 业务负责,
//                摘要说明, 商品名称, 规格型号, 计量单位, 数量, 单价, 金额, 备注, 制单, 制单时间
//   consignment  13 columns: 单据编号, 操作库区, 业务类别, 委托方/受托方, 业务负责, 商品名称,
//                规格型号, 计量单位, 数量, 摘要说明, 备注, 制单, 制单时间
//   stock        12 columns: as consignment without the party
#pragma once

#include <vector>

#include "billcommon/maker_scope.h"
#include "clientnet/business_colors.h"
#include "platform/ui/colors.h"
#include "platform/ui/list_column.h"

namespace velk::warehouse {

enum class PendingLayout { kTrade, kConsignment, kStock };
enum class TypeColumnBy { kBusinessType, kActionType };
// One value of the "业务类别" column: the business type or action type, its text and colour.
struct TypeText {
  int value;
  const char* text;
  ui::COLORREF colour;
};

struct PendingPageKind {
  int tab;                // index in the sheet, and the value stored under "ActivePage"
  const char* className;  // CPendingPBillPage ...
  const char* caption;    // the tab's caption before its count
  int businessType;       // asked for with 31141-31161 and counted with 31181
  TypeColumnBy typeBy;
  TypeText first;
  TypeText second;
  PendingLayout layout;
  const char* areaTitle;           // column 1
  const char* partyTitle;          // nullptr on the stock layout
  clientnet::RowShades rowColors;  // background by row number modulo 3
  bool singleRowMode;              // offers "单行审核模式"
  // Every other value's type cell gets RGB(0,0,128) (purchase and sales pages).
  bool marksOtherTypes;

  std::vector<ui::ListColumn> Columns() const;
  int QuantityColumn() const;  // "数量"
  int MoneyColumn() const;     // "金额"; -1 off the trade layout
};

extern const PendingPageKind kPendingPBill;   // 待核购入
extern const PendingPageKind kPendingDBill;   // 待核售出
extern const PendingPageKind kPendingSMBill;  // 待核拆并
extern const PendingPageKind kPendingPLBill;  // 待核损益
extern const PendingPageKind kPendingCIBill;  // 待核受托
extern const PendingPageKind kPendingCOBill;  // 待核委托
extern const PendingPageKind kPendingABill;   // 待核调拨

// The seven, in tab order.
const std::vector<const PendingPageKind*>& PendingPageKinds();

// The scope combo's entries, by index: all makers' bills, one maker's.
inline constexpr billcommon::MakerScope kPendingScopes[] = {{"所有制单", billcommon::ScopeMakers::kAll},
                                                            {"指定制单", billcommon::ScopeMakers::kChosen}};

}  // namespace velk::warehouse
