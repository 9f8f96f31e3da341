// The verified-bill page's logic without widgets: its columns and the cells of a verified
// row, the reversal rows of a red-ink bill, the date rule of its period and its page combo.
//
// Cells: column 0 the row id as the 12-character bill number, "-" and the row number;
// column 2 the business text of the type and direction, in green for goods coming in and blue
// for goods going out; the quantity in column 8 (in) or 9 (out), in both for a consigned-goods
// bill turned purchase or sale (types 7 and 8); unit price and money only for types 1, 2, 7
// and 8; a negative quantity turns columns 8 and 9 red, a negative money column 11.
//
// Red ink: a verified row V of the bill whose first shown row is F gives the reversal row:
// person in charge, relation and payment mode of F; type, action, storage area and goods of
// V; no maker; summary "冲<bill number>号单"; remark "冲<row id>号"; quantity and money of V
// negated exactly (money from cents: "-100.00", zero "0.00"); ReverseId V's row id.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "billcommon/bill_list_cells.h"
#include "clientnet/bill_requests.h"
#include "platform/clock/clock.h"
#include "platform/ui/list_column.h"

namespace velk::billcommon {

// The characters of a verified row id that are the bill number.
inline constexpr std::size_t kVerifiedBillNumberChars = 12;

// The business-type combo's entries; index 7 lists type 9 (allocation).
inline constexpr const char* kInvtTypeEntries[] = {"所有类别", "采购入库", "销售出库", "商品拆并",
                                                   "商品损益", "商品受托", "商品委托", "商品调拨"};
// The maker-scope combo's entries: all makers (with its trailing blank), one other maker.
inline constexpr const char* kInvtScopes[] = {"所有制单 ", "其他制单"};
inline constexpr int kInvtScopeAll = 0;
inline constexpr int kInvtScopeOther = 1;

std::vector<ui::ListColumn> InvtColumns();
RowCells VerifiedRowCells(const clientnet::_SAS_STOCKBILLREC& row);

// The business type a type-combo index lists (0 all types).
int BusinessTypeOfIndex(int index);
// "单行红票" may reverse a row of the type alone; a split/merge or allocation bill only whole.
bool MayReverseSingleRow(int businessType);

// The money of a reversal row: the amount negated, "######" for a field that is no amount
// (which the bill request refuses to send).
std::string NegatedMoney(std::string_view money);
clientnet::_SAS_BILLROWREC ReversalRow(const clientnet::_SAS_STOCKBILLREC& row,
                                       const clientnet::_SAS_STOCKBILLREC& first);
// The reversal rows of the rows [first, last] of the shown list.
std::vector<clientnet::_SAS_BILLROWREC> ReversalRows(const std::vector<clientnet::_SAS_STOCKBILLREC>& shown,
                                                     std::size_t first, std::size_t last);

// The period stays inside one year (its year chooses the data set): a from-date moved into
// another year than the to-date, or after it, moves the to-date to the end of the from-date's
// month; a to-date moved into another year, or before the from-date, moves the from-date to
// the first of the to-date's month.
struct DateRange {
  clock::DateTime from;
  clock::DateTime to;
};
DateRange AfterFromDateChange(DateRange range);
DateRange AfterToDateChange(DateRange range);

// The page combo after an answer: items "1" to `items`, `selected` the index chosen (-1
// none). A failed query leaves the single page "1"; an empty answer (page 0 of 0) leaves the
// combo empty, and the next query asks for page 0, which the server serves as page 1.
struct PageCombo {
  int items = 0;
  int selected = -1;
};
PageCombo PageComboAfter(int status, int page, int pageCount);
inline int WantedPage(int selectedIndex) { return selectedIndex + 1; }

}  // namespace velk::billcommon
