// See goods_voucher_rules.h.
#include "finance/vouchers/goods_voucher_rules.h"

#include <cmath>
#include <utility>

#include "clientnet/cent_sum.h"
#include "clientnet/money_share.h"
#include "clientnet/money_text.h"
#include "finance/shell/bill_selection.h"
#include "finance/vouchers/cost_cells.h"
#include "finance/vouchers/stock_takings.h"
#include "finance/vouchers/voucher_draft.h"
#include "finance/vouchers/voucher_messages.h"
#include "platform/text/number.h"
#include "wire/codes.h"

namespace velk::finance::goods {
namespace {

using clientnet::_NET_RESULT;
using clientnet::_VOUCHERLINE;

// Only the first 12 characters of BillId are shown as the bill number; a shorter id is shown
// whole.
constexpr int kBillNumberLength = 12;
// The service date is the first 10 characters of the first line's VerifyTime.
constexpr int kDateLength = 10;

// A line of any other action type is neither out nor in, so QuantityColumn gives it no quantity
// column.
bool IsOut(const _SAS_STOCKBILLREC& line) { return line.ActionType == wire::ACT_OUT; }
bool IsIn(const _SAS_STOCKBILLREC& line) { return line.ActionType == wire::ACT_IN; }

// A cost line that waits for the user: nothing known, editable.
_GOODSCOSTLINE UnknownCost(int goodsId) {
  _GOODSCOSTLINE cost;
  cost.InventoryId = goodsId;
  cost.CostEditable = 1;
  return cost;
}

// 50581 for one line; a non-finite cost from the server counts as unknown.
_NET_RESULT AskGoodsCost(const CostLookup& lookup, const _SAS_STOCKBILLREC& line, _GOODSCOSTLINE& cost) {
  // The cost starts as unknown and editable, so fields the server leaves unset stay that way. A
  // non-finite unit cost is replaced with an unknown cost, while the request's own result is still
  // returned.
  cost = UnknownCost(line.InvtId);
  _NET_RESULT r = lookup.goodsCost(line.SubId, line.InvtId, &cost);
  if (!std::isfinite(cost.UnitCost)) cost = UnknownCost(line.InvtId);
  return r;
}

std::string CostText(const _SAS_STOCKBILLREC& line, const _GOODSCOSTLINE& cost) {
  return clientnet::MoneyText(CostOfLine(cost, line.Amount));
}

// 50581 for a line out of its storage area, and its share of the area's stock while the
// area holds pieces of the goods.
_NET_RESULT CostLineOut(const CostLookup& lookup, StockTakings& takings, const _SAS_STOCKBILLREC& line,
                        _GOODSCOSTLINE& cost) {
  // Stock is drawn from the area only when the request succeeded and the cost is known. A failure
  // of the draw replaces the request's result; otherwise the request's result is returned.
  const _NET_RESULT r = AskGoodsCost(lookup, line, cost);
  if (r.status < 0 || !cost.CostKnown) return r;
  const _NET_RESULT s = takings.TakeFromArea(line.SubId, line.InvtId, line.Amount, cost);
  return s.status < 0 ? s : r;
}

bool ArePairs(const BillLines& lines) {
  // Example: out A 5, in A 5, out B 2, in B 2 is two pairs; out A 5, in A 4 is refused for the
  // quantity, and an odd count is refused at once.
  if (lines.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    const _SAS_STOCKBILLREC& out = lines[i];
    const _SAS_STOCKBILLREC& in = lines[i + 1];
    if (!IsOut(out) || !IsIn(in) || out.InvtId != in.InvtId || out.Amount != in.Amount) return false;
  }
  return true;
}

std::string CostPerLine(BillLines& lines, CostLines& costs, const CostLookup& lookup, StockTakings& takings) {
  // Out lines draw on their area's stock; all others ask for the goods cost alone. An in line is
  // always made editable whatever the server said. The first failed request stops the run with its
  // message, and the caller then empties both vectors.
  for (_SAS_STOCKBILLREC& line : lines) {
    _GOODSCOSTLINE cost;
    const _NET_RESULT r = IsOut(line) ? CostLineOut(lookup, takings, line, cost) : AskGoodsCost(lookup, line, cost);
    if (r.status < 0) return r.message;
    if (IsIn(line)) cost.CostEditable = 1;
    costs.push_back(cost);
    // The line's money text is overwritten with its cost, which the voucher later books through
    // LineMoney.
    line.SumofMoney = CostText(line, cost);
  }
  return {};
}

std::string CostPerPair(BillLines& lines, CostLines& costs, const CostLookup& lookup, StockTakings& takings) {
  if (!ArePairs(lines)) return kUnpairedText;
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    _GOODSCOSTLINE cost;
    // Only the out line is asked for; the in line gets a copy made non-editable and the same money
    // text, so editing the out line alone decides both.
    const _NET_RESULT r = CostLineOut(lookup, takings, lines[i], cost);
    if (r.status < 0) return r.message;
    costs.push_back(cost);
    lines[i].SumofMoney = CostText(lines[i], cost);
    cost.CostEditable = 0;
    costs.push_back(cost);
    lines[i + 1].SumofMoney = lines[i].SumofMoney;
  }
  return {};
}

// Goods going out are costed by the stock they leave; a return by the partner's consigned
// balance of the goods, which must hold it after the returns before it in the import.
std::string CostConsignment(const BillLines& lines, CostLines& costs, const CostLookup& lookup, StockTakings& takings) {
  for (const _SAS_STOCKBILLREC& line : lines) {
    _GOODSCOSTLINE cost;
    // Out lines keep the bill's money text here, since BookedCost computes a consignment's amount
    // from its cost.
    if (IsOut(line)) {
      const _NET_RESULT r = CostLineOut(lookup, takings, line, cost);
      if (r.status < 0) return r.message;
      costs.push_back(cost);
      continue;
    }
    cost = UnknownCost(line.InvtId);
    // The return starts as unknown, and TakeConsigned fills its cost from the partner's (BsRlId)
    // balance of the goods or gives back a refusal text.
    const std::string refused =
        takings.TakeConsigned(line.BsRlId, line.InvtId, line.Amount, kReturnBeyondBalanceText, cost);
    if (!refused.empty()) return refused;
    costs.push_back(cost);
  }
  return {};
}

// The quantity column of a line: 4 or 5 by its direction (the consignment shows goods going
// out in 4).
int QuantityColumn(Family family, const _SAS_STOCKBILLREC& line) {
  // Example: a consignment's out line shows in 4 and its in line in 5; other families show in
  // lines in 4 and out lines in 5; any other action type gives -1, so no quantity is shown.
  const bool first = family == Family::Consignment ? IsOut(line) : IsIn(line);
  if (first) return 4;
  const bool second = family == Family::Consignment ? IsIn(line) : IsOut(line);
  return second ? 5 : -1;
}

// The money of a line is read back from its money text.
double LineMoney(const _SAS_STOCKBILLREC& line) { return clientnet::MoneyOfField(line.SumofMoney); }

// What the voucher books for the line, which the list shows: the consignment's cost of the
// line (its money text stays the bill's), the others' money text that the costing or an edit
// wrote.
double BookedCost(Family family, const _SAS_STOCKBILLREC& line, const _GOODSCOSTLINE& cost) {
  return family == Family::Consignment ? CostOfLine(cost, line.Amount) : LineMoney(line);
}

// What every line of a goods voucher shares, from bill line 0.
_VOUCHERLINE CommonLine(const _SAS_STOCKBILLREC& first, const GoodsMaker& maker) {
  _VOUCHERLINE line;
  line.MakerId = maker.id;
  line.MakerStyle = maker.style;
  line.MakerName = maker.name;
  line.ServiceDate = first.VerifyTime.substr(0, kDateLength);
  line.Descript = first.Descript;
  line.MemberId = first.OpId;
  line.MemberName = first.OpName;
  line.MemberStyle = static_cast<std::uint8_t>(first.OpStyle);
  return line;
}

// The line is taken by value so each call starts from a fresh copy of the common fields. The side
// is written as the ActionType unchanged.
_VOUCHERLINE StockLine(_VOUCHERLINE line, const _SAS_STOCKBILLREC& bill, int side, double money) {
  line.BillId = bill.BillId;
  line.LedgerId = wire::LEDGER_STOCK;
  line.LedgerName = "库存商品";
  line.SubId = bill.SubId;
  line.SubName = bill.AccountName;
  line.InventoryId = bill.InvtId;
  line.InventoryName = bill.InvtName;
  line.InventoryModel = bill.InvtModel;
  line.InventoryUnit = bill.InvtUnit;
  line.ActionType = side;
  line.Amount = bill.Amount;
  line.SumofMoney = money;
  line.Remark = "[库]" + bill.BillId;
  return line;
}

// One side of the profit-and-loss voucher: the lines of that side and, when their sum is not
// 0, the closing line on the non-operating ledger.
void AddProfitLossSide(VoucherLines& out, const BillLines& lines, const _VOUCHERLINE& common, int tab, int skipAction,
                       int side, int closingLedger, const char* closingName) {
  int lineId = 0;
  clientnet::CentSum sum;
  for (const _SAS_STOCKBILLREC& bill : lines) {
    if (bill.ActionType == skipAction) continue;
    _VOUCHERLINE line = StockLine(common, bill, side, LineMoney(bill));
    line.TabId = static_cast<std::uint8_t>(tab);
    line.LineId = ++lineId;
    sum.Add(LineMoney(bill));
    out.push_back(std::move(line));
  }
  // A side whose lines sum to 0 gets no closing line.
  if (sum.IsZero()) return;
  _VOUCHERLINE closing = common;
  closing.TabId = static_cast<std::uint8_t>(tab);
  closing.LineId = ++lineId;
  closing.LedgerId = closingLedger;
  closing.LedgerName = closingName;
  closing.ActionType = OtherSide(side);
  closing.SumofMoney = sum.Money();
  out.push_back(std::move(closing));
}

VoucherLines ProfitLossLines(const BillLines& lines, const _VOUCHERLINE& common) {
  VoucherLines out;
  // Gains take tab 1 when any in line exists and losses the next tab, so losses are tab 1 when
  // there are no gains. The gains side skips out lines and the losses side skips in lines.
  bool gains = false, losses = false;
  for (const _SAS_STOCKBILLREC& bill : lines) {
    gains = gains || IsIn(bill);
    losses = losses || IsOut(bill);
  }
  int tab = 0;
  if (gains) {
    AddProfitLossSide(out, lines, common, ++tab, wire::ACT_OUT, wire::ACTION_DEBIT, wire::LEDGER_NONOP_INCOME,
                      "营业外收入");
  }
  if (losses) {
    AddProfitLossSide(out, lines, common, ++tab, wire::ACT_IN, wire::ACTION_CREDIT, wire::LEDGER_NONOP_EXPENSE,
                      "营业外支出");
  }
  return out;
}

VoucherLines BalancedLines(const BillLines& lines, _VOUCHERLINE common) {
  // All lines go on tab 1, ids 1 to n, each on the side given by its bill's ActionType; the
  // voucher balances only because FirstGoodsRefusal has already checked equal sums.
  VoucherLines out;
  common.TabId = 1;
  for (const _SAS_STOCKBILLREC& bill : lines) {
    _VOUCHERLINE line = StockLine(common, bill, bill.ActionType, LineMoney(bill));
    line.LineId = static_cast<int>(out.size()) + 1;
    out.push_back(std::move(line));
  }
  return out;
}

VoucherLines ConsignmentLines(const BillLines& lines, const CostLines& costs, _VOUCHERLINE common) {
  VoucherLines out;
  common.TabId = 1;
  common.Descript = kConsignSummary;
  common.BsRelationId = lines.front().BsRlId;
  common.BsRelationName = lines.front().BsRlName;
  for (std::size_t j = 0; j < lines.size(); ++j) {
    const _SAS_STOCKBILLREC& bill = lines[j];
    // A return reverses a consignment: negative quantity and money on the same sides.
    const int sign = IsIn(bill) ? -1 : 1;
    const double money = sign * BookedCost(Family::Consignment, bill, costs[j]);
    _VOUCHERLINE stock = StockLine(common, bill, wire::ACTION_CREDIT, money);
    stock.Amount = bill.Amount * sign;
    stock.LineId = static_cast<int>(2 * j + 1);
    _VOUCHERLINE consigned = stock;
    consigned.LineId = static_cast<int>(2 * j + 2);
    // The consigned line is not tied to the bill or a storage area.
    consigned.BillId.clear();
    consigned.LedgerId = wire::LEDGER_CONSIGNED_OUT;
    consigned.LedgerName = "委托商品";
    consigned.SubId = 0;
    consigned.SubName.clear();
    consigned.ActionType = wire::ACTION_DEBIT;
    out.push_back(std::move(stock));
    out.push_back(std::move(consigned));
  }
  return out;
}

}  // namespace

std::string CostImportedLines(Family family, BillLines& lines, CostLines& costs, const CostLookup& lookup,
                              const std::string& finDate) {
  // One StockTakings serves the whole import, so successive lines draw down the same area and
  // partner balances. After a refusal, or whenever costs and lines end up of different sizes, both
  // vectors are emptied.
  costs.clear();
  StockTakings takings(lookup.latestLine, finDate);
  std::string refusal;
  switch (family) {
    case Family::ProfitLoss:
    case Family::SplitMerge: refusal = CostPerLine(lines, costs, lookup, takings); break;
    case Family::Transfer: refusal = CostPerPair(lines, costs, lookup, takings); break;
    case Family::Consignment: refusal = CostConsignment(lines, costs, lookup, takings); break;
  }
  if (!refusal.empty() || costs.size() != lines.size()) {
    lines.clear();
    costs.clear();
  }
  return refusal;
}

std::array<DetailColumn, kDetailColumns> DetailColumns(const GoodsVoucherKind& kind) {
  // The headings of columns 4 and 5 come from the kind; the second value of each entry is the
  // format and the third the width passed to InsertColumn.
  return {{{"操作库区", 0, 90},
           {"商品名称", 0, 100},
           {"规格型号", 0, 140},
           {"单位", 2, 49},
           {kind.column4Heading, 1, 60},
           {kind.column5Heading, 1, 60},
           {"成本单价", 1, 70},
           {"成本金额", 1, 70}}};
}

std::vector<DetailRow> DetailRows(Family family, const BillLines& lines, const CostLines& costs) {
  std::vector<DetailRow> rows;
  // Rows stop at the shorter of the two vectors. Cost cells stay empty until the cost is known. An
  // editable cost colours the unit-cost cell, and the amount cell too except for a consignment,
  // matching IsEditableCell. A negative quantity sets the red flag for column 4.
  for (std::size_t i = 0; i < lines.size() && i < costs.size(); ++i) {
    const _SAS_STOCKBILLREC& line = lines[i];
    const _GOODSCOSTLINE& cost = costs[i];
    DetailRow row;
    row.cells[0] = line.AccountName;
    row.cells[1] = line.InvtName;
    row.cells[2] = line.InvtModel;
    row.cells[3] = line.InvtUnit;
    if (const int column = QuantityColumn(family, line); column > 0) row.cells[column] = text::FormatInt(line.Amount);
    if (cost.CostKnown) {
      const double booked = BookedCost(family, line, cost);
      row.cells[kUnitCostColumn] = UnitCostText(booked, line.Amount);
      row.cells[kCostAmountColumn] = clientnet::MoneyText(booked);
    }
    row.background.fill(kRowColors[i % kRowColors.size()]);
    if (cost.CostEditable) {
      row.background[kUnitCostColumn] = kEditableCostColor;
      if (family != Family::Consignment) row.background[kCostAmountColumn] = kEditableCostColor;
    }
    row.redColumn4 = line.Amount < 0;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<BillHeader> HeaderOf(const BillLines& lines) {
  if (lines.empty()) return std::nullopt;
  const _SAS_STOCKBILLREC& first = lines.front();
  return BillHeader{.billNumber = first.BillId.substr(0, kBillNumberLength),
                    .personInCharge = {first.OpId, first.OpStyle, first.OpName},
                    .maker = {first.MakerId, first.MakerStyle, first.MakerName},
                    .verifier = {first.VerifyId, first.VerifyStyle, first.VerifyName},
                    .summary = first.Descript,
                    .clientId = first.BsRlId,
                    .clientName = first.BsRlName};
}

bool IsEditableCell(Family family, const CostLines& costs, int row, int column) {
  // Out-of-range rows and non-editable costs are refused; a consignment allows only the unit cost,
  // because its amount is derived.
  if (row < 0 || row >= static_cast<int>(costs.size()) || !costs[row].CostEditable) return false;
  return column == kUnitCostColumn || (column == kCostAmountColumn && family != Family::Consignment);
}

bool ApplyCellEdit(Family family, BillLines& lines, CostLines& costs, int row, int column, std::string_view text) {
  if (!IsEditableCell(family, costs, row, column) || row >= static_cast<int>(lines.size())) return false;
  _SAS_STOCKBILLREC& line = lines[row];
  _GOODSCOSTLINE& cost = costs[row];
  const std::optional<double> read = clientnet::ReadMoney(text);
  if (!read) return false;
  const double typed = *read;
  const double quantity = static_cast<double>(line.Amount);
  // A typed unit cost is kept as typed (a consignment's rounded to cents) and the amount is
  // derived from it. A typed amount is divided by the quantity, and a zero quantity gives a unit
  // cost of 0. Example: 25.00 typed as the amount of 4 pieces gives a unit cost of 6.25 and an
  // amount of 25.00.
  double unitCost = typed;
  if (family == Family::Consignment) unitCost = text::RoundToCents(typed);
  if (column == kCostAmountColumn) unitCost = line.Amount == 0 ? 0 : typed / quantity;
  const double amount = column == kCostAmountColumn ? typed : clientnet::MoneyAtUnitCost(unitCost, line.Amount);
  // A non-finite unit cost or product with the quantity refuses the edit before anything is
  // changed.
  if (!std::isfinite(unitCost) || !std::isfinite(quantity * unitCost)) return false;

  cost.UnitCost = unitCost;
  cost.CostKnown = 1;
  // A typed cost is no longer tied to a share of area stock.
  cost.StockShare.reset();
  if (family == Family::Consignment) return true;  // its cost amount is always quantity x unit cost
  line.SumofMoney = clientnet::MoneyText(amount);
  // Only out lines can be editable in a transfer (CostPerPair clears the in line's flag), so row +
  // 1 is the paired in line; it gets the same cost, non-editable, and the same money text.
  if (family == Family::Transfer && row + 1 < static_cast<int>(lines.size())) {
    _GOODSCOSTLINE carried = cost;
    carried.CostEditable = 0;
    costs[row + 1] = carried;
    lines[row + 1].SumofMoney = line.SumofMoney;
  }
  return true;
}

std::optional<GoodsRefusal> FirstGoodsRefusal(const GoodsVoucherKind& kind, const BillLines& lines,
                                              const CostLines& costs) {
  if (lines.empty()) return GoodsRefusal{kind.nothingImported};
  for (std::size_t i = 0; i < costs.size(); ++i) {
    if (!costs[i].CostKnown) return GoodsRefusal{NoCostText(static_cast<int>(i) + 1), true};
  }
  if (kind.unequalSums != nullptr) {
    clientnet::CentSum in, out;
    for (const _SAS_STOCKBILLREC& line : lines) {
      if (IsIn(line)) in.Add(LineMoney(line));
      if (IsOut(line)) out.Add(LineMoney(line));
    }
    if (in.overflow() || out.overflow() || in.cents() != out.cents()) return GoodsRefusal{kind.unequalSums};
  }
  return std::nullopt;
}

VoucherLines GoodsVoucherLines(Family family, const BillLines& lines, const CostLines& costs, const GoodsMaker& maker) {
  if (lines.empty()) return {};
  const _VOUCHERLINE common = CommonLine(lines.front(), maker);
  switch (family) {
    case Family::ProfitLoss: return ProfitLossLines(lines, common);
    case Family::SplitMerge:
    case Family::Transfer: return BalancedLines(lines, common);
    case Family::Consignment: return ConsignmentLines(lines, costs, common);
  }
  // Reached only by a value outside the four families.
  return {};
}

}  // namespace velk::finance::goods
