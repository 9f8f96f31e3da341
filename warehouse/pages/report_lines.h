// The lines of the warehouse client's three report pages, without widgets.
//
// Stock sheet (32183): goods name, model, unit, then the twelve quantities "%-d" in the
// order opening, purchased in, sold out, merge increase, split decrease, stocktaking gain,
// stocktaking loss, consigned in ("商品受托"), consigned out ("商品委托"), allocated in,
// allocated out, closing. With hideZeroRows a goods item whose twelve quantities are all 0
// is left out and takes no colour. Shown lines cycle RGB(235,235,235), RGB(245,245,245),
// white; a last line "【合  计】" holds the column totals, without colour, also when no goods
// came.
// Consignment in (32184): relation, goods name, model, unit, opening, received ("受托数量",
// the debit), returned ("返还数量", the credit), closing. Consignment out (32185): opening,
// consigned ("委托数量", the credit), returned ("返还数量", the debit), closing. No colours,
// no totals.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "clientnet/stock_requests.h"
#include "platform/ui/colors.h"

namespace velk::warehouse {

struct ReportLine {
  std::vector<std::string> cells;
  std::optional<ui::COLORREF> background;
};

inline constexpr const char* kTotalsLineText = "【合  计】";

std::vector<ReportLine> StockSheetLines(const std::vector<clientnet::_STOCKSUMMARY_ITEM>& items, bool hideZeroRows);
std::vector<ReportLine> ConsignInLines(const std::vector<clientnet::_CONSIGNSUMMARY_ITEM>& items);
std::vector<ReportLine> ConsignOutLines(const std::vector<clientnet::_CONSIGNSUMMARY_ITEM>& items);

}  // namespace velk::warehouse
