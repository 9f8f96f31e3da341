// See bill_row_cells.h.
#include "billcommon/bill_row_cells.h"

#include "clientnet/business_colors.h"
#include "clientnet/money_text.h"
#include "platform/text/number.h"
#include "wire/codes.h"

namespace velk::billcommon {

namespace {
// Column 4 is the quantity in both layouts and column 6 the money in the eight-column trade layout
// (name, goods, model, unit, quantity, unit price, money, remark).
constexpr int kQuantityColumn = 4;
// Column 5 is the "out" quantity of the seven-column layout (name, goods, model, unit, in, out,
// remark).
constexpr int kOutQuantityColumn = 5;
constexpr int kMoneyColumn = 6;

std::vector<std::string> CellTexts(const _SAS_BILLROWREC& r, bool trade) {
  const std::string amount = text::FormatInt(r.Amount);
  if (trade) {
    // Trade rows derive the unit price from the parsed money and the quantity; the money text
    // itself is shown as received.
    return {r.AccountName, r.InvtName, r.InvtModel,
            r.InvtUnit,    amount,     clientnet::UnitPriceText(clientnet::MoneyOfField(r.SumofMoney), r.Amount),
            r.SumofMoney,  r.Remark};
  }
  // A quantity of 3 with ACT_OUT gives "" in column 4 and "3" in column 5; any other action leaves
  // both empty.
  return {r.AccountName,
          r.InvtName,
          r.InvtModel,
          r.InvtUnit,
          r.ActionType == wire::ACT_IN ? amount : std::string(),
          r.ActionType == wire::ACT_OUT ? amount : std::string(),
          r.Remark};
}

}  // namespace

RowCells BillRowCells(const _SAS_BILLROWREC& r, bool trade) {
  RowCells cells{.texts = CellTexts(r, trade)};
  // A negative quantity reddens column 4 in both layouts and, outside trade, column 5 too,
  // whichever of the two holds the text.
  if (r.Amount < 0) cells.textColors.push_back({kQuantityColumn, clientnet::kRedColor});
  if (!trade && r.Amount < 0) cells.textColors.push_back({kOutQuantityColumn, clientnet::kRedColor});
  // The money cell's red follows the parsed amount, and only trade rows have a money column.
  if (trade && clientnet::IsNegativeMoney(clientnet::MoneyOfField(r.SumofMoney)))
    cells.textColors.push_back({kMoneyColumn, clientnet::kRedColor});
  return cells;
}

clientnet::CentSum BillMoneyTotal(const std::vector<_SAS_BILLROWREC>& rows) {
  clientnet::CentSum total;
  // Every row's money field is added, whatever the kind of row.
  for (const _SAS_BILLROWREC& r : rows) total.Add(clientnet::MoneyOfField(r.SumofMoney));
  return total;
}

}  // namespace velk::billcommon
