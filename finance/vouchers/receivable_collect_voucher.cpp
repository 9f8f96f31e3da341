// See receivable_collect_voucher.h.
#include "finance/vouchers/receivable_collect_voucher.h"

#include "clientnet/figure_format.h"
#include "clientnet/money_share.h"
#include "clientnet/money_text.h"
#include "clientnet/quantity_text.h"
#include "finance/vouchers/stock_takings.h"
#include "finance/vouchers/voucher_messages.h"
#include "platform/text/number.h"
#include "wire/codes.h"

namespace velk::finance::collect {
namespace {

using clientnet::_VOUCHERLINE;

// These are the alignment values used as the third field of each entry in kItemColumns.
constexpr int kLeft = 0;
constexpr int kRight = 1;

// A cell or edit the dialog wrote, or one that holds no amount: 0 (takes no part).
double MoneyIn(std::string_view text) { return clientnet::ReadMoney(text).value_or(0); }

// Every amount comparison in this file goes through whole cents.
std::int64_t Cents(double money) { return text::ToCents(money); }

// One written-off item: its row, its money and (a goods sale) quantity and cost.
struct Taken {
  // The row number is 1-based (index + 1), as NoCostText shows it.
  int row = 0;
  const _RECEIVABLE_ITEM* item = nullptr;
  double money = 0;
  int quantity = 0;
  double cost = 0;
};

// in.partner is dereferenced here; CollectRefusal has already refused an absent partner.
LineValues OnPartner(const CollectInputs& in, LineValues line) {
  line.BsRelationId = in.partner->id;
  line.BsRelationName = in.partner->name;
  return line;
}

// The member comes from the item itself, not from the handler.
LineValues ItemLine(const CollectInputs& in, const Taken& t, LineValues line) {
  line.MemberId = t.item->MemberId;
  line.MemberName = t.item->MemberName;
  return OnPartner(in, std::move(line));
}

// The written-off quantity goes into the line's Amount field.
LineValues GoodsLine(const CollectInputs& in, const Taken& t, LineValues line) {
  line.InventoryId = t.item->InventoryId;
  line.InventoryName = t.item->InventoryName;
  line.InventoryModel = t.item->Model;
  line.InventoryUnit = t.item->Unit;
  line.Amount = t.quantity;
  return ItemLine(in, t, std::move(line));
}

}  // namespace

const std::array<Column, kColumns> kItemColumns = {{
    {"款项类别", 60, kLeft},
    {"发生日期", 70, kLeft},
    {"业务负责", 60, kLeft},
    {"未结金额", 70, kRight},
    {"商品", 155, kLeft},
    {"未结数量", 60, kRight},
    {"销售单价", 70, kRight},
    {"核销金额", 70, kRight},
    {"核销数量", 60, kRight},
}};

// The last field marks the two ways that take received money: only these give the first line a
// sub-account from the detail combo, and only these get the received-versus-total checks.
const std::array<SettleWay, kCollectWayCount> kCollectWays = {{
    {"现金", wire::LEDGER_CASH, "现金", "到款金额：", true},
    {"银行存款", wire::LEDGER_BANK, "银行存款", "到款金额：", true},
    {"预收帐款", wire::LEDGER_ADVANCE_RECEIPT, "预收帐款", "预收款余额：", false},
    {"应付帐款", wire::LEDGER_PAYABLE, "应付帐款与票据", "应付款余额：", false},
    {"其他应付款", wire::LEDGER_OTHER_PAYABLE, "其他应付款", "其他应付余额：", false},
}};

// Any index outside 0..4, such as -1 with no way chosen, gives nullptr, which CollectRefusal turns
// into kNoAccountText.
const SettleWay* SettleWayAt(int index) {
  return index >= 0 && index < kCollectWayCount ? &kCollectWays[static_cast<std::size_t>(index)] : nullptr;
}

// An unknown style gives empty text.
const char* StyleText(int style) {
  switch (style) {
    case wire::RECVITEM_BSRL: return "建帐转入";
    case wire::RECVITEM_REVENUE_TRANSIT: return "未结收入";
    case wire::RECVITEM_SALES_TRANSIT: return "未结销售";
    case wire::RECVITEM_MEMBER: return "资金借出";
    default: return "";
  }
}

// Any other style gives -1, which names no column.
int EditableColumn(int style) {
  switch (style) {
    case wire::RECVITEM_BSRL:
    case wire::RECVITEM_REVENUE_TRANSIT:
    case wire::RECVITEM_MEMBER: return COL_MONEY;
    case wire::RECVITEM_SALES_TRANSIT: return COL_QUANTITY;
    default: return -1;
  }
}

// Only a goods sale in transit fills the goods, quantity and price columns. The write-off columns
// always start empty.
std::array<std::string, kColumns> ItemCells(const _RECEIVABLE_ITEM& item) {
  std::array<std::string, kColumns> cells;
  cells[0] = StyleText(item.Style);
  cells[1] = item.CountDate;
  cells[2] = item.MemberName;
  cells[3] = clientnet::MoneyText(item.SumofMoney);
  if (item.Style == wire::RECVITEM_SALES_TRANSIT) {
    cells[4] = item.InventoryName + "[" + item.Model + "][" + item.Unit + "]";
    cells[5] = text::FormatInt(item.Amount);
    cells[6] = clientnet::UnitPriceText(item.SumofMoney, item.Amount);
  }
  return cells;
}

// The result holds either a refusal or the texts to write back. On the quantity column the money
// is derived from the quantity, and on the money column it is taken as typed.
CellCommit CommitWriteOff(const _RECEIVABLE_ITEM& item, int column, std::string_view editorText) {
  CellCommit commit;
  if (column == COL_QUANTITY) {
    const std::optional<int> typed = clientnet::ReadQuantity(editorText);
    const int q = typed.value_or(0);
    if (!typed) {
      const char* notAQuantity = clientnet::QuantityFormatRefusal(editorText);
      // When the text has an acceptable format yet is still unreadable, the quantity-above-open
      // message is used.
      commit.refusal = notAQuantity != nullptr ? notAQuantity : kQuantityAboveOpenText;
      return commit;
    }
    // An item whose quantity is all gone takes only 0: the rest of its money.
    if (q > item.Amount || (item.Amount == 0 && q != 0)) {
      commit.refusal = kQuantityAboveOpenText;
      return commit;
    }
    commit.moneyText = clientnet::MoneyText(clientnet::ShareOfMoney(item.SumofMoney, item.Amount, q));
    commit.quantityText = text::FormatInt(q);
    return commit;
  }
  const std::optional<double> typed = clientnet::ReadMoney(editorText);
  const double m = typed.value_or(0);
  if (!typed) {
    const char* notAnAmount = clientnet::AmountFormatRefusal(editorText);
    commit.refusal = notAnAmount != nullptr ? notAnAmount : kMoneyAboveOpenText;
    return commit;
  }
  // Only an amount above the open money in cents is refused, so the exact open amount passes.
  if (Cents(m) > Cents(item.SumofMoney)) {
    commit.refusal = kMoneyAboveOpenText;
    return commit;
  }
  commit.moneyText = clientnet::MoneyText(m);
  return commit;
}

// Unreadable cells count as 0 in the sum.
clientnet::CentSum WriteOffTotal(const std::vector<std::string>& moneyCells) {
  clientnet::CentSum total;
  for (const std::string& cell : moneyCells) total.Add(MoneyIn(cell));
  return total;
}

namespace {

// The amounts Generate works with, in cents: R (the amount edit) and T (the total edit).
struct Amounts {
  std::int64_t received = 0;
  std::int64_t total = 0;
};

// The first check that fails, nullptr when the voucher may be made.
const char* CollectRefusal(const CollectInputs& in, const SettleWay* way, Amounts a) {
  // The presence checks come first because every later step dereferences the partner, detail and
  // handler.
  if (const char* refusal =
          FirstFailure({{!in.partner, kNoPartnerText}, {!in.detail, kNoAccountText}, {!in.handler, kNoHandlerText}}))
    return refusal;
  // way is checked only after the detail, so the detail's message covers both cases.
  if (way == nullptr) return kNoAccountText;
  // Example, cash way: R 500.00 with T 600.00 is refused with kReceivedBelowText. R 600.00 with T
  // 500.00 is refused with kReceivedAboveText unless surplusToAdvance is set, in which case the
  // 100.00 goes to advance receipts. The advance and payable ways refuse T above R. A zero total
  // is checked last.
  return FirstFailure({
      {way->received && a.total > a.received, kReceivedBelowText},
      {way->received && a.total < a.received && !in.surplusToAdvance, kReceivedAboveText},
      {way->ledger == wire::LEDGER_ADVANCE_RECEIPT && a.total > a.received, kAdvanceBelowText},
      {way->ledger == wire::LEDGER_PAYABLE && a.total > a.received, kPayableBelowText},
      {a.total == 0, kZeroTotalText},
  });
}

// The items written off, goods sales with their cost, before any line is made; a refusal
// (the server's text, or the row's message for a quantity without a cost in transit) instead.
struct TakenItems {
  std::vector<Taken> taken;
  std::string refusal;
};

// On the first failure the result carries no items, so no line is ever built from a partial list.
TakenItems TakeWrittenOff(const CollectInputs& in, const VoucherMaker& maker, const LatestLine& latestLine) {
  TakenItems out;
  // Items of one goods sold to the partner by one member share their cost in transit: each
  // takes its share of what the items before it left.
  StockTakings inTransit(latestLine, maker.ServiceDate);
  for (std::size_t i = 0; i < in.items.size(); ++i) {
    // A missing cell counts as empty, which reads as 0 and skips the row.
    const double money = MoneyIn(i < in.moneyCells.size() ? in.moneyCells[i] : "");
    // Rows written off at 0 cents take no part in any line.
    if (Cents(money) == 0) continue;
    Taken t{.row = static_cast<int>(i) + 1, .item = &in.items[i], .money = money};
    if (t.item->Style == wire::RECVITEM_SALES_TRANSIT) {
      t.quantity = clientnet::ReadQuantity(i < in.quantityCells.size() ? in.quantityCells[i] : "").value_or(0);
      const StockKey key{.ledger = wire::LEDGER_COST,
                         .sub = wire::SUBACC_GOODS_TRANSIT,
                         .member = t.item->MemberId,
                         .relation = t.item->BsRelationId,
                         .goods = t.item->InventoryId};
      StockTakings::Stock* cost = nullptr;
      // A status below 0 returns the server's message. cost is used only after a successful Find.
      const clientnet::_NET_RESULT r = inTransit.Find(key, &cost);
      if (r.status < 0) return {.taken = {}, .refusal = r.message};
      // A nonzero quantity with nothing left in transit is refused with the row's number; a
      // quantity of 0 passes.
      if (cost->quantity == 0 && t.quantity != 0) return {.taken = {}, .refusal = NoCostText(t.row)};
      // Take deducts from the shared stock, so items of the same key depend on their order in the
      // list.
      t.cost = cost->Take(t.quantity);
    }
    out.taken.push_back(t);
  }
  return out;
}

using namespace wire;

// Sub-number 1: the money in, the surplus, the receivables settled.
void AddSettlementLines(VoucherBuilder& voucher, const CollectInputs& in, const SettleWay& way, Amounts a,
                        const std::vector<Taken>& taken) {
  // The way's ledger is debited with R for cash or bank and with T for the other ways.
  LineValues first{.LedgerId = way.ledger,
                   .LedgerName = way.ledgerName,
                   .ActionType = ACTION_DEBIT,
                   .SumofMoney = text::FromCents(way.received ? a.received : a.total)};
  if (way.received) {
    first.SubId = static_cast<int>(in.detail->id);
    first.SubName = in.detail->name;
  }
  // The other payables are kept per member and partner: the partner's own balance (no
  // member) is the one a balance query reads, so the handler is not named there.
  if (way.ledger != LEDGER_OTHER_PAYABLE) {
    first.MemberId = in.handler->id;
    first.MemberName = in.handler->name;
    first.MemberStyle = in.handler->style;
  }
  voucher.Add(OnPartner(in, first));
  // The surplus credit R - T is positive here, since T above R was refused. For example, R 600.00
  // with T 500.00 credits 100.00.
  if (way.received && a.received != a.total) {
    voucher.Add(OnPartner(in, {.LedgerId = LEDGER_ADVANCE_RECEIPT,
                               .LedgerName = "预收帐款",
                               .MemberId = in.handler->id,
                               .MemberName = in.handler->name,
                               .MemberStyle = in.handler->style,
                               .ActionType = ACTION_CREDIT,
                               .SumofMoney = text::FromCents(a.received - a.total)}));
  }
  std::int64_t collected = 0;
  for (const Taken& t : taken) {
    // Items brought in or lent out are credited one by one, each with its item id and flag.
    if (t.item->Style == RECVITEM_BSRL || t.item->Style == RECVITEM_MEMBER) {
      voucher.Add(ItemLine(in, t,
                           {.LedgerId = LEDGER_RECEIVABLE,
                            .LedgerName = "应收帐款与票据",
                            .ActionType = ACTION_CREDIT,
                            .SumofMoney = t.money,
                            .Flag = VFLAG_RECV,
                            .RecvItemId = t.item->RecvItemId}));
    } else if (t.item->Style == RECVITEM_REVENUE_TRANSIT || t.item->Style == RECVITEM_SALES_TRANSIT) {
      // Revenue and sales in transit are pooled into a single credit line that carries no item id.
      collected += Cents(t.money);
    }
  }
  // When nothing was pooled, no zero line is added.
  if (collected != 0) {
    voucher.Add(OnPartner(in, {.LedgerId = LEDGER_RECEIVABLE,
                               .LedgerName = "应收帐款与票据",
                               .ActionType = ACTION_CREDIT,
                               .SumofMoney = text::FromCents(collected)}));
  }
}

// Sub-number 2: revenue realised.
void AddRevenueLines(VoucherBuilder& voucher, const CollectInputs& in, const std::vector<Taken>& taken) {
  for (const Taken& t : taken) {
    // Each goods sale moves its money from in-transit sales revenue (debit, with the item id) to
    // goods sales revenue (credit) under sub-number 2.
    if (t.item->Style == RECVITEM_SALES_TRANSIT) {
      voucher.Add(GoodsLine(in, t,
                            {.TabId = 2,
                             .LedgerId = LEDGER_REVENUE,
                             .LedgerName = "营业和销售收入",
                             .SubId = SUBACC_GOODS_TRANSIT,
                             .SubName = "在途销售收入",
                             .ActionType = ACTION_DEBIT,
                             .SumofMoney = t.money,
                             .Flag = VFLAG_RECV,
                             .RecvItemId = t.item->RecvItemId}));
      voucher.Add(GoodsLine(in, t,
                            {.TabId = 2,
                             .LedgerId = LEDGER_REVENUE,
                             .LedgerName = "营业和销售收入",
                             .SubId = SUBACC_GOODS_SALES,
                             .SubName = "商品销售收入",
                             .ActionType = ACTION_CREDIT,
                             .SumofMoney = t.money}));
    } else if (t.item->Style == RECVITEM_REVENUE_TRANSIT) {
      // Revenue in transit moves the same way to operating revenue, without goods fields.
      voucher.Add(ItemLine(in, t,
                           {.TabId = 2,
                            .LedgerId = LEDGER_REVENUE,
                            .LedgerName = "营业和销售收入",
                            .SubId = SUBACC_OPERATING_TRANSIT,
                            .SubName = "在途营业收入",
                            .ActionType = ACTION_DEBIT,
                            .SumofMoney = t.money,
                            .Flag = VFLAG_RECV,
                            .RecvItemId = t.item->RecvItemId}));
      voucher.Add(ItemLine(in, t,
                           {.TabId = 2,
                            .LedgerId = LEDGER_REVENUE,
                            .LedgerName = "营业和销售收入",
                            .SubId = SUBACC_OPERATING,
                            .SubName = "营业收入",
                            .ActionType = ACTION_CREDIT,
                            .SumofMoney = t.money}));
    }
  }
}

// Sub-number 3: the cost of the goods realised.
void AddCostLines(VoucherBuilder& voucher, const CollectInputs& in, const std::vector<Taken>& taken) {
  for (const Taken& t : taken) {
    // Only goods sales carry a cost. The cost found in TakeWrittenOff is credited from in-transit
    // cost and debited to goods sales cost.
    if (t.item->Style != RECVITEM_SALES_TRANSIT) continue;
    voucher.Add(GoodsLine(in, t,
                          {.TabId = 3,
                           .LedgerId = LEDGER_COST,
                           .LedgerName = "营业和销售成本",
                           .SubId = SUBACC_GOODS_TRANSIT,
                           .SubName = "在途销售成本",
                           .ActionType = ACTION_CREDIT,
                           .SumofMoney = t.cost}));
    voucher.Add(GoodsLine(in, t,
                          {.TabId = 3,
                           .LedgerId = LEDGER_COST,
                           .LedgerName = "营业和销售成本",
                           .SubId = SUBACC_GOODS_SALES,
                           .SubName = "商品销售成本",
                           .ActionType = ACTION_DEBIT,
                           .SumofMoney = t.cost}));
  }
}

}  // namespace

// The checks run before any server lookup, the cost lookup runs before any line, and the line
// groups follow sub-numbers 1, 2, 3. way is non-null past the refusal check.
VoucherDraft MakeCollectVoucher(const CollectInputs& in, const VoucherMaker& maker, const LatestLine& latestLine) {
  const SettleWay* way = SettleWayAt(in.settleWay);
  const Amounts amounts{.received = Cents(MoneyIn(in.receivedText)), .total = Cents(MoneyIn(in.totalText))};
  if (const char* refusal = CollectRefusal(in, way, amounts)) return VoucherDraft::Refuse(refusal);
  TakenItems written = TakeWrittenOff(in, maker, latestLine);
  if (!written.refusal.empty()) return VoucherDraft::Refuse(std::move(written.refusal));

  VoucherBuilder voucher(maker);
  AddSettlementLines(voucher, in, *way, amounts, written.taken);
  AddRevenueLines(voucher, in, written.taken);
  AddCostLines(voucher, in, written.taken);
  return VoucherDraft::Of(voucher.Take());
}

}  // namespace velk::finance::collect
