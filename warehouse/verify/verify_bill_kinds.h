// The seven stock verification dialogs of the warehouse client as one table: what tells the
// purchase, sales, split/merge, profit/loss, consignment-in, consignment-out and allocation
// dialogs apart (caption, labels, the header fields shown, the details columns, the row
// colours). CVerifyBillDlg (verify_bill_dlg.h) is the one dialog built from a row of it.
//
// Three shapes:
//   trade        purchase and sales: maker and summary edits, the business relation, and
//                details with quantity, unit price and money under a money total
//   stock        split/merge, profit/loss, allocation: maker and summary edits, no
//                relation, the quantity in the "in" or the "out" column by action type
//   consignment  consignment in and out: as stock, with the relation, and the maker and
//                the summary shown as one-line label lists
#pragma once

#include <vector>

#include "clientnet/business_colors.h"
#include "platform/ui/colors.h"
#include "platform/ui/list_column.h"

namespace velk::warehouse {

enum class VerifyShape { kTrade, kStock, kConsignment };

struct VerifyBillKind {
  const char* className;  // the dialog's name, CVerifyPBillDlg ...
  int businessType;       // the type the pending page lists (1 takes 7 along, 2 takes 8)
  const char* caption;
  VerifyShape shape;
  const char* makerLabel;
  const char* relationLabel;  // nullptr: no business relation shown
  const char* detailsLabel;
  const char* totalLabel;  // trade dialogs only
  std::vector<ui::ListColumn> columns;
  clientnet::RowShades rowColors;  // background by row number modulo 3

  bool IsTrade() const { return shape == VerifyShape::kTrade; }
  bool HasRelation() const { return relationLabel != nullptr; }
  // The maker and summary as label lists (consignment dialogs) rather than edits.
  bool LabelListHeader() const { return shape == VerifyShape::kConsignment; }
};

extern const VerifyBillKind kVerifyPBill;   // 商品采购单审核
extern const VerifyBillKind kVerifyDBill;   // 商品销售单审核
extern const VerifyBillKind kVerifySMBill;  // 商品拆并单审核
extern const VerifyBillKind kVerifyPLBill;  // 商品损益单审核
extern const VerifyBillKind kVerifyCIBill;  // 商品受托单审核
extern const VerifyBillKind kVerifyCOBill;  // 商品委托单审核
extern const VerifyBillKind kVerifyABill;   // 商品调拨单审核

// The dialog of a pending page's business type (7 with purchase, 8 with sales); nullptr for
// a type without one.
const VerifyBillKind* VerifyKindOf(int businessType);
// All seven, in the order of the pending pages.
const std::vector<const VerifyBillKind*>& VerifyKinds();

}  // namespace velk::warehouse
