// What a pending-bill page shows of its rows; see pending_rows.h.
#include "warehouse/pages/pending_rows.h"

#include "billcommon/bill_list_cells.h"
#include "clientnet/money_text.h"
#include "platform/text/number.h"
#include "warehouse/verify/verify_bill_lines.h"

namespace velk::warehouse {
namespace {

// The first 11 characters of a row id are its bill number. LinesToVerify groups lines by this
// prefix, and ShownBillId passes the same length on for display.
constexpr std::size_t kBillNumberLength = 11;
constexpr ui::COLORREF kOtherTypeColour = ui::RGB(0, 0, 128);

// Picks the field the kind names, then tests first before second. A value matching neither gives
// nullptr, which becomes an empty type cell and, on pages with marksOtherTypes, the dark-blue
// colour.
const TypeText* TypeOf(const PendingPageKind& kind, const _SAS_BILLROWREC& row) {
  const int value = kind.typeBy == TypeColumnBy::kBusinessType ? row.BusinessType : row.ActionType;
  if (value == kind.first.value) return &kind.first;
  if (value == kind.second.value) return &kind.second;
  return nullptr;
}

// substr keeps the whole id when it is shorter than 11 characters, so such ids compare as they
// stand.
std::string BillNumberOf(const _SAS_BILLROWREC& row) { return row.BillId.substr(0, kBillNumberLength); }

}  // namespace

std::string ShownBillId(const std::string& rowId) { return billcommon::ShownRowId(rowId, kBillNumberLength); }

// Cell order mirrors PendingPageKind::Columns for the same layout. The quantity is formatted once
// as an integer and reused by all three layouts.
std::vector<std::string> PendingCells(const PendingPageKind& kind, const _SAS_BILLROWREC& r) {
  const TypeText* type = TypeOf(kind, r);
  const std::string typeText = type ? type->text : "";
  const std::string amount = text::FormatInt(r.Amount);
  switch (kind.layout) {
    // Only the trade layout derives a unit price, from the money text parsed by MoneyOfField and
    // the quantity. The money cell itself keeps the server's text.
    case PendingLayout::kTrade:
      return {ShownBillId(r.BillId),
              r.AccountName,
              typeText,
              r.BsRlName,
              r.OpName,
              r.Descript,
              r.InvtName,
              r.InvtModel,
              r.InvtUnit,
              amount,
              clientnet::UnitPriceText(clientnet::MoneyOfField(r.SumofMoney), r.Amount),
              r.SumofMoney,
              r.Remark,
              r.MakerName,
              r.MakeTime};
    case PendingLayout::kConsignment:
      return {ShownBillId(r.BillId),
              r.AccountName,
              typeText,
              r.BsRlName,
              r.OpName,
              r.InvtName,
              r.InvtModel,
              r.InvtUnit,
              amount,
              r.Descript,
              r.Remark,
              r.MakerName,
              r.MakeTime};
    case PendingLayout::kStock: break;
  }
  return {ShownBillId(r.BillId), r.AccountName, typeText, r.OpName,   r.InvtName,
          r.InvtModel,           r.InvtUnit,    amount,   r.Descript, r.Remark,
          r.MakerName,           r.MakeTime};
}

std::optional<ui::COLORREF> TypeCellColour(const PendingPageKind& kind, const _SAS_BILLROWREC& row) {
  if (const TypeText* type = TypeOf(kind, row)) return type->colour;
  if (kind.marksOtherTypes) return kOtherTypeColour;
  return std::nullopt;
}

// A trade row with quantity -2 and negative money yields columns 9 and 11. A stock row with the
// same quantity yields only 7, and its money is never checked because MoneyColumn is -1.
std::vector<int> RedPendingColumns(const PendingPageKind& kind, const _SAS_BILLROWREC& r) {
  std::vector<int> red;
  if (r.Amount < 0) red.push_back(kind.QuantityColumn());
  if (kind.MoneyColumn() >= 0 && clientnet::IsNegativeMoney(clientnet::MoneyOfField(r.SumofMoney)))
    red.push_back(kind.MoneyColumn());
  return red;
}

ui::COLORREF PendingBackground(const PendingPageKind& kind, int line) {
  return clientnet::ShadeOfRow(kind.rowColors, line);
}

billcommon::RowCells PendingRowCells(const PendingPageKind& kind, const _SAS_BILLROWREC& row) {
  billcommon::RowCells cells{.texts = PendingCells(kind, row)};
  // Column 2 is 业务类别 in every layout, so the type colour always goes there. The red columns are
  // appended after it.
  if (const auto colour = TypeCellColour(kind, row)) cells.textColors.push_back({2, *colour});
  for (int column : RedPendingColumns(kind, row)) cells.textColors.push_back({column, clientnet::kRedColor});
  return cells;
}

std::string TabText(const PendingPageKind& kind, std::optional<int> count) {
  // With caption 待核购入, a count of 3 gives 待核购入[3] and no count gives 待核购入[?].
  return std::string(kind.caption) + "[" + (count ? text::FormatInt(*count) : "?") + "]";
}

std::vector<int> LinesToVerify(const std::vector<_SAS_BILLROWREC>& rows, int line, bool singleRow) {
  if (line < 0 || line >= static_cast<int>(rows.size())) return {};
  if (singleRow) return {line};
  const std::string bill = BillNumberOf(rows[line]);
  int first = line;
  while (first > 0 && BillNumberOf(rows[first - 1]) == bill) --first;
  std::vector<int> lines;
  for (int i = first; i < static_cast<int>(rows.size()) && BillNumberOf(rows[i]) == bill; ++i) lines.push_back(i);
  return lines;
}

}  // namespace velk::warehouse
