// See goods_trade_voucher.h.
#include "finance/vouchers/goods_trade_voucher.h"

#include <cmath>

#include "clientnet/money_text.h"
#include "finance/shell/voucher_commands.h"
#include "finance/vouchers/cost_cells.h"
#include "finance/vouchers/stock_takings.h"
#include "finance/vouchers/voucher_messages.h"
#include "platform/text/number.h"
#include "wire/codes.h"

namespace velk::finance::trade {
namespace {

// HeaderOf shows only this many leading characters of the first line's BillId as the bill number;
// substr keeps a shorter id whole.
constexpr std::size_t kBillNumberLength = 12;
// The business date of every voucher line is the first this many characters of the first bill
// line's VerifyTime.
constexpr std::size_t kDateLength = 10;
// Alignment codes for Column::format, in the order the header gives for the list control's
// formats.
constexpr int kLeft = 0, kRight = 1, kCenter = 2;

// Seven columns, in the order of the cells GoodsRows builds: area, goods name, model, unit,
// quantity, unit price and money.
std::vector<Column> PurchaseColumns() {
  return {{"操作库区", 100, kLeft}, {"商品名称", 120, kLeft},     {"规格型号", 140, kLeft},     {"单位", 50, kCenter},
          {"采购数量", 80, kRight}, {"采购核算单价", 90, kRight}, {"采购核算金额", 100, kRight}};
}

// The purchase's seven columns plus the two cells GoodsRows appends for a sale: the unit cost
// (COL_COST, 7) and the cost money (8).
std::vector<Column> SaleColumns() {
  return {{"操作库区", 100, kLeft}, {"商品名称", 110, kLeft}, {"规格型号", 130, kLeft},
          {"单位", 50, kCenter},    {"销售数量", 60, kRight}, {"销售单价", 75, kRight},
          {"销售金额", 80, kRight}, {"成本单价", 75, kRight}, {"成本金额", 80, kRight}};
}

// A cost entry nobody knows yet: the user types it.
_GOODSCOSTLINE UnknownCost(int goods) {
  _GOODSCOSTLINE cost;
  cost.InventoryId = goods;
  cost.CostEditable = 1;
  return cost;
}

// The line's cost: a sale from a storage area at the server's cost of the goods there, taken
// as its share of the area's stock while the stock holds pieces; a sale of consigned goods as
// its share of the customer's consigned balance, which must hold the line.
std::string CostSaleLine(const _SAS_STOCKBILLREC& line, _GOODSCOSTLINE& cost, const CostLookup& lookup,
                         StockTakings& takings) {
  // Starts from an editable unknown entry, so goodsCost fills a fresh entry for this line.
  cost = UnknownCost(line.InvtId);
  // Only consigned-out sales (type 8) take from the customer's consigned balance; every other line
  // asks the server for the cost in the line's storage area.
  if (line.BusinessType != wire::BT_CONSIGNOUT_SALES) {
    const clientnet::_NET_RESULT r = lookup.goodsCost(line.SubId, line.InvtId, &cost);
    // A negative status refuses the whole import with the server's message; CostSaleLines then
    // empties every entry.
    if (r.status < 0) return r.message;
    // A non-finite unit cost or an unknown cost is not a refusal: the entry goes back to unknown
    // and editable, the stock taking is skipped, and the user types the cost into column 7.
    if (!std::isfinite(cost.UnitCost) || cost.CostKnown == 0) {
      cost = UnknownCost(line.InvtId);
      return {};
    }
    // Takes the line's quantity from the area's stock through the StockTakings that CostSaleLines
    // shares across all lines of the bill; a negative status refuses with its message.
    const clientnet::_NET_RESULT s = takings.TakeFromArea(line.SubId, line.InvtId, line.Amount, cost);
    return s.status < 0 ? s.message : std::string();
  }
  // The balance is looked up by the bill's partner (BsRlId); kConsignBeyondText is the refusal
  // when it does not hold the line's quantity.
  return takings.TakeConsigned(line.BsRlId, line.InvtId, line.Amount, kConsignBeyondText, cost);
}

// Copies the goods' identity and quantity onto a copy of the common member and relation values,
// with the remark "[库]" followed by the bill row id; the stock, revenue, cost and goods-out lines
// all start from it.
LineValues Goods(const _SAS_STOCKBILLREC& line, LineValues values) {
  values.InventoryId = line.InvtId;
  values.InventoryName = line.InvtName;
  values.InventoryModel = line.InvtModel;
  values.InventoryUnit = line.InvtUnit;
  values.Amount = line.Amount;
  values.Remark = "[库]" + line.BillId;
  return values;
}

}  // namespace

// A way index for which MoneyLedgerAt finds a ledger gets that ledger's cash or bank accounts in
// combo 1112; any other way gets the bill's partner alone.
bool OffersMoneyAccounts(int wayIndex) { return MoneyLedgerAt(wayIndex).has_value(); }

// settleWays order matters: OffersMoneyAccounts judges a way by its index. paymentModes is indexed
// by the bill's PaymentMode.
const GoodsTradeKind kGoodsPurchaseKind{
    .commandId = ID_GOODS_PURCHASE,
    .businessType = wire::BT_PURCHASE,
    .sale = false,
    .groupTitle = "采购入库单详细信息",
    .partnerLabel = "供应商：",
    .makerLabel = "采购制单：",
    .verifierLabel = "入库审核：",
    .listLabel = "采购入库明细列表：",
    .paymentModes = {"暂不确定", "现金结款", "即时银行转帐", "预收帐款结算", "记帐"},
    .settleWays = {{{"现金支付", kCashLedger},
                    {"银行转帐支付", kBankLedger},
                    {"记应付帐", {wire::LEDGER_PAYABLE, "应付帐款"}},
                    {"预付帐款核销", {wire::LEDGER_PREPAYMENT, "预付帐款"}}}},
    .columns = PurchaseColumns(),
    .noLinesText = "请先导入入库数据！",
};

// Same settle-way order as the purchase; a receivable settlement (index 2) makes
// MakeGoodsTradeVoucher book revenue and cost on the in-transit sub-account.
const GoodsTradeKind kGoodsSaleKind{
    .commandId = ID_GOODS_SALE,
    .businessType = wire::BT_SALES,
    .sale = true,
    .groupTitle = "销售出库单详细信息",
    .partnerLabel = "客户：",
    .makerLabel = "销售制单：",
    .verifierLabel = "出库审核：",
    .listLabel = "销售出库明细列表：[点击成本列编辑系统中尚无记录的商品成本价]",
    .paymentModes = {"暂不确定", "现金结款", "即时银行转帐", "预付帐款结算", "记帐"},
    .settleWays = {{{"现金收款", kCashLedger},
                    {"银行转帐收款", kBankLedger},
                    {"记应收帐", {wire::LEDGER_RECEIVABLE, "应收帐款"}},
                    {"预收帐款核销", {wire::LEDGER_ADVANCE_RECEIPT, "预收帐款"}}}},
    .columns = SaleColumns(),
    .noLinesText = "请先导入出库数据！",
};

// The whole header comes from the first line, so every line of an import is taken as one bill.
std::optional<BillHeader> HeaderOf(const GoodsTradeKind& kind, const BillLines& lines) {
  if (lines.empty()) return std::nullopt;
  const _SAS_STOCKBILLREC& first = lines.front();
  BillHeader h;
  h.billNumber = first.BillId.substr(0, kBillNumberLength);
  h.partnerId = first.BsRlId;
  h.partnerName = first.BsRlName;
  h.personInCharge = {first.OpId, first.OpName, first.OpStyle};
  h.maker = {first.MakerId, first.MakerName, first.MakerStyle};
  h.verifier = {first.VerifyId, first.VerifyName, first.VerifyStyle};
  h.summary = first.Descript;
  // PaymentMode 4 shows the kind's fifth text; -1 or 5 leaves paymentMode empty, and the dialog
  // then leaves its item blank.
  if (first.PaymentMode >= 0 && first.PaymentMode < static_cast<int>(kind.paymentModes.size())) {
    h.paymentMode = kind.paymentModes[static_cast<std::size_t>(first.PaymentMode)];
  }
  return h;
}

// Builds one row per line, its cells in the kind's column order.
std::vector<GoodsRow> GoodsRows(const GoodsTradeKind& kind, const BillLines& lines, const CostLines& costs) {
  std::vector<GoodsRow> rows;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const _SAS_STOCKBILLREC& line = lines[i];
    // The money cell shows SumofMoney's text as it came; the value read from it gives the unit
    // price (money over quantity) and the red mark.
    const double money = clientnet::MoneyOfField(line.SumofMoney);
    GoodsRow row;
    row.cells = {line.AccountName,
                 line.InvtName,
                 line.InvtModel,
                 line.InvtUnit,
                 text::FormatInt(line.Amount),
                 clientnet::UnitPriceText(money, line.Amount),
                 line.SumofMoney};
    row.negativeQuantity = line.Amount < 0;
    row.negativeMoney = clientnet::IsNegativeMoney(money);
    if (kind.sale) {
      // A purchase passes no cost entries, and a sale's list shorter than its lines gives the
      // extra lines no cost cells.
      const _GOODSCOSTLINE* cost = i < costs.size() ? &costs[i] : nullptr;
      const bool known = cost != nullptr && cost->CostKnown;
      // Both cost cells show what the voucher books for the line, not the server's unit cost; an
      // unknown cost leaves them empty.
      const double booked = known ? CostOfLine(*cost, line.Amount) : 0;
      row.cells.push_back(known ? UnitCostText(booked, line.Amount) : std::string());
      row.cells.push_back(known ? clientnet::MoneyText(booked) : std::string());
      // Editability does not depend on a known cost: ApplyCostEdit keeps CostEditable, so a typed
      // cost can be typed again.
      row.costEditable = cost != nullptr && cost->CostEditable;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Summed in cents, so the dialog's total and the settlement line's amount are the same figure.
clientnet::CentSum LinesTotal(const BillLines& lines) {
  clientnet::CentSum total;
  for (const _SAS_STOCKBILLREC& line : lines) total.Add(clientnet::MoneyOfField(line.SumofMoney));
  return total;
}

std::string CostSaleLines(const BillLines& lines, CostLines& costs, const CostLookup& lookup,
                          const std::string& finDate) {
  // Entries are rebuilt from scratch, one per line in line order, matching the rows of the goods
  // list.
  costs.clear();
  // One StockTakings for the whole bill, so stock taken by earlier lines is counted when later
  // lines are costed.
  StockTakings takings(lookup.latestLine, finDate);
  for (const _SAS_STOCKBILLREC& line : lines) {
    _GOODSCOSTLINE cost;
    // The first refusal clears every entry, so a partly costed bill is never kept.
    if (std::string refusal = CostSaleLine(line, cost, lookup, takings); !refusal.empty()) {
      costs.clear();
      return refusal;
    }
    costs.push_back(cost);
  }
  return {};
}

// Only the unit-cost column of a row in range whose entry is editable opens the editor.
bool IsCostCellEditable(const CostLines& costs, int row, int column) {
  return column == COL_COST && row >= 0 && row < static_cast<int>(costs.size()) &&
         costs[static_cast<std::size_t>(row)].CostEditable != 0;
}

// The text is read before the row is checked; either failure changes nothing.
bool ApplyCostEdit(CostLines& costs, int row, std::string_view editorText) {
  const std::optional<double> typed = clientnet::ReadMoney(editorText);
  if (row < 0 || row >= static_cast<int>(costs.size()) || !typed) return false;
  _GOODSCOSTLINE& cost = costs[static_cast<std::size_t>(row)];
  cost.UnitCost = *typed;
  cost.CostKnown = 1;
  // Dropping the stock share makes CostOfLine cost the line as quantity times the typed unit cost,
  // e.g. 12.50 typed for 4 pieces books 50.00.
  cost.StockShare.reset();
  return true;
}

// Refusals come in order: no lines, then no settle ledger or account, then a sale line without a
// known cost.
VoucherDraft MakeGoodsTradeVoucher(const GoodsTradeKind& kind, const TradeInputs& in, const VoucherMaker& maker) {
  const BillLines& lines = *in.lines;
  if (lines.empty()) return VoucherDraft::Refuse(kind.noLinesText);
  // m_settleLedger is set only by OnSettleWayChanged; both it and the combo's selection must be
  // present for every way of settling.
  if (!in.account || !in.settleLedger) return VoucherDraft::Refuse(kNoAccountText);
  if (kind.sale) {
    const CostLines& costs = *in.costs;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The first line without a known cost stops Generate with its 1-based number, e.g. the third
      // line gives NoCostText(3).
      if (i >= costs.size() || costs[i].CostKnown == 0) {
        return VoucherDraft::RefuseAsking(NoCostText(static_cast<int>(i) + 1));
      }
    }
  }

  const _SAS_STOCKBILLREC& first = lines.front();
  VoucherMaker dated = maker;
  // The business date comes from the bill's verification, not from the signed-in user's maker
  // values.
  dated.ServiceDate = first.VerifyTime.substr(0, kDateLength);
  VoucherBuilder voucher(dated, kind.sale ? "商品销售：" + first.Descript : first.Descript);
  const LineValues common{.MemberId = first.OpId,
                          .MemberName = first.OpName,
                          .MemberStyle = static_cast<std::uint8_t>(first.OpStyle),
                          .BsRelationId = first.BsRlId,
                          .BsRelationName = first.BsRlName};

  const LedgerRef settle = *in.settleLedger;
  LineValues settleLine = common;
  settleLine.LineId = 1;
  settleLine.LedgerId = settle.id;
  settleLine.LedgerName = settle.name;
  // Only cash and bank lines carry the chosen account as sub-account; for the other ledgers the
  // combo holds the partner, which reaches the line as BsRelationId through common.
  if (settle.id == wire::LEDGER_CASH || settle.id == wire::LEDGER_BANK) {
    settleLine.SubId = static_cast<int>(in.account->id);
    settleLine.SubName = in.account->name;
  }
  // A sale debits the settlement ledger and a purchase credits it, for the bill's total in cents.
  settleLine.ActionType = kind.sale ? wire::ACTION_DEBIT : wire::ACTION_CREDIT;
  settleLine.SumofMoney = LinesTotal(lines).Money();
  voucher.Add(settleLine);

  // Purchase: one 1405 debit per line in the line's storage area, each naming its bill row, with
  // no second sub-number.
  if (!kind.sale) {
    for (const _SAS_STOCKBILLREC& line : lines) {
      LineValues stock = Goods(line, common);
      stock.BillId = line.BillId;
      stock.LedgerId = wire::LEDGER_STOCK;
      stock.LedgerName = "库存商品";
      stock.SubId = line.SubId;
      stock.SubName = line.AccountName;
      stock.ActionType = wire::ACTION_DEBIT;
      stock.SumofMoney = clientnet::MoneyOfField(line.SumofMoney);
      voucher.Add(stock);
    }
    return VoucherDraft::Of(voucher.Take());
  }

  // Only a receivable settlement counts as on account; an advance receipt books to the realised
  // sub-accounts.
  const bool onAccount = settle.id == wire::LEDGER_RECEIVABLE;
  const int sub = onAccount ? wire::SUBACC_GOODS_TRANSIT : wire::SUBACC_GOODS_SALES;
  for (const _SAS_STOCKBILLREC& line : lines) {
    LineValues revenue = Goods(line, common);
    revenue.BillId = line.BillId;
    revenue.LedgerId = wire::LEDGER_REVENUE;
    revenue.LedgerName = "营业和销售收入";
    revenue.SubId = sub;
    revenue.SubName = onAccount ? "在途销售收入" : "商品销售收入";
    revenue.ActionType = wire::ACTION_CREDIT;
    revenue.SumofMoney = clientnet::MoneyOfField(line.SumofMoney);
    revenue.Flag = onAccount ? wire::VFLAG_RECV : 0;
    voucher.Add(revenue);
  }
  // Sub-number 2 lines carry no BillId; the bill rows are named only on the revenue lines.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const _SAS_STOCKBILLREC& line = lines[i];
    // Indexing is in range: the check above refused any sale whose cost entries are fewer than its
    // lines.
    const double cost = CostOfLine((*in.costs)[i], line.Amount);
    LineValues expense = Goods(line, common);
    expense.TabId = 2;
    expense.LedgerId = wire::LEDGER_COST;
    expense.LedgerName = "营业和销售成本";
    expense.SubId = sub;
    expense.SubName = onAccount ? "在途销售成本" : "商品销售成本";
    expense.ActionType = wire::ACTION_DEBIT;
    expense.SumofMoney = cost;
    voucher.Add(expense);
    LineValues goodsOut = Goods(line, common);
    goodsOut.TabId = 2;
    // Consigned goods are credited on 1261 without a storage-area sub-account; stock goods on 1405
    // in the line's area.
    if (line.BusinessType == wire::BT_CONSIGNOUT_SALES) {
      goodsOut.LedgerId = wire::LEDGER_CONSIGNED_OUT;
      goodsOut.LedgerName = "委托商品";
    } else {
      goodsOut.LedgerId = wire::LEDGER_STOCK;
      goodsOut.LedgerName = "库存商品";
      goodsOut.SubId = line.SubId;
      goodsOut.SubName = line.AccountName;
    }
    goodsOut.ActionType = wire::ACTION_CREDIT;
    goodsOut.SumofMoney = cost;
    voucher.Add(goodsOut);
  }
  return VoucherDraft::Of(voucher.Take());
}

}  // namespace velk::finance::trade
