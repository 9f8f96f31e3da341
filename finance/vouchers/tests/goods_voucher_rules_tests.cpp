// The goods voucher dialogs' rules without widgets or server: costing an import through a
// scripted cost lookup, the cells as shown, cost edits, the refusals in order and the lines
// of each family's voucher.
#include "finance/vouchers/goods_voucher_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "asset_goods_test_support.h"
#include "clientnet/money_text.h"
#include "finance/shell/bill_selection.h"
#include "wire/codes.h"

namespace velk::finance::goods {
namespace {

using agtest::Row;
using clientnet::_FINSHEETLINE;
using clientnet::_NET_RESULT;

constexpr int kArea1 = 11, kArea2 = 12;
constexpr int kScrew = 21, kNut = 22, kSwitch = 23;
constexpr int kPartner = 31;
constexpr int kIn = wire::ACT_IN, kOut = wire::ACT_OUT;

// A verified bill line of the bill "202401000007", row `row`.
_SAS_STOCKBILLREC Line(int action, int area, int goods, int amount, int row = 1) {
  _SAS_STOCKBILLREC l;
  l.BillId = "202401000007" + std::string(row < 10 ? "00" : "0") + std::to_string(row);
  l.VerifyTime = "2024-01-03 10:20:30";
  l.VerifyId = 5;
  l.VerifyStyle = 33;
  l.VerifyName = "保管丙";
  l.OpId = 6;
  l.OpStyle = 33;
  l.OpName = "经办甲";
  l.MakerId = 7;
  l.MakerStyle = 32;
  l.MakerName = "制单乙";
  l.BsRlId = kPartner;
  l.BsRlName = "华东商贸";
  l.Descript = "盘点结果";
  l.ActionType = action;
  l.SubId = area;
  l.AccountName = area == kArea1 ? "一号库" : "二号库";
  l.InvtId = goods;
  l.InvtName = goods == kScrew ? "螺丝钉" : goods == kNut ? "螺母" : "开关";
  l.InvtModel = "M4";
  l.InvtUnit = "盒";
  l.Amount = amount;
  l.SumofMoney = "999.99";  // the bill's own money, never what a goods voucher books
  return l;
}

_GOODSCOSTLINE CostOf(int goods, double unitCost, bool known, bool editable) {
  _GOODSCOSTLINE c;
  c.InventoryId = goods;
  c.UnitCost = unitCost;
  c.CostKnown = known;
  c.CostEditable = editable;
  return c;
}

_NET_RESULT Answer(int status, const std::string& message = {}) {
  _NET_RESULT r;
  r.status = status;
  r.message = message;
  return r;
}

// The server as the cost requests see it: known costs per (area, goods), the stock per
// (area, goods), the partner's consigned balances per goods, an optional failure; every
// request is counted, and the last key asked on 1261 kept.
struct ScriptedServer {
  std::map<std::pair<int, int>, double> costs;
  std::map<std::pair<int, int>, std::pair<std::int64_t, double>> stock;  // 1405: closing quantity, sum
  std::map<int, std::pair<std::int64_t, double>> consigned;              // goods -> closing quantity, sum
  int failAt = -1;                                                       // the request that fails
  int requests = 0;
  _FINSHEETLINE lastKey;

  CostLookup Lookup() {
    return {.goodsCost = [this](int area, int goods, _GOODSCOSTLINE* cost) -> _NET_RESULT {
              if (requests++ == failAt) return Answer(-1, "网络通讯失败！");
              const auto it = costs.find({area, goods});
              cost->InventoryId = goods;
              cost->UnitCost = it == costs.end() ? 0 : it->second;
              cost->CostKnown = it != costs.end();
              cost->CostEditable = it == costs.end();
              return Answer(1);
            },
            .latestLine = [this](_FINSHEETLINE* line) -> _NET_RESULT {
              if (requests++ == failAt) return Answer(-5058301, "日期格式不正确！");
              std::pair<std::int64_t, double> close{0, 0};
              if (line->LedgerId == wire::LEDGER_STOCK) {
                if (const auto it = stock.find({line->SubId, line->InventoryId}); it != stock.end()) close = it->second;
              } else {
                lastKey = *line;
                if (const auto it = consigned.find(line->InventoryId); it != consigned.end()) close = it->second;
              }
              line->CloseAmount = close.first;
              line->CloseSum = close.second;
              return Answer(1);
            }};
  }
};

std::string Cost(Family family, BillLines& lines, CostLines& costs, ScriptedServer& server) {
  return CostImportedLines(family, lines, costs, server.Lookup(), "2024-01-05");
}

// What a cost entry holds, as text: unit cost, known, editable.
std::vector<std::string> CostsText(const CostLines& costs) {
  std::vector<std::string> out;
  for (const auto& c : costs)
    out.push_back(clientnet::MoneyText(c.UnitCost) + (c.CostKnown ? " known" : " unknown") +
                  (c.CostEditable ? " editable" : ""));
  return out;
}
std::vector<std::string> MoneyTexts(const BillLines& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.SumofMoney);
  return out;
}

// Costs per line: a line into the area is editable whatever the server knows (its value
// may be typed), a line out is editable only without a known cost, and the money of each
// line becomes quantity x unit cost, "0.00" without a cost.
TEST(GoodsCosting, ProfitLossAndSplitCostEachLineAndAlwaysOpenTheLinesIn) {
  for (Family family : {Family::ProfitLoss, Family::SplitMerge}) {
    ScriptedServer server;
    server.costs = {{{kArea1, kScrew}, 2.0}, {{kArea1, kNut}, 2.5}};
    BillLines lines = {Line(kIn, kArea1, kScrew, 3), Line(kOut, kArea1, kNut, 4, 2),
                       Line(kOut, kArea1, kSwitch, -2, 3)};
    CostLines costs;
    EXPECT_EQ(Cost(family, lines, costs, server), "");
    EXPECT_EQ(CostsText(costs),
              (std::vector<std::string>{"2.00 known editable", "2.50 known", "0.00 unknown editable"}));
    EXPECT_EQ(MoneyTexts(lines), (std::vector<std::string>{"6.00", "10.00", "0.00"}));
    EXPECT_EQ(server.requests, 4);  // the line out with a cost asks its area's stock too
  }
}

// A transfer is imported only as consecutive (out, in) pairs of one goods and quantity:
// anything else is refused before any request and nothing is imported (the lines would
// otherwise take another line's cost, or read past the last one).
TEST(GoodsCosting, ATransferIsImportedOnlyAsOutAndInPairs) {
  const std::vector<std::pair<const char*, BillLines>> refused = {
      {"odd count", {Line(kOut, kArea1, kScrew, 5), Line(kIn, kArea2, kScrew, 5), Line(kOut, kArea1, kNut, 1)}},
      {"in before out", {Line(kIn, kArea2, kScrew, 5), Line(kOut, kArea1, kScrew, 5)}},
      {"other goods", {Line(kOut, kArea1, kScrew, 5), Line(kIn, kArea2, kNut, 5)}},
      {"other quantity", {Line(kOut, kArea1, kScrew, 5), Line(kIn, kArea2, kScrew, 4)}},
  };
  for (auto [why, lines] : refused) {
    SCOPED_TRACE(why);
    ScriptedServer server;
    CostLines costs;
    EXPECT_EQ(Cost(Family::Transfer, lines, costs, server), kUnpairedText);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(costs.empty());
    EXPECT_EQ(server.requests, 0);
  }

  // The in line carries its out line's cost and never asks the server nor opens.
  ScriptedServer server;
  server.costs = {{{kArea1, kScrew}, 3.0}};
  BillLines lines = {Line(kOut, kArea1, kScrew, 5), Line(kIn, kArea2, kScrew, 5, 2), Line(kOut, kArea1, kNut, 2, 3),
                     Line(kIn, kArea2, kNut, 2, 4)};
  CostLines costs;
  EXPECT_EQ(Cost(Family::Transfer, lines, costs, server), "");
  EXPECT_EQ(CostsText(costs),
            (std::vector<std::string>{"3.00 known", "3.00 known", "0.00 unknown editable", "0.00 unknown"}));
  EXPECT_EQ(MoneyTexts(lines), (std::vector<std::string>{"15.00", "15.00", "0.00", "0.00"}));
  EXPECT_EQ(server.requests, 3);  // the out line with a cost asks its area's stock too
}

// A line out of an area that holds the goods costs its share of their value, rounded once,
// and the lines after it share what it left: the last piece out takes the last of the value.
// 150 pieces worth 22,000.00 (a unit cost shown as 146.67) going out as 30 and 120 cost
// 4,400.00 and 17,600.00, where 30 x 146.67 and 120 x 146.67 made 4,400.10 and 17,600.40;
// thirds of 100.00 cost 33.33, 33.34 and 33.33, a transfer's in line the same as its out
// line, and returns of consigned goods their shares of the partner's balance.
TEST(GoodsCosting, ALineOutTakesItsShareOfTheStockAndTheLastTakesTheRest) {
  struct Case {
    const char* what;
    Family family;
    BillLines lines;
    std::vector<std::string> wantMoney;  // column 7 as shown
  };
  const std::vector<Case> cases = {
      {"a loss of 30 and 120",
       Family::ProfitLoss,
       {Line(kOut, kArea1, kScrew, 30), Line(kOut, kArea1, kScrew, 120, 2)},
       {"4400.00", "17600.00"}},
      {"split into thirds",
       Family::SplitMerge,
       {Line(kOut, kArea2, kNut, 10), Line(kOut, kArea2, kNut, 10, 2), Line(kOut, kArea2, kNut, 10, 3)},
       {"33.33", "33.34", "33.33"}},
      {"transferred in thirds",
       Family::Transfer,
       {Line(kOut, kArea2, kNut, 10), Line(kIn, kArea1, kNut, 10, 2), Line(kOut, kArea2, kNut, 10, 3),
        Line(kIn, kArea1, kNut, 10, 4), Line(kOut, kArea2, kNut, 10, 5), Line(kIn, kArea1, kNut, 10, 6)},
       {"33.33", "33.33", "33.34", "33.34", "33.33", "33.33"}},
      {"consigned out and returned in thirds",
       Family::Consignment,
       {Line(kOut, kArea1, kScrew, 30), Line(kIn, kArea1, kSwitch, 1, 2), Line(kIn, kArea1, kSwitch, 1, 3),
        Line(kIn, kArea1, kSwitch, 1, 4)},
       {"4400.00", "33.33", "33.34", "33.33"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedServer server;
    server.costs = {{{kArea1, kScrew}, 146.67}, {{kArea2, kNut}, 3.33}};
    server.stock = {{{kArea1, kScrew}, {150, 22000.00}}, {{kArea2, kNut}, {30, 100.00}}};
    server.consigned = {{kSwitch, {3, 100.00}}};
    BillLines lines = c.lines;
    CostLines costs;
    ASSERT_EQ(Cost(c.family, lines, costs, server), "");
    std::vector<std::string> shown;
    for (const DetailRow& row : DetailRows(c.family, lines, costs)) shown.push_back(row.cells[kCostAmountColumn]);
    EXPECT_EQ(shown, c.wantMoney);
  }
}

// The unit cost column showed the server's cost of the goods in the area while the line
// booked its share of the area's value: 1 and then the last 2 of 3 pieces worth 10.00 both
// showed 3.33 against 3.33 and 6.67 booked (2 x 3.33 = 6.66), and 2 pieces worth 0.00 showed
// the goods' moving average, 12.50, against 0.00 booked. Every line out (a loss, a decrease,
// a transfer's out line and its in line, goods consigned out) and a consigned return show the
// amount the voucher books for them and that amount over the quantity, rounded to the cent
// (3.34 beside 6.67 for 2).
TEST(GoodsCosting, EveryLineShowsTheCostItsVoucherLineBooksAndThatCostOverItsQuantity) {
  struct Case {
    const char* what;
    Family family;
    BillLines lines;
    std::vector<std::string> want;  // columns 6 and 7 of each row
  };
  const std::vector<std::string> outLines = {"3.33|3.33", "3.34|6.67", "0.00|0.00"};
  const std::vector<Case> cases = {
      {"losses",
       Family::ProfitLoss,
       {Line(kOut, kArea1, kScrew, 1), Line(kOut, kArea1, kScrew, 2, 2), Line(kOut, kArea2, kNut, 2, 3)},
       outLines},
      {"decreases",
       Family::SplitMerge,
       {Line(kOut, kArea1, kScrew, 1), Line(kOut, kArea1, kScrew, 2, 2), Line(kOut, kArea2, kNut, 2, 3)},
       outLines},
      {"transfers",
       Family::Transfer,
       {Line(kOut, kArea1, kScrew, 1), Line(kIn, kArea2, kScrew, 1, 2), Line(kOut, kArea1, kScrew, 2, 3),
        Line(kIn, kArea2, kScrew, 2, 4), Line(kOut, kArea2, kNut, 2, 5), Line(kIn, kArea1, kNut, 2, 6)},
       {"3.33|3.33", "3.33|3.33", "3.34|6.67", "3.34|6.67", "0.00|0.00", "0.00|0.00"}},
      {"consigned out and returned",
       Family::Consignment,
       {Line(kOut, kArea1, kScrew, 1), Line(kOut, kArea1, kScrew, 2, 2), Line(kOut, kArea2, kNut, 2, 3),
        Line(kIn, kArea1, kSwitch, 2, 4)},
       {"3.33|3.33", "3.34|6.67", "0.00|0.00", "3.34|6.67"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedServer server;
    server.costs = {{{kArea1, kScrew}, 3.33}, {{kArea2, kNut}, 12.50}};
    server.stock = {{{kArea1, kScrew}, {3, 10.00}}, {{kArea2, kNut}, {2, 0.00}}};
    server.consigned = {{kSwitch, {3, 10.00}}};
    BillLines lines = c.lines;
    CostLines costs;
    ASSERT_EQ(Cost(c.family, lines, costs, server), "");
    std::vector<std::string> shown, amounts, booked;
    for (const DetailRow& row : DetailRows(c.family, lines, costs)) {
      shown.push_back(row.cells[kUnitCostColumn] + "|" + row.cells[kCostAmountColumn]);
      amounts.push_back(row.cells[kCostAmountColumn]);
    }
    EXPECT_EQ(shown, c.want);
    // A return books its amount negated, as the reversal of a consignment.
    for (const clientnet::_VOUCHERLINE& l : GoodsVoucherLines(c.family, lines, costs, {})) {
      if (l.LedgerId == wire::LEDGER_STOCK) booked.push_back(clientnet::MoneyText(std::fabs(l.SumofMoney)));
    }
    EXPECT_EQ(amounts, booked);
  }
}

// Consigned goods going out are costed by the stock; a return by the partner's balance of
// the goods on 1261 at the financial date, at its average. The returns of one import are
// checked against that balance together: two returns of 6 against 10 are refused.
TEST(GoodsCosting, AConsignmentReturnIsCostedAndCheckedByThePartnersBalance) {
  ScriptedServer server;
  server.costs = {{{kArea1, kScrew}, 2.0}};
  server.consigned = {{kNut, {10, 30.00}}};
  BillLines lines = {Line(kOut, kArea1, kScrew, 5), Line(kIn, kArea1, kNut, 2, 2), Line(kOut, kArea1, kSwitch, 1, 3)};
  CostLines costs;
  EXPECT_EQ(Cost(Family::Consignment, lines, costs, server), "");
  EXPECT_EQ(CostsText(costs), (std::vector<std::string>{"2.00 known", "3.00 known", "0.00 unknown editable"}));
  EXPECT_EQ(MoneyTexts(lines), (std::vector<std::string>{"999.99", "999.99", "999.99"}));  // not the dialog's
  EXPECT_EQ(server.lastKey.CountDate, "2024-01-05");
  EXPECT_EQ(server.lastKey.LedgerId, wire::LEDGER_CONSIGNED_OUT);
  EXPECT_EQ(server.lastKey.SubId, 0);
  EXPECT_EQ(server.lastKey.MemberId, 0);
  EXPECT_EQ(server.lastKey.BsRelationId, kPartner);
  EXPECT_EQ(server.lastKey.InventoryId, kNut);

  const std::vector<std::pair<const char*, BillLines>> refused = {
      {"12 of 10", {Line(kIn, kArea1, kNut, 12)}},
      {"6 and 6 of 10", {Line(kIn, kArea1, kNut, 6), Line(kIn, kArea1, kNut, 6, 2)}},
      {"1 of none", {Line(kOut, kArea1, kScrew, 1), Line(kIn, kArea1, kSwitch, 1, 2)}},
  };
  for (auto [why, returns] : refused) {
    SCOPED_TRACE(why);
    CostLines none;
    EXPECT_EQ(Cost(Family::Consignment, returns, none, server), kReturnBeyondBalanceText);
    EXPECT_TRUE(returns.empty());
    EXPECT_TRUE(none.empty());
  }
  BillLines exact = {Line(kIn, kArea1, kNut, 4), Line(kIn, kArea1, kNut, 6, 2)};
  EXPECT_EQ(Cost(Family::Consignment, exact, costs, server), "");
  EXPECT_EQ(costs.size(), 2u);
}

// A failed request drops the whole import with the request's message, whichever line it was.
TEST(GoodsCosting, AFailedRequestDropsTheImportWithItsMessage) {
  for (Family family : {Family::ProfitLoss, Family::Transfer, Family::Consignment}) {
    ScriptedServer server;
    server.failAt = 1;
    BillLines lines = family == Family::Transfer
                          ? BillLines{Line(kOut, kArea1, kScrew, 1), Line(kIn, kArea2, kScrew, 1, 2),
                                      Line(kOut, kArea1, kNut, 1, 3), Line(kIn, kArea2, kNut, 1, 4)}
                          : BillLines{Line(kOut, kArea1, kScrew, 1), Line(kIn, kArea1, kNut, 1, 2)};
    CostLines costs;
    EXPECT_FALSE(Cost(family, lines, costs, server).empty());
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(costs.empty());
  }
}

// The cells of the detail list: the quantity in column 4 or 5 by direction (the
// consignment shows goods going out in 4), the cost columns only with a known cost, the
// rows' colours by row mod 3, the editable cost cells green (the consignment only its unit
// cost), and a negative quantity's column 4 in red.
TEST(GoodsDetailRows, CellsColoursAndQuantityColumnsFollowTheFamily) {
  CostLines costs = {CostOf(kScrew, 10.0 / 3, true, true), CostOf(kNut, 0, false, true),
                     CostOf(kSwitch, 2, true, false), CostOf(kSwitch, 2, true, false)};
  BillLines lines = {Line(kIn, kArea1, kScrew, -3), Line(kOut, kArea2, kNut, 4), Line(kOut, kArea1, kSwitch, 2),
                     Line(kIn, kArea1, kSwitch, 1)};
  lines[0].SumofMoney = "-9.99";
  lines[2].SumofMoney = "4.00";
  lines[3].SumofMoney = "2.00";
  const auto rows = DetailRows(Family::ProfitLoss, lines, costs);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].cells, (std::array<std::string, 8>{"一号库", "螺丝钉", "M4", "盒", "-3", "", "3.33", "-9.99"}));
  EXPECT_EQ(rows[1].cells, (std::array<std::string, 8>{"二号库", "螺母", "M4", "盒", "", "4", "", ""}));
  EXPECT_TRUE(rows[0].redColumn4);
  EXPECT_FALSE(rows[1].redColumn4);
  const ui::COLORREF green = kEditableCostColor;
  EXPECT_EQ(rows[0].background[0], ui::RGB(250, 245, 210));
  EXPECT_EQ(rows[1].background[5], ui::RGB(252, 255, 230));
  EXPECT_EQ(rows[2].background[7], ui::RGB(255, 255, 255));
  EXPECT_EQ(rows[3].background[0], ui::RGB(250, 245, 210));
  EXPECT_EQ(rows[0].background[6], green);
  EXPECT_EQ(rows[0].background[7], green);
  EXPECT_EQ(rows[2].background[6], ui::RGB(255, 255, 255));

  const auto consigned = DetailRows(Family::Consignment, lines, costs);
  EXPECT_EQ(consigned[2].cells, (std::array<std::string, 8>{"一号库", "开关", "M4", "盒", "2", "", "2.00", "4.00"}));
  EXPECT_EQ(consigned[3].cells[5], "1");
  EXPECT_EQ(consigned[0].cells[7], "-10.00");  // quantity x unit cost, not the line's text
  EXPECT_EQ(consigned[0].background[6], green);
  EXPECT_EQ(consigned[0].background[7], ui::RGB(250, 245, 210));
}

// The header lists come from line 0; the bill number without its row number.
TEST(GoodsDetailRows, TheHeaderShowsTheBillNumberWithoutItsRow) {
  EXPECT_FALSE(HeaderOf({}).has_value());
  const auto header = HeaderOf({Line(kIn, kArea1, kScrew, 1, 12)});
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->billNumber, "202401000007");
  EXPECT_EQ(header->personInCharge.name, "经办甲");
  EXPECT_EQ(header->maker.style, 32);
  EXPECT_EQ(header->verifier.id, 5);
  EXPECT_EQ(header->clientName, "华东商贸");
}

struct EditCase {
  const char* what;
  Family family;
  BillLines lines;
  CostLines costs;
  int row, column;
  const char* typed;
  bool applied;
  std::vector<std::string> wantCosts;
  std::vector<std::string> wantMoney;
};

// A typed cost: a unit cost gives quantity x cost, an amount gives amount / quantity (0 on
// quantity 0, never a division by 0); a text that is not wholly an amount of cents ("2元"
// went in as 2.00, "2.456" as 2.46) changes nothing; a transfer's in line follows its out
// line; only a consignment's column 6 opens.
TEST(GoodsCostEdits, ATypedCostSetsTheLineAndWhatFollowsIt) {
  const _GOODSCOSTLINE unknown = CostOf(kScrew, 0, false, true);
  const _GOODSCOSTLINE carried = CostOf(kScrew, 0, false, false);
  const BillLines three = {Line(kIn, kArea1, kScrew, 3)};
  const BillLines four = {Line(kIn, kArea1, kScrew, 4)};
  const BillLines none = {Line(kIn, kArea1, kScrew, 0)};
  const BillLines pair = {Line(kOut, kArea1, kScrew, 5), Line(kIn, kArea2, kScrew, 5, 2)};
  const std::vector<EditCase> cases = {
      {"unit cost 2.5 of 3",
       Family::ProfitLoss,
       three,
       {unknown},
       0,
       6,
       "2.5",
       true,
       {"2.50 known editable"},
       {"7.50"}},
      {"amount 10 of 4", Family::SplitMerge, four, {unknown}, 0, 7, "10", true, {"2.50 known editable"}, {"10.00"}},
      {"amount of quantity 0", Family::ProfitLoss, none, {unknown}, 0, 7, "5", true, {"0.00 known editable"}, {"5.00"}},
      {"text after the number",
       Family::ProfitLoss,
       three,
       {unknown},
       0,
       6,
       "2元",
       false,
       {"0.00 unknown editable"},
       {"999.99"}},
      {"no number", Family::ProfitLoss, three, {unknown}, 0, 6, "abc", false, {"0.00 unknown editable"}, {"999.99"}},
      {"nan", Family::ProfitLoss, three, {unknown}, 0, 6, "nan", false, {"0.00 unknown editable"}, {"999.99"}},
      {"an exponent", Family::ProfitLoss, three, {unknown}, 0, 7, "1e5", false, {"0.00 unknown editable"}, {"999.99"}},
      {"a third decimal",
       Family::ProfitLoss,
       three,
       {unknown},
       0,
       6,
       "2.456",
       false,
       {"0.00 unknown editable"},
       {"999.99"}},
      {"closed cell", Family::ProfitLoss, three, {carried}, 0, 6, "2", false, {"0.00 unknown"}, {"999.99"}},
      {"transfer unit cost",
       Family::Transfer,
       pair,
       {unknown, carried},
       0,
       6,
       "4",
       true,
       {"4.00 known editable", "4.00 known"},
       {"20.00", "20.00"}},
      {"transfer amount",
       Family::Transfer,
       pair,
       {unknown, carried},
       0,
       7,
       "12",
       true,
       {"2.40 known editable", "2.40 known"},
       {"12.00", "12.00"}},
      {"transfer in line",
       Family::Transfer,
       pair,
       {unknown, carried},
       1,
       6,
       "4",
       false,
       {"0.00 unknown editable", "0.00 unknown"},
       {"999.99", "999.99"}},
      {"consignment 2.45",
       Family::Consignment,
       three,
       {unknown},
       0,
       6,
       "2.45",
       true,
       {"2.45 known editable"},
       {"999.99"}},
      {"consignment amount",
       Family::Consignment,
       three,
       {unknown},
       0,
       7,
       "9",
       false,
       {"0.00 unknown editable"},
       {"999.99"}},
  };
  for (EditCase c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ApplyCellEdit(c.family, c.lines, c.costs, c.row, c.column, c.typed), c.applied);
    EXPECT_EQ(CostsText(c.costs), c.wantCosts);
    EXPECT_EQ(MoneyTexts(c.lines), c.wantMoney);
  }
  // The consignment's amount column shows quantity x the cost.
  BillLines lines = three;
  CostLines costs = {unknown};
  ApplyCellEdit(Family::Consignment, lines, costs, 0, 6, "2.46");
  EXPECT_EQ(DetailRows(Family::Consignment, lines, costs)[0].cells[7], "7.38");
}

// Generate refuses in order: nothing imported, then the first line without a cost (asked
// with Yes and No, rows counted from 1), then, for split and transfer, increases and
// decreases that differ by a cent — added up in cents, so 0.10 + 0.20 equals 0.30.
TEST(GoodsRefusals, GenerateRefusesInOrderWithSumsComparedInCents) {
  EXPECT_EQ(FirstGoodsRefusal(GoodsProfitLossKind(), {}, {})->text, "请先导入商品损益单据！");
  EXPECT_EQ(FirstGoodsRefusal(GoodsSplitKind(), {}, {})->text, "请先导入拆并单据！");
  EXPECT_EQ(FirstGoodsRefusal(GoodsAllocKind(), {}, {})->text, "请先导入调拨单据！");
  EXPECT_EQ(FirstGoodsRefusal(GoodsConsignKind(), {}, {})->text, "请先导入出库数据！");
  EXPECT_FALSE(FirstGoodsRefusal(GoodsConsignKind(), {}, {})->yesNo);

  const _GOODSCOSTLINE known = CostOf(kScrew, 1, true, false);
  const _GOODSCOSTLINE unknown = CostOf(kScrew, 0, false, true);
  BillLines lines = {Line(kOut, kArea1, kScrew, 1), Line(kOut, kArea1, kNut, 1, 2), Line(kIn, kArea1, kSwitch, 1, 3)};
  lines[0].SumofMoney = "0.10";
  lines[1].SumofMoney = "0.20";
  lines[2].SumofMoney = "0.30";
  const auto noCost = FirstGoodsRefusal(GoodsSplitKind(), lines, {known, unknown, unknown});
  ASSERT_TRUE(noCost.has_value());
  EXPECT_EQ(noCost->text, "[第2行]：系统中无该商品的成本记录，请先核定该商品的成本！");
  EXPECT_TRUE(noCost->yesNo);

  EXPECT_FALSE(FirstGoodsRefusal(GoodsSplitKind(), lines, {known, known, known}).has_value());
  lines[2].SumofMoney = "0.29";
  EXPECT_EQ(FirstGoodsRefusal(GoodsSplitKind(), lines, {known, known, known})->text,
            "拆并减少与增加商品的成本金额合计不相等，请重新核定成本！");
  EXPECT_EQ(FirstGoodsRefusal(GoodsAllocKind(), lines, {known, known, known})->text,
            "调入与调出商品的成本金额合计不相等，请重新核定成本！");
  EXPECT_FALSE(FirstGoodsRefusal(GoodsProfitLossKind(), lines, {known, known, known}).has_value());
}

Row Stock(int tab, int line, const _SAS_STOCKBILLREC& bill, int side, int quantity, const char* money) {
  return {.tab = tab,
          .line = line,
          .ledger = 1405,
          .ledgerName = "库存商品",
          .sub = bill.SubId,
          .subName = bill.AccountName,
          .member = 6,
          .memberStyle = 33,
          .memberName = "经办甲",
          .goods = bill.InvtId,
          .goodsName = bill.InvtName,
          .goodsModel = "M4",
          .goodsUnit = "盒",
          .side = side,
          .quantity = quantity,
          .money = money,
          .bill = bill.BillId,
          .remark = "[库]" + bill.BillId};
}
Row Closing(int tab, int line, int ledger, const char* name, int side, const char* money) {
  return {.tab = tab,
          .line = line,
          .ledger = ledger,
          .ledgerName = name,
          .member = 6,
          .memberStyle = 33,
          .memberName = "经办甲",
          .side = side,
          .money = money};
}

const GoodsMaker kMaker{9, 33, "admin"};

// Gains and losses become two sub-numbers, each closed on the non-operating ledger with the
// sum of its lines; a side whose lines add up to 0 gets no closing line, and a bill of
// losses only is sub-number 1.
TEST(GoodsVoucherLines, ProfitAndLossBookGainsAndLossesApart) {
  BillLines lines = {Line(kIn, kArea1, kScrew, 3), Line(kOut, kArea2, kNut, 4, 2), Line(kIn, kArea1, kSwitch, 1, 3)};
  lines[0].SumofMoney = "7.50";
  lines[1].SumofMoney = "10.00";
  lines[2].SumofMoney = "0.20";
  const CostLines costs(3);
  const VoucherLines voucher = GoodsVoucherLines(Family::ProfitLoss, lines, costs, kMaker);
  EXPECT_EQ(agtest::RowsOf(voucher),
            (std::vector<Row>{Stock(1, 1, lines[0], 1, 3, "7.50"), Stock(1, 2, lines[2], 1, 1, "0.20"),
                              Closing(1, 3, 6301, "营业外收入", 2, "7.70"), Stock(2, 1, lines[1], 2, 4, "10.00"),
                              Closing(2, 2, 6711, "营业外支出", 1, "10.00")}));
  agtest::ExpectCommon(
      voucher, {.makerId = 9, .makerStyle = 33, .makerName = "admin", .date = "2024-01-03", .summary = "盘点结果"});

  BillLines zeroGains = {Line(kIn, kArea1, kScrew, 1), Line(kIn, kArea1, kNut, -1, 2)};
  zeroGains[0].SumofMoney = "2.00";
  zeroGains[1].SumofMoney = "-2.00";
  EXPECT_EQ(agtest::RowsOf(GoodsVoucherLines(Family::ProfitLoss, zeroGains, CostLines(2), kMaker)),
            (std::vector<Row>{Stock(1, 1, zeroGains[0], 1, 1, "2.00"), Stock(1, 2, zeroGains[1], 1, -1, "-2.00")}));

  BillLines lossesOnly = {Line(kOut, kArea1, kScrew, 2)};
  lossesOnly[0].SumofMoney = "5.00";
  EXPECT_EQ(agtest::RowsOf(GoodsVoucherLines(Family::ProfitLoss, lossesOnly, CostLines(1), kMaker)),
            (std::vector<Row>{Stock(1, 1, lossesOnly[0], 2, 2, "5.00"), Closing(1, 2, 6711, "营业外支出", 1, "5.00")}));
}

// Split, merge and transfer: one sub-number, a 1405 line per bill line on its bill line's
// side, no closing line.
TEST(GoodsVoucherLines, SplitAndTransferBookEachLineOnItsSide) {
  BillLines lines = {Line(kOut, kArea1, kScrew, 5), Line(kIn, kArea2, kScrew, 5, 2)};
  lines[0].SumofMoney = "15.00";
  lines[1].SumofMoney = "15.00";
  for (Family family : {Family::SplitMerge, Family::Transfer}) {
    EXPECT_EQ(agtest::RowsOf(GoodsVoucherLines(family, lines, CostLines(2), kMaker)),
              (std::vector<Row>{Stock(1, 1, lines[0], 2, 5, "15.00"), Stock(1, 2, lines[1], 1, 5, "15.00")}));
  }
}

// A consignment books two lines per bill line — 1405 credit for the bill line, 1261 debit
// for the partner — at quantity x unit cost; a return (2 of a balance of 10 worth 30.00)
// reverses with negative quantity and money on the same sides; the summary is the
// consignment's own, the partner that of the bill.
TEST(GoodsVoucherLines, AConsignmentBooksStockAgainstThePartner) {
  BillLines lines = {Line(kOut, kArea1, kScrew, 5), Line(kIn, kArea1, kNut, 2, 2), Line(kOut, kArea2, kSwitch, 1, 3)};
  const CostLines costs = {CostOf(kScrew, 2.0, true, false), CostOf(kNut, 3.0, true, false),
                           CostOf(kSwitch, 1.235, true, false)};
  const VoucherLines voucher = GoodsVoucherLines(Family::Consignment, lines, costs, kMaker);
  auto consigned = [](Row stock) {
    stock.line += 1;
    stock.ledger = 1261;
    stock.ledgerName = "委托商品";
    stock.sub = 0;
    stock.subName.clear();
    stock.side = 1;
    stock.bill.clear();
    return stock;
  };
  std::vector<Row> want = {Stock(1, 1, lines[0], 2, 5, "10.00"), Stock(1, 3, lines[1], 2, -2, "-6.00"),
                           Stock(1, 5, lines[2], 2, 1, "1.24")};
  for (Row& r : want) {
    r.relation = kPartner;
    r.relationName = "华东商贸";
  }
  want = {want[0], consigned(want[0]), want[1], consigned(want[1]), want[2], consigned(want[2])};
  EXPECT_EQ(agtest::RowsOf(voucher), want);
  agtest::ExpectCommon(
      voucher,
      {.makerId = 9, .makerStyle = 33, .makerName = "admin", .date = "2024-01-03", .summary = "商品委托和返还"});
}

}  // namespace
}  // namespace velk::finance::goods
