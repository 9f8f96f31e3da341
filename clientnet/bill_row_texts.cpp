// See bill_row_texts.h.
#include "clientnet/bill_row_texts.h"

#include "clientnet/money_text.h"
#include "platform/text/number.h"
#include "wire/codes.h"

namespace velk::clientnet {

namespace {
// These are the column positions in the cells that BillRowCells returns: quantity (or in-quantity)
// at 4, out-quantity at 5 and money at 6 in a trade row.
constexpr int kQuantityColumn = 4;
constexpr int kOutQuantityColumn = 5;
constexpr int kMoneyColumn = 6;
}  // namespace

// Trade rows show quantity, unit price and money. Other rows put the quantity in the in column or
// the out column by action type, so an action type of 3 shows neither.
std::vector<std::string> BillRowCells(const _SAS_BILLROWREC& r, bool trade) {
  const std::string amount = text::FormatInt(r.Amount);
  if (trade) {
    return {r.AccountName, r.InvtName, r.InvtModel, r.InvtUnit, amount, UnitPriceText(MoneyOfField(r.SumofMoney), r.Amount),
            r.SumofMoney,  r.Remark};
  }
  return {r.AccountName,
          r.InvtName,
          r.InvtModel,
          r.InvtUnit,
          r.ActionType == wire::ACT_IN ? amount : std::string(),
          r.ActionType == wire::ACT_OUT ? amount : std::string(),
          r.Remark};
}

// A negative quantity marks both columns 4 and 5 in a non-trade row, since that quantity sits in
// one of them. In trade rows, a negative money amount also marks column 6.
std::vector<int> RedBillRowColumns(const _SAS_BILLROWREC& r, bool trade) {
  std::vector<int> red;
  if (r.Amount < 0) red.push_back(kQuantityColumn);
  if (!trade && r.Amount < 0) red.push_back(kOutQuantityColumn);
  if (trade && IsNegativeMoney(MoneyOfField(r.SumofMoney))) red.push_back(kMoneyColumn);
  return red;
}

// The money texts are added up row by row through CentSum.
CentSum BillMoneyTotal(const std::vector<_SAS_BILLROWREC>& rows) {
  CentSum total;
  for (const _SAS_BILLROWREC& r : rows) total.Add(MoneyOfField(r.SumofMoney));
  return total;
}

}  // namespace velk::clientnet
