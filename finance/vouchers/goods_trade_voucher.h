// The goods purchase and sale vouchers without widgets: one table entry per dialog, the
// imported lines of a verified bill as the dialogs show them, the cost of each sold line,
// and the voucher Generate makes.
//
// A purchase (bill types 1 and 7) books one credit on the way it is settled (cash, bank,
// the supplier's payable 2202 or its prepayment 1123) for the bill's total, and one debit
// per line on goods in stock 1405 of the line's storage area, with its bill row so that
// the bill leaves the queue of bills awaiting their voucher.
//
// A sale (bill types 2 and 8) books two sub-numbers: 1 the debit on the way it is settled
// (cash, bank, the customer's receivable 1122 or its advance receipt 2203) for the total
// and one revenue credit per line on 6001; 2 per line the cost, a debit on 6401 and a
// credit on the goods' stock 1405 (type 2) or on the goods consigned to the customer 1261
// (type 8). Sold on account, revenue and cost go to the in-transit sub-account 10000004
// and each revenue line opens a receivable memo item (VFLAG_RECV); otherwise both go to
// the realised 10000002.
//
// Costs come at import: type 2 the server's unit cost of the goods in the line's storage
// area (50581; none known: the user types it into the list), and, while that area holds
// pieces of the goods (50583 on 1405), the line's share of their value; type 8 the
// customer's consigned balance of the goods (50583 on 1261), which must hold the line's
// quantity (what earlier lines of the bill took counted), at its average and the line's
// share of it (stock_takings.h), so that the last piece sold takes the last of the value; a
// typed cost costs quantity x it. The list shows what the voucher books for a line with a
// known cost (column 8, "成本金额") and that over its quantity as its unit cost (column 7;
// empty where it does not divide into cents, cost_cells.h), never the server's unit cost.
// The first failure refuses the whole import with its message.
//
// Every line names the bill's person in charge as member and its partner as relation,
// has the verification date as business date and the bill's summary (a sale's behind
// "商品销售：").
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "clientnet/cent_sum.h"
#include "clientnet/finsheet_requests.h"
#include "clientnet/stock_requests.h"
#include "finance/vouchers/money_ledgers.h"
#include "finance/vouchers/voucher_draft.h"

namespace velk::finance::trade {

using clientnet::_GOODSCOSTLINE;
using clientnet::_SAS_STOCKBILLREC;
using BillLines = std::vector<_SAS_STOCKBILLREC>;
using CostLines = std::vector<_GOODSCOSTLINE>;

struct Column {
  const char* heading;
  int width;
  int format;  // LVCFMT_LEFT 0, LVCFMT_RIGHT 1, LVCFMT_CENTER 2
};

// A way of settling (combo 1075): its ledger (list 1104), and whether the account combo
// offers the ledger's cash or bank accounts or the bill's partner alone.
struct SettleWay {
  const char* text;
  LedgerRef ledger;
};
inline constexpr int kSettleWayCount = 4;
bool OffersMoneyAccounts(int wayIndex);  // the first two ways

inline constexpr int COL_COST = 7;  // the sale's unit cost

struct GoodsTradeKind {
  int commandId = 0;
  std::uint8_t businessType = 0;  // what the bill selection offers
  bool sale = false;
  const char* groupTitle = "";
  const char* partnerLabel = "";
  const char* makerLabel = "";
  const char* verifierLabel = "";
  const char* listLabel = "";
  std::array<const char*, 5> paymentModes{};  // by PaymentMode 0 to 4
  std::array<SettleWay, kSettleWayCount> settleWays{};
  std::vector<Column> columns;
  const char* noLinesText = "";
};
extern const GoodsTradeKind kGoodsPurchaseKind;
extern const GoodsTradeKind kGoodsSaleKind;

inline constexpr const char* kNoAccountText = "请选择财务核算使用的科目！";
inline constexpr const char* kConsignBeyondText = "委托转销售数量大于委托结存数量，暂时无法处理该单据，请核实！";

// ---- showing a bill ----

struct BillPerson {
  int id = 0;
  std::string name;
  int style = 0;
};
struct BillHeader {
  std::string billNumber;  // the first 12 characters of the first line's row id
  int partnerId = 0;
  std::string partnerName;
  BillPerson personInCharge, maker, verifier;
  std::string summary;
  std::string paymentMode;  // the kind's text; empty for a value outside 0 to 4
};
// From the first line; none without lines.
std::optional<BillHeader> HeaderOf(const GoodsTradeKind& kind, const BillLines& lines);

struct GoodsRow {
  std::vector<std::string> cells;  // one per column of the kind
  bool negativeQuantity = false;   // column 4 red
  bool negativeMoney = false;      // column 6 red
  bool costEditable = false;       // a sale's column 7 takes a typed unit cost
};
// costs: the sale's cost entries (one per line), empty for a purchase.
std::vector<GoodsRow> GoodsRows(const GoodsTradeKind& kind, const BillLines& lines, const CostLines& costs);

// The total of the lines' money, in cents.
clientnet::CentSum LinesTotal(const BillLines& lines);

// ---- a sale's costs ----

struct CostLookup {
  std::function<clientnet::_NET_RESULT(int area, int goods, _GOODSCOSTLINE*)> goodsCost;  // 50581
  std::function<clientnet::_NET_RESULT(clientnet::_FINSHEETLINE*)> latestLine;            // 50583
};
// One cost entry per line, in order; on a refusal its message, and the entries are emptied.
std::string CostSaleLines(const BillLines& lines, CostLines& costs, const CostLookup& lookup,
                          const std::string& finDate);
bool IsCostCellEditable(const CostLines& costs, int row, int column);
// Enter in the cost editor: the text read as an amount becomes the line's known unit cost;
// false (nothing changed) when it is not wholly an amount, which the editor refuses before it
// comes here (clientnet::TypedAmountRefusal).
bool ApplyCostEdit(CostLines& costs, int row, std::string_view editorText);

// ---- Generate ----

struct TradeInputs {
  const BillLines* lines = nullptr;
  const CostLines* costs = nullptr;       // a sale's
  std::optional<LedgerRef> settleLedger;  // list 1104's item: code and text
  std::optional<ChosenItem> account;      // combo 1112's selection
};
// maker: the signed-in user (the business date comes from the bill).
VoucherDraft MakeGoodsTradeVoucher(const GoodsTradeKind& kind, const TradeInputs& in, const VoucherMaker& maker);

}  // namespace velk::finance::trade
