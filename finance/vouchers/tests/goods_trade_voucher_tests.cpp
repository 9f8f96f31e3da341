// The goods purchase and sale vouchers without widgets: the bill as the dialogs show it, a
// sale's costs at import (50581, or the consigned balance by 50583), the typed cost, and
// Generate's checks and lines field by field for each way of settling.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "clientnet/money_text.h"
#include "finance/vouchers/goods_trade_voucher.h"
#include "line_expectations.h"
#include "wire/codes.h"

namespace velk::finance::trade {
namespace {

using clientnet::_FINSHEETLINE;
using clientnet::_NET_RESULT;
using clientnet::_VOUCHERLINE;
using testing::ExpectLinesEqual;
using testing::LineLike;

const VoucherMaker kMaker{.MemberId = 24000001, .MemberStyle = 33, .Name = "admin", .ServiceDate = "2024-01-09"};

_SAS_STOCKBILLREC BillLine(int type, int row, int goods, const char* goodsName, int amount, const char* money) {
  _SAS_STOCKBILLREC l;
  l.BillId = "202401000003" + std::string(row == 1 ? "001" : "002");
  l.VerifyTime = "2024-01-08 10:20:30";
  l.VerifyStyle = 33;
  l.VerifyId = 24000005;
  l.VerifyName = "保管丙";
  l.OpStyle = 33;
  l.OpId = 24000003;
  l.OpName = "经办甲";
  l.MakerStyle = 32;
  l.MakerId = 24000004;
  l.MakerName = "制单乙";
  l.BusinessType = type;
  l.BsRlId = 24100001;
  l.BsRlName = "华东商贸";
  l.PaymentMode = wire::PAY_ON_ACCOUNT;
  l.Descript = "出货";
  l.SubId = 24500001;
  l.AccountName = "一号库";
  l.InvtId = goods;
  l.InvtName = goodsName;
  l.InvtModel = "M4";
  l.InvtUnit = "盒";
  l.Amount = amount;
  l.SumofMoney = money;
  return l;
}

const BillLines kSaleBill = {BillLine(wire::BT_SALES, 1, 24200001, "螺丝钉", 3, "90.00"),
                             BillLine(wire::BT_SALES, 2, 24200002, "螺母", 2, "50.00")};

// The head comes from the first line: the 12-character bill number, the persons with their
// styles, and the payment mode in the dialog's own words (3 reads differently in the two).
TEST(GoodsTradeBillTest, TheHeadComesFromTheFirstLineInTheDialogsWords) {
  BillLines lines = kSaleBill;
  lines[0].PaymentMode = wire::PAY_PREPAYMENT;
  const std::optional<BillHeader> sale = HeaderOf(kGoodsSaleKind, lines);
  ASSERT_TRUE(sale);
  EXPECT_EQ(sale->billNumber, "202401000003");
  EXPECT_EQ(sale->partnerName, "华东商贸");
  EXPECT_EQ(sale->personInCharge.name, "经办甲");
  EXPECT_EQ(sale->maker.style, 32);
  EXPECT_EQ(sale->verifier.id, 24000005);
  EXPECT_EQ(sale->summary, "出货");
  EXPECT_EQ(sale->paymentMode, "预付帐款结算");
  EXPECT_EQ(HeaderOf(kGoodsPurchaseKind, lines)->paymentMode, "预收帐款结算");
  lines[0].PaymentMode = 9;
  EXPECT_EQ(HeaderOf(kGoodsPurchaseKind, lines)->paymentMode, "");
  EXPECT_FALSE(HeaderOf(kGoodsSaleKind, {}));
}

// Unit prices divide the money by the quantity, except for a quantity of 0; red-ink lines
// mark their negative quantity and money; a sale shows a unit cost only once it is known
// and marks the cells that take a typed one.
TEST(GoodsTradeBillTest, RowsShowPricesSignsAndTheSalesCost) {
  BillLines lines = {BillLine(wire::BT_PURCHASE, 1, 1, "螺丝钉", 4, "10.00"),
                     BillLine(wire::BT_PURCHASE, 2, 2, "螺母", 0, "5.00"),
                     BillLine(wire::BT_PURCHASE, 2, 2, "螺母", -2, "-7.00")};
  const std::vector<GoodsRow> purchase = GoodsRows(kGoodsPurchaseKind, lines, {});
  ASSERT_EQ(purchase.size(), 3u);
  EXPECT_EQ(purchase[0].cells, (std::vector<std::string>{"一号库", "螺丝钉", "M4", "盒", "4", "2.50", "10.00"}));
  EXPECT_EQ(purchase[1].cells[5], "");
  EXPECT_FALSE(purchase[1].negativeQuantity || purchase[1].negativeMoney);
  EXPECT_TRUE(purchase[2].negativeQuantity && purchase[2].negativeMoney);
  EXPECT_EQ(purchase[2].cells[5], "3.50");

  CostLines costs(2);
  costs[0].CostKnown = 1;
  costs[0].UnitCost = 7.5;
  costs[1].CostEditable = 1;
  const std::vector<GoodsRow> sale = GoodsRows(kGoodsSaleKind, kSaleBill, costs);
  EXPECT_EQ(sale[0].cells[COL_COST], "7.50");
  EXPECT_FALSE(sale[0].costEditable);
  EXPECT_EQ(sale[1].cells[COL_COST], "");
  EXPECT_TRUE(sale[1].costEditable);
  EXPECT_TRUE(IsCostCellEditable(costs, 1, COL_COST));
  EXPECT_FALSE(IsCostCellEditable(costs, 1, 6));
  EXPECT_FALSE(IsCostCellEditable(costs, 0, COL_COST));
  EXPECT_EQ(LinesTotal(lines).Text(), "8.00");
}

// A sale's import: type 2 asks 50581 by storage area and goods (no known cost: 0.00 to be
// typed); type 8 reads the customer's consigned balance of the goods (sub-account 0), which
// must hold the line's quantity, and costs it at its average. The first failure refuses the
// import with its message and leaves no cost behind.
TEST(GoodsTradeCostTest, ImportedSaleLinesAreCostedOrTheImportIsRefused) {
  std::vector<std::pair<int, int>> costAsked;
  std::vector<_FINSHEETLINE> balanceAsked;
  std::int64_t consigned = 5;
  const CostLookup lookup{.goodsCost =
                              [&](int area, int goods, clientnet::_GOODSCOSTLINE* cost) {
                                costAsked.emplace_back(area, goods);
                                if (goods == 24200001) {
                                  cost->UnitCost = 7.5;
                                  cost->CostKnown = 1;
                                  cost->CostEditable = 0;
                                }
                                if (goods == 99) return _NET_RESULT{-3, "未找到指定的记录！", {}};
                                return _NET_RESULT{1, "", {}};
                              },
                          .latestLine =
                              [&](_FINSHEETLINE* line) {
                                // The area's stock (1405) holds nothing here: the unit cost alone.
                                if (line->LedgerId == wire::LEDGER_STOCK) return _NET_RESULT{1, "", {}};
                                balanceAsked.push_back(*line);
                                line->CloseAmount = consigned;
                                line->CloseSum = 50;
                                return _NET_RESULT{1, "", {}};
                              }};
  BillLines lines = kSaleBill;
  lines.push_back(BillLine(wire::BT_CONSIGNOUT_SALES, 2, 24200002, "螺母", 5, "80.00"));
  CostLines costs;
  EXPECT_EQ(CostSaleLines(lines, costs, lookup, "2024-01-09"), "");
  ASSERT_EQ(costs.size(), 3u);
  EXPECT_EQ(costs[0].CostKnown, 1);
  EXPECT_EQ(costs[0].UnitCost, 7.5);
  EXPECT_EQ(costs[1].CostKnown, 0);  // none known: typed in the list
  EXPECT_EQ(costs[1].CostEditable, 1);
  EXPECT_EQ(costs[1].UnitCost, 0);
  EXPECT_EQ(costs[2].CostKnown, 1);
  EXPECT_EQ(costs[2].CostEditable, 0);
  EXPECT_EQ(costs[2].UnitCost, 10);
  EXPECT_EQ(costAsked, (std::vector<std::pair<int, int>>{{24500001, 24200001}, {24500001, 24200002}}));
  ASSERT_EQ(balanceAsked.size(), 1u);
  EXPECT_EQ(balanceAsked[0].CountDate, "2024-01-09");
  EXPECT_EQ(balanceAsked[0].LedgerId, wire::LEDGER_CONSIGNED_OUT);
  EXPECT_EQ(balanceAsked[0].SubId + balanceAsked[0].MemberId, 0);
  EXPECT_EQ(balanceAsked[0].BsRelationId, 24100001);
  EXPECT_EQ(balanceAsked[0].InventoryId, 24200002);

  consigned = 4;
  EXPECT_EQ(CostSaleLines(lines, costs, lookup, "2024-01-09"), kConsignBeyondText);
  EXPECT_TRUE(costs.empty());
  lines[1].InvtId = 99;
  EXPECT_EQ(CostSaleLines(lines, costs, lookup, "2024-01-09"), "未找到指定的记录！");
  EXPECT_TRUE(costs.empty());
  // Nothing consigned and nothing taken (a red-ink line of 0): no cost known, typed instead.
  consigned = 0;
  const BillLines empty = {BillLine(wire::BT_CONSIGNOUT_SALES, 1, 24200002, "螺母", 0, "0.00")};
  EXPECT_EQ(CostSaleLines(empty, costs, lookup, "2024-01-09"), "");
  EXPECT_EQ(costs[0].CostEditable, 1);

  // A typed cost counts as known; a text that is not wholly an amount of cents changes nothing.
  CostLines typed(1, clientnet::_GOODSCOSTLINE{.CostEditable = 1});
  EXPECT_FALSE(ApplyCostEdit(typed, 0, "7.125"));
  EXPECT_FALSE(ApplyCostEdit(typed, 0, "7元"));
  EXPECT_EQ(typed[0].CostKnown, 0);
  EXPECT_TRUE(ApplyCostEdit(typed, 0, "7.13"));
  EXPECT_EQ(typed[0].UnitCost, 7.13);
  EXPECT_EQ(typed[0].CostKnown, 1);
  EXPECT_EQ(typed[0].CostEditable, 1);
}

// A sale takes its cost out of what it sells from: while the line's storage area holds the
// goods (1405), or the customer's consigned balance (1261), the line costs its share of their
// value, rounded once, and the lines after it share what it left. 150 pieces worth 22,000.00
// (a unit cost shown as 146.67) sold as 30 and 120 cost 4,400.00 and the 17,600.00 left,
// where 30 x 146.67 and 120 x 146.67 booked 4,400.10 and 17,600.40 and left -0.50 in stock;
// three thirds of 100.00 cost 33.33, 33.34 and 33.33. Each row shows the cost booked.
TEST(GoodsTradeCostTest, ASaleCostsItsShareOfTheStockAndTheLastPieceTakesTheRest) {
  struct Case {
    const char* what;
    int type;
    std::vector<int> quantities;
    std::int64_t stockQuantity;
    double stockValue;
    std::vector<double> want;
  };
  const std::vector<Case> cases = {
      {"30 and 120 of 150", wire::BT_SALES, {30, 120}, 150, 22000.00, {4400.00, 17600.00}},
      {"the last 120", wire::BT_SALES, {120}, 120, 17600.00, {17600.00}},
      {"thirds", wire::BT_SALES, {10, 10, 10}, 30, 100.00, {33.33, 33.34, 33.33}},
      {"consigned thirds", wire::BT_CONSIGNOUT_SALES, {1, 1, 1}, 3, 100.00, {33.33, 33.34, 33.33}},
      {"a red-ink line puts back at the average", wire::BT_SALES, {-3}, 30, 100.00, {-10.00}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    int stockAsked = 0;
    const CostLookup lookup{.goodsCost =
                                [&](int, int, clientnet::_GOODSCOSTLINE* cost) {
                                  cost->UnitCost = clientnet::MoneyOfField("146.67");
                                  cost->CostKnown = 1;
                                  return _NET_RESULT{1, "", {}};
                                },
                            .latestLine =
                                [&](_FINSHEETLINE* line) {
                                  ++stockAsked;
                                  line->CloseAmount = k.stockQuantity;
                                  line->CloseSum = k.stockValue;
                                  return _NET_RESULT{1, "", {}};
                                }};
    BillLines bill;
    for (int q : k.quantities) bill.push_back(BillLine(k.type, 1, 24200001, "螺丝钉", q, "100.00"));
    CostLines costs;
    ASSERT_EQ(CostSaleLines(bill, costs, lookup, "2024-01-09"), "");
    EXPECT_EQ(stockAsked, 1);
    const VoucherDraft draft =
        MakeGoodsTradeVoucher(kGoodsSaleKind, {&bill, &costs, kCashLedger, ChosenItem{24300001, "现金柜"}}, kMaker);
    ASSERT_FALSE(draft.Refused()) << draft.refusal;
    std::vector<double> booked;
    std::vector<std::string> shown, bookedText;
    for (const _VOUCHERLINE& l : draft.lines) {
      if (l.LedgerId != wire::LEDGER_COST) continue;
      booked.push_back(l.SumofMoney);
      bookedText.push_back(clientnet::MoneyText(l.SumofMoney));
    }
    EXPECT_EQ(booked, k.want);
    for (const GoodsRow& row : GoodsRows(kGoodsSaleKind, bill, costs)) shown.push_back(row.cells.back());
    EXPECT_EQ(shown, bookedText);
  }
}

// The sale list showed the server's unit cost (50581) and no cost amount while the voucher
// booked each line's share of its storage area's value: 1 and then the last 2 of 3 pieces
// worth 10.00 showed 3.33 twice against 3.33 and 6.67 booked (2 x 3.33 = 6.66), and 2 pieces
// worth 0.00 showed the goods' moving average, 12.50, against 0.00 booked. Each row shows the
// cost its voucher lines book and that cost over the quantity; a typed unit cost the
// quantity times it.
TEST(GoodsTradeCostTest, EachSaleRowShowsTheCostItsVoucherLinesBookAndThatCostOverItsQuantity) {
  constexpr int kValve = 24200001, kGasket = 24200002, kSwitch = 24200003;
  // The server's unit cost of each goods in the area (none for the switch) and the area's stock.
  const std::map<int, double> unitCosts = {{kValve, 3.33}, {kGasket, 12.50}};
  const std::map<int, std::pair<std::int64_t, double>> stock = {{kValve, {3, 10.00}}, {kGasket, {2, 0.00}}};
  const CostLookup lookup{.goodsCost =
                              [&](int, int goods, clientnet::_GOODSCOSTLINE* cost) {
                                if (const auto it = unitCosts.find(goods); it != unitCosts.end()) {
                                  cost->UnitCost = it->second;
                                  cost->CostKnown = 1;
                                }
                                return _NET_RESULT{1, "", {}};
                              },
                          .latestLine =
                              [&](_FINSHEETLINE* line) {
                                if (const auto it = stock.find(line->InventoryId); it != stock.end()) {
                                  line->CloseAmount = it->second.first;
                                  line->CloseSum = it->second.second;
                                }
                                return _NET_RESULT{1, "", {}};
                              }};
  const BillLines bill = {BillLine(wire::BT_SALES, 1, kValve, "阀门", 1, "5.00"),
                          BillLine(wire::BT_SALES, 2, kValve, "阀门", 2, "10.00"),
                          BillLine(wire::BT_SALES, 2, kGasket, "垫片", 2, "30.00"),
                          BillLine(wire::BT_SALES, 2, kSwitch, "开关", 3, "45.00")};
  CostLines costs;
  ASSERT_EQ(CostSaleLines(bill, costs, lookup, "2024-01-09"), "");
  ASSERT_TRUE(ApplyCostEdit(costs, 3, "7.13"));
  const std::vector<GoodsRow> rows = GoodsRows(kGoodsSaleKind, bill, costs);
  ASSERT_EQ(rows.size(), 4u);
  using Cells = std::vector<std::string>;
  EXPECT_EQ(rows[0].cells, (Cells{"一号库", "阀门", "M4", "盒", "1", "5.00", "5.00", "3.33", "3.33"}));
  EXPECT_EQ(rows[1].cells, (Cells{"一号库", "阀门", "M4", "盒", "2", "5.00", "10.00", "3.34", "6.67"}));
  EXPECT_EQ(rows[2].cells, (Cells{"一号库", "垫片", "M4", "盒", "2", "15.00", "30.00", "0.00", "0.00"}));
  EXPECT_EQ(rows[3].cells, (Cells{"一号库", "开关", "M4", "盒", "3", "15.00", "45.00", "7.13", "21.39"}));

  const VoucherDraft draft =
      MakeGoodsTradeVoucher(kGoodsSaleKind, {&bill, &costs, kCashLedger, ChosenItem{24300001, "现金柜"}}, kMaker);
  ASSERT_FALSE(draft.Refused()) << draft.refusal;
  Cells booked;
  for (const _VOUCHERLINE& l : draft.lines) {
    if (l.LedgerId == wire::LEDGER_STOCK) booked.push_back(clientnet::MoneyText(l.SumofMoney));
  }
  EXPECT_EQ(booked, (Cells{"3.33", "6.67", "0.00", "21.39"}));
}

_VOUCHERLINE Common(const BillLines& lines, const std::string& descript) {
  const _SAS_STOCKBILLREC& first = lines.front();
  return {.TabId = 1,
          .MakerId = kMaker.MemberId,
          .MakerStyle = kMaker.MemberStyle,
          .MakerName = kMaker.Name,
          .ServiceDate = "2024-01-08",
          .Descript = descript,
          .MemberId = first.OpId,
          .MemberName = first.OpName,
          .MemberStyle = static_cast<std::uint8_t>(first.OpStyle),
          .BsRelationId = first.BsRlId,
          .BsRelationName = first.BsRlName};
}

_VOUCHERLINE GoodsOf(_VOUCHERLINE l, const _SAS_STOCKBILLREC& bill, bool withBill) {
  l.InventoryId = bill.InvtId;
  l.InventoryName = bill.InvtName;
  l.InventoryModel = bill.InvtModel;
  l.InventoryUnit = bill.InvtUnit;
  l.Amount = bill.Amount;
  l.Remark = "[库]" + bill.BillId;
  if (withBill) l.BillId = bill.BillId;
  return l;
}

_VOUCHERLINE At(_VOUCHERLINE l, int tab, int no, int ledger, const char* name, int sub, const std::string& subName,
                int side, double money, int flag = 0) {
  l.TabId = static_cast<std::uint8_t>(tab);
  l.LineId = no;
  l.LedgerId = ledger;
  l.LedgerName = name;
  l.SubId = sub;
  l.SubName = subName;
  l.ActionType = side;
  l.SumofMoney = money;
  l.Flag = static_cast<std::uint8_t>(flag);
  return l;
}

// A purchase: the total credited on the way of settling (the account only for cash and
// bank), each line debited on its storage area's stock with its bill row.
TEST(GoodsTradeVoucherTest, APurchaseCreditsTheSettlementAndDebitsStockPerLine) {
  using namespace wire;
  BillLines bill = {BillLine(BT_PURCHASE, 1, 24200001, "螺丝钉", 10, "80.00"),
                    BillLine(BT_CONSIGNIN_PURCHASE, 2, 24200002, "螺母", -2, "-5.50")};
  bill[0].Descript = "进货";
  const _VOUCHERLINE c = Common(bill, "进货");
  const std::vector<_VOUCHERLINE> stock = {
      GoodsOf(At(c, 1, 2, LEDGER_STOCK, "库存商品", 24500001, "一号库", ACTION_DEBIT, 80), bill[0], true),
      GoodsOf(At(c, 1, 3, LEDGER_STOCK, "库存商品", 24500001, "一号库", ACTION_DEBIT, -5.5), bill[1], true)};
  struct Case {
    LedgerRef ledger;
    ChosenItem account;
    int sub;
    std::string subName;
  };
  for (const Case& k : {Case{kBankLedger, {24300002, "基本户"}, 24300002, "基本户"},
                        Case{{LEDGER_PAYABLE, "应付帐款"}, {24100001, "华东商贸"}, 0, ""},
                        Case{{LEDGER_PREPAYMENT, "预付帐款"}, {24100001, "华东商贸"}, 0, ""}}) {
    SCOPED_TRACE(k.ledger.name);
    const VoucherDraft draft = MakeGoodsTradeVoucher(kGoodsPurchaseKind, {&bill, nullptr, k.ledger, k.account}, kMaker);
    ASSERT_FALSE(draft.Refused()) << draft.refusal;
    std::vector<_VOUCHERLINE> want = {At(c, 1, 1, k.ledger.id, k.ledger.name, k.sub, k.subName, ACTION_CREDIT, 74.5)};
    want.insert(want.end(), stock.begin(), stock.end());
    ExpectLinesEqual(draft.lines, want);
  }
}

// A sale on account: revenue and cost in transit, each revenue line opening its receivable
// memo item; in cash the same lines realised at once without the flag; a consignment turned
// sale takes its goods off the customer's consigned goods. The cost is the quantity times
// the unit cost rounded once, the same on both lines.
TEST(GoodsTradeVoucherTest, ASaleBooksRevenueThenCostOnTheSubAccountOfItsSettlement) {
  using namespace wire;
  BillLines bill = kSaleBill;
  bill[1].BusinessType = BT_CONSIGNOUT_SALES;
  CostLines costs(2);
  costs[0] = {.UnitCost = 3.333, .CostKnown = 1};
  costs[1] = {.UnitCost = 10, .CostKnown = 1, .CostEditable = 0};
  const _VOUCHERLINE c = Common(bill, "商品销售：出货");
  struct Case {
    LedgerRef ledger;
    ChosenItem account;
    int sub;
    std::string subName;
    int revenueSub;
    const char* revenueName;
    const char* costName;
    int flag;
  };
  for (const Case& k : {Case{{LEDGER_RECEIVABLE, "应收帐款"},
                             {24100001, "华东商贸"},
                             0,
                             "",
                             SUBACC_GOODS_TRANSIT,
                             "在途销售收入",
                             "在途销售成本",
                             VFLAG_RECV},
                        Case{kCashLedger,
                             {24300001, "现金柜"},
                             24300001,
                             "现金柜",
                             SUBACC_GOODS_SALES,
                             "商品销售收入",
                             "商品销售成本",
                             0},
                        Case{{LEDGER_ADVANCE_RECEIPT, "预收帐款"},
                             {24100001, "华东商贸"},
                             0,
                             "",
                             SUBACC_GOODS_SALES,
                             "商品销售收入",
                             "商品销售成本",
                             0}}) {
    SCOPED_TRACE(k.ledger.name);
    const VoucherDraft draft = MakeGoodsTradeVoucher(kGoodsSaleKind, {&bill, &costs, k.ledger, k.account}, kMaker);
    ASSERT_FALSE(draft.Refused()) << draft.refusal;
    const int s = k.revenueSub;
    ExpectLinesEqual(
        draft.lines,
        {At(c, 1, 1, k.ledger.id, k.ledger.name, k.sub, k.subName, ACTION_DEBIT, 140),
         GoodsOf(At(c, 1, 2, LEDGER_REVENUE, "营业和销售收入", s, k.revenueName, ACTION_CREDIT, 90, k.flag), bill[0],
                 true),
         GoodsOf(At(c, 1, 3, LEDGER_REVENUE, "营业和销售收入", s, k.revenueName, ACTION_CREDIT, 50, k.flag), bill[1],
                 true),
         GoodsOf(At(c, 2, 1, LEDGER_COST, "营业和销售成本", s, k.costName, ACTION_DEBIT, 10), bill[0], false),
         GoodsOf(At(c, 2, 2, LEDGER_STOCK, "库存商品", 24500001, "一号库", ACTION_CREDIT, 10), bill[0], false),
         GoodsOf(At(c, 2, 3, LEDGER_COST, "营业和销售成本", s, k.costName, ACTION_DEBIT, 20), bill[1], false),
         GoodsOf(At(c, 2, 4, LEDGER_CONSIGNED_OUT, "委托商品", 0, "", ACTION_CREDIT, 20), bill[1], false)});
  }
}

// Generate refuses without lines, without an account, and at the first line without a known
// cost with a Yes/No question whose answer changes nothing.
TEST(GoodsTradeVoucherTest, GenerateRefusesInOrder) {
  const BillLines none;
  const CostLines noCosts;
  const std::optional<LedgerRef> cash = kCashLedger;
  const std::optional<ChosenItem> account = ChosenItem{24300001, "现金柜"};
  EXPECT_EQ(MakeGoodsTradeVoucher(kGoodsPurchaseKind, {&none, nullptr, std::nullopt, std::nullopt}, kMaker).refusal,
            "请先导入入库数据！");
  EXPECT_EQ(MakeGoodsTradeVoucher(kGoodsSaleKind, {&none, &noCosts, cash, account}, kMaker).refusal,
            "请先导入出库数据！");
  CostLines costs(2);
  costs[0].CostKnown = 1;
  costs[1].CostEditable = 1;
  EXPECT_EQ(MakeGoodsTradeVoucher(kGoodsSaleKind, {&kSaleBill, &costs, cash, std::nullopt}, kMaker).refusal,
            kNoAccountText);
  const VoucherDraft unknown = MakeGoodsTradeVoucher(kGoodsSaleKind, {&kSaleBill, &costs, cash, account}, kMaker);
  EXPECT_EQ(unknown.refusal, "[第2行]：系统中无该商品的成本记录，请先核定该商品的成本！");
  EXPECT_TRUE(unknown.askYesNo);
  EXPECT_TRUE(unknown.lines.empty());
}

}  // namespace
}  // namespace velk::finance::trade
