// What the bill-selection dialog (select_bill_dlg.h) shows and lets the user take, without
// widgets: the row of a pending bill line, the colours of a row, which menu commands a business
// type allows, and the three ways of choosing lines with their refusals.
//
// Business types and column 2 "业务类别" (green 0x008000, blue 0xC00000, COLORREF); "in" puts
// the quantity into column 8, "out" into column 9; unit price (10) and money (11) only where
// marked:
//   1 采购入库 green in                 2 销售出库 blue out                (price and money)
//   3 拆并入库 green in / 拆并出库 blue out   4 商品增益 green in / 商品减损 blue out
//   5 商品受托 green in / 受托返还 blue out   6 委托返还 green in / 商品委托 blue out
//   7 受托转采购 green, both columns     8 委托转销售 blue, both columns      (price and money)
//   9 调拨入库 green in / 调拨出库 blue out
// Types 1, 2, 7, 8 do not look at the action type; for the others an action type other than
// 1 or 2, and any type outside 1-9, leave column 2 and both quantity columns empty. The unit
// price of a line of quantity 0 stays empty.
//
// Choosing (all three refuse a line verified after the financial day: its VerifyTime's first
// ten characters must compare, as bytes, no later than the financial date):
//   single line  the line at the selection mark;
//   whole bill   every line of the bill (first 12 characters of BillId) of the line at the
//                mark, which alone is date-checked; the lines of a bill stand together;
//   paired lines the selected lines (an even number above 0, each date-checked) as out/in
//                pairs of the same goods and quantity: repeatedly the first out line, then the
//                first remaining in line that matches it, out before in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clientnet/business_colors.h"
#include "clientnet/stock_requests.h"
#include "platform/ui/colors.h"
#include "platform/ui/list_column.h"

namespace velk::finance {

using clientnet::_SAS_STOCKBILLREC;
using ui::COLORREF;

// The commands of the list's right-click menu.
inline constexpr int ID_SELECT_SINGLE_LINE = 32800;   // "选择单行"
inline constexpr int ID_SELECT_WHOLE_BILL = 32801;    // "选择整单"
inline constexpr int ID_SELECT_PAIRED_LINES = 32863;  // "选择多行(CTRL+左键)"

inline constexpr const char* kLateBillText = "不能处理晚于财务日期的单据，如果需要处理该单据，请先切换财务日期！";
inline constexpr const char* kOddSelectionText = "选择的单据行数必须为大于零的偶数，并且单据的出入库数据要完全对应！";
inline constexpr const char* kUnpairedText = "单据的出入库数据要完全对应！";

using clientnet::kInColor;
using clientnet::kOutColor;
inline constexpr COLORREF kNegativeColor = clientnet::kRedColor;

// One column of the list: heading, alignment and width.
using BillColumn = ui::ListColumn;
using ui::kAlignCenter;
using ui::kAlignLeft;
using ui::kAlignRight;
inline constexpr int kBillColumnCount = 18;
extern const std::array<BillColumn, kBillColumnCount> kBillColumns;

// The quantity columns of the list.
inline constexpr int kInColumn = 8;
inline constexpr int kOutColumn = 9;
inline constexpr int kMoneyColumn = 11;

// One list row as it is shown.
struct BillRowView {
  std::array<std::string, kBillColumnCount> cells;
  bool hasTypeColor = false;
  COLORREF typeColor = 0;       // text colour of column 2
  bool negativeAmount = false;  // columns 8 and 9 in red
  bool negativeMoney = false;   // column 11 in red
};
BillRowView ViewOfBillLine(const _SAS_STOCKBILLREC& line);

// The background of list row `row`: 0xEBEDE1, 0xF7F9ED, white, and again.
COLORREF RowBackground(int row);

// Whether the right-click menu offers the command for a row of that business type.
bool IsBillCommandEnabled(int businessType, int command);

// The line may be taken on the financial day finDate ("YYYY-MM-DD").
bool IsTakeable(const _SAS_STOCKBILLREC& line, std::string_view finDate);

// The outcome of a command: the rows taken, in the order to return them, or why none.
enum class ChoiceStatus { kChosen, kNothing, kTooLate, kOddCount, kUnpaired };
struct BillChoice {
  ChoiceStatus status = ChoiceStatus::kNothing;
  std::vector<int> rows;
};
// The message a refusal shows; nullptr for kChosen and kNothing (nothing to say).
const char* MessageOf(ChoiceStatus status);

// mark: the list's selection mark (-1 none). selected: the selected rows in list order.
BillChoice ChooseSingleLine(const std::vector<_SAS_STOCKBILLREC>& lines, int mark, std::string_view finDate);
BillChoice ChooseWholeBill(const std::vector<_SAS_STOCKBILLREC>& lines, int mark, std::string_view finDate);
BillChoice ChoosePairedLines(const std::vector<_SAS_STOCKBILLREC>& lines, const std::vector<int>& selected,
                             std::string_view finDate);

}  // namespace velk::finance
