// What the goods voucher dialogs do with imported bill lines, without widgets: cost them
// (50581, 50583 through a CostLookup), show them, let their cost cells be edited, check them
// and book them. Entry i of the cost array (_GOODSCOSTLINE) belongs to bill line i.
//
// Costing an import, by family:
//   ProfitLoss, SplitMerge  each line asks 50581 (its storage area and goods); a line into
//                           the area (ActionType 1) is always editable (the value of gained
//                           or newly made goods may be typed)
//   Transfer                the lines must be consecutive (out, in) pairs of the same goods
//                           and quantity, else "单据的出入库数据要完全对应！" and nothing is
//                           imported; the out line asks 50581, its in line carries a copy
//                           of that cost, never editable
//   Consignment             a line out (2) asks 50581; a return (1) asks 50583 for the
//                           partner's balance of the goods on 1261 at the financial date and
//                           is costed at its average; returns are checked against that
//                           balance cumulatively per (partner, goods) within the import:
//                           more than is left gives "返还数量大于委托结存数量，暂时无法处理该单据，请核实！"
// A line out of a storage area with a known cost, while the area holds pieces of the goods
// (50583 on 1405), costs its share of their value, and a return its share of the partner's
// balance (stock_takings.h), so the last piece out takes the last of the value. A refusal
// (or a failed request, with its message) empties both arrays. Except for the consignment,
// the line's money text becomes "%-.2f" of its cost (the share, else quantity x unit cost
// rounded once).
//
// Showing: a line with a known cost shows the cost its voucher line books (column 7) and
// that cost over its quantity (column 6) where it divides into cents (cost_cells.h), never
// the server's unit cost: 2 pieces of an area worth 6.66 show 3.33 and 6.66, 2 worth 6.67
// show 6.67 beside an empty unit cost, pieces worth 0.00 show 0.00 where the server answers
// the goods' moving average.
//
// Editing: only the cost cells of an editable line open (column 6 unit cost, column 7 cost
// amount; the consignment only column 6), on the cell's text; Enter on it unchanged changes
// nothing (cost_cells.h). The typed text must be wholly an amount
// (clientnet's ReadMoney). A unit cost c gives the line quantity x c; an amount a gives the
// line a and the unit cost a / quantity (0 on a quantity of 0). A transfer's in line follows
// its out line; a consignment's unit cost keeps two decimals.
//
// Money is summed and compared in whole cents and shown as "%-.2f" (never "-0.00").
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clientnet/business_colors.h"
#include "clientnet/finsheet_requests.h"
#include "clientnet/net_result.h"
#include "clientnet/stock_requests.h"
#include "clientnet/voucher_line.h"
#include "finance/vouchers/goods_voucher_kinds.h"
#include "platform/ui/colors.h"

namespace velk::finance::goods {

using clientnet::_GOODSCOSTLINE;
using clientnet::_SAS_STOCKBILLREC;
using BillLines = std::vector<_SAS_STOCKBILLREC>;
using CostLines = std::vector<_GOODSCOSTLINE>;
using VoucherLines = std::vector<clientnet::_VOUCHERLINE>;

inline constexpr const char* kReturnBeyondBalanceText = "返还数量大于委托结存数量，暂时无法处理该单据，请核实！";
inline constexpr const char* kConsignSummary = "商品委托和返还";

// ---- costing an import ----

struct CostLookup {
  // 50581: the cost of a goods record in a storage area.
  std::function<clientnet::_NET_RESULT(int area, int goods, _GOODSCOSTLINE* cost)> goodsCost;
  // 50583: the latest sheet line of the key in *line (its sums come back into it).
  std::function<clientnet::_NET_RESULT(clientnet::_FINSHEETLINE* line)> latestLine;
};

// Makes the cost array for the imported lines (and the lines' money texts). On a refusal
// both arrays are emptied and the message to show is returned; "" when all is costed.
std::string CostImportedLines(Family family, BillLines& lines, CostLines& costs, const CostLookup& lookup,
                              const std::string& finDate);

// ---- showing ----

inline constexpr int kDetailColumns = 8;
inline constexpr int kUnitCostColumn = 6;
inline constexpr int kCostAmountColumn = 7;

struct DetailColumn {
  const char* heading;  // columns 4 and 5: the kind's
  int format;           // LVCFMT_LEFT 0, LVCFMT_RIGHT 1, LVCFMT_CENTER 2
  int width;
};
std::array<DetailColumn, kDetailColumns> DetailColumns(const GoodsVoucherKind& kind);

inline constexpr ui::COLORREF kEditableCostColor = ui::RGB(220, 255, 220);
inline constexpr ui::COLORREF kNegativeQuantityColor = clientnet::kRedColor;
// Row backgrounds by row mod 3: every family's rows in the yellow shades.
inline constexpr clientnet::RowShades kRowColors = clientnet::kYellowRows;

struct DetailRow {
  std::array<std::string, kDetailColumns> cells;
  std::array<ui::COLORREF, kDetailColumns> background{};
  bool redColumn4 = false;  // a negative quantity (red-ink bill): column 4's text in red
};
std::vector<DetailRow> DetailRows(Family family, const BillLines& lines, const CostLines& costs);

// A person of the bill's header lists: the icon is the member style's.
struct BillPerson {
  int id = 0;
  int style = 0;
  std::string name;
};
struct BillHeader {
  std::string billNumber;  // the first 12 characters of line 0's BillId
  BillPerson personInCharge, maker, verifier;
  std::string summary;
  int clientId = 0;
  std::string clientName;
};
// From line 0; nullopt without lines.
std::optional<BillHeader> HeaderOf(const BillLines& lines);

// ---- editing a cost cell ----

bool IsEditableCell(Family family, const CostLines& costs, int row, int column);
// Writes the text of an edited cost cell back into the arrays; false (nothing changed) when
// the cell is not editable, the text is not wholly an amount (clientnet's ReadMoney) or the
// figures would not be finite. The editor refuses a text that does not read before it comes
// here (clientnet::TypedAmountRefusal), anything else with the line's NoCostText.
bool ApplyCellEdit(Family family, BillLines& lines, CostLines& costs, int row, int column, std::string_view text);

// ---- generating ----

struct GoodsRefusal {
  std::string text;
  bool yesNo = false;  // asked with Yes and No (either keeps the dialog open)
};
std::optional<GoodsRefusal> FirstGoodsRefusal(const GoodsVoucherKind& kind, const BillLines& lines,
                                              const CostLines& costs);

struct GoodsMaker {
  int id = 0;
  std::uint8_t style = 0;
  std::string name;
};
// The voucher of the imported lines; the caller has run the checks.
VoucherLines GoodsVoucherLines(Family family, const BillLines& lines, const CostLines& costs, const GoodsMaker& maker);

}  // namespace velk::finance::goods
