// The lines of the stock reports that the finance client's dialogs and the warehouse client's
// pages both show: the stock-taking sheet (32183) and the consignment statistics (32184,
// 32185), and the finance client's money view of the stock built on the same rules. Built
// here once, so that the two programs' lists, and the exports read from them
// (stock_report_sheets.h), never differ. Each program keeps its own column captions and
// widths; the cells of a line are in column order.
//
// Stock reports, one line per goods record in answer order: name, model, unit, then the
// record's figures, quantities "%-d" and money "%-.2f" (MoneyText). With hideZeroRows a record
// whose figures are all zero gets no line and counts in no total. The shown lines are shaded
// by their index among the shown lines, modulo 3: RGB(235,235,235), RGB(245,245,245), white.
// A last line "【合  计】" holds each figure column's sum over the shown lines (money summed in
// whole cents), without a shade, also when no record came.
//   stock-taking: the twelve quantities opening, purchased in, sold out, merge increase, split
//   decrease, stock-take gain, stock-take loss, taken in on consignment, given out on
//   consignment, allocated in, allocated out, closing (the record holds the consignment pair
//   the other way round).
//
// Consignment statistics, one line per partner and goods in answer order, without shades or
// totals: partner, goods name, model, unit, opening, moved, returned, closing ("%-d").
//   in (32184): moved = taken in, the debit sum; returned = the credit sum
//   out (32185): the server counts goods at consignees as a negative balance, so moved = given
//   out is the credit sum and returned the debit sum
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clientnet/stock_requests.h"
#include "platform/ui/colors.h"

namespace velk::clientnet {

struct ReportLine {
  std::vector<std::string> cells;
  std::optional<ui::COLORREF> background;  // of every cell of the line
};

inline constexpr const char* kTotalsLineText = "【合  计】";

// One figure of a goods record: a whole quantity or an amount of money.
struct StockFigure {
  bool isMoney = false;
  std::int64_t quantity = 0;
  double money = 0;
};

struct StockRecord {
  std::string name, model, unit;
  std::vector<StockFigure> figures;  // in column order
};

StockRecord StockTakingRecord(const _STOCKSUMMARY_ITEM& item);

// The lines of a stock report. `shape` is the report's record of an empty answer line: its
// figures' kinds are the totals line's, also when no record came.
std::vector<ReportLine> StockLines(const std::vector<StockRecord>& records, const StockRecord& shape,
                                   bool hideZeroRows);
std::vector<ReportLine> StockTakingLines(const std::vector<_STOCKSUMMARY_ITEM>& items, bool hideZeroRows);

// The shade of the shown stock line at that index.
ui::COLORREF StockLineShade(int shownLine);

using ConsignSummaryRequest = _NET_RESULT (*)(_NETSERVICE_PARA, std::string_view, int, int, int, int, int,
                                              std::string_view, std::string_view, std::vector<_CONSIGNSUMMARY_ITEM>*);

// One side of the consignment statistics: its request and the quantities of the record it
// reads (opening, moved, returned, closing).
struct ConsignSide {
  ConsignSummaryRequest request;
  std::int64_t _CONSIGNSUMMARY_ITEM::*open;
  std::int64_t _CONSIGNSUMMARY_ITEM::*moved;
  std::int64_t _CONSIGNSUMMARY_ITEM::*returned;
  std::int64_t _CONSIGNSUMMARY_ITEM::*close;
};

extern const ConsignSide kConsignInSide;   // goods held on consignment for partners
extern const ConsignSide kConsignOutSide;  // goods given out on consignment to partners

std::vector<ReportLine> ConsignLines(const ConsignSide& side, const std::vector<_CONSIGNSUMMARY_ITEM>& items);

}  // namespace velk::clientnet
