// The receivable collection without widgets: the item rows, a write-off committed from the
// cell editor, Generate's checks in order, and the voucher of three sub-numbers field by
// field with the costs asked first.
#include <gtest/gtest.h>

#include "clientnet/figure_format.h"
#include "finance/vouchers/receivable_collect_voucher.h"
#include "line_expectations.h"
#include "wire/codes.h"

namespace velk::finance::collect {
namespace {

using clientnet::_FINSHEETLINE;
using clientnet::_NET_RESULT;
using clientnet::_VOUCHERLINE;
using clientnet::kNotAnAmountText;
using clientnet::kNotAQuantityText;
using testing::CommonLine;
using testing::ExpectLinesEqual;
using testing::LineLike;

const VoucherMaker kMaker{.MemberId = 24000001, .MemberStyle = 33, .Name = "admin", .ServiceDate = "2024-01-05"};
const PickedParty kPartner{PARTY_PARTNER, 24100001, "华东商贸", 32};
const ChosenMember kHandler{24000003, "经办甲", 33};

_RECEIVABLE_ITEM Item(int style, const char* id, std::int64_t amount, double money) {
  _RECEIVABLE_ITEM item;
  item.CountDate = "2024-01-03";
  item.RecvItemId = id;
  item.BsRelationId = kPartner.id;
  item.Style = static_cast<std::uint8_t>(style);
  item.Amount = amount;
  item.SumofMoney = money;
  item.MemberId = 24000004;
  item.MemberName = "制单乙";
  if (style == wire::RECVITEM_SALES_TRANSIT) {
    item.InventoryId = 24200001;
    item.InventoryName = "螺丝钉";
    item.Model = "M4";
    item.Unit = "盒";
  }
  return item;
}

const _RECEIVABLE_ITEM kOpening = Item(wire::RECVITEM_BSRL, "240000000001", 0, 3000);
const _RECEIVABLE_ITEM kIncome = Item(wire::RECVITEM_REVENUE_TRANSIT, "240000000002", 0, 200);
const _RECEIVABLE_ITEM kSale = Item(wire::RECVITEM_SALES_TRANSIT, "240000000003", 3, 100);
const _RECEIVABLE_ITEM kLent = Item(wire::RECVITEM_MEMBER, "240000000004", 0, 50);

// The rows show each style's text and only a goods sale its goods, open quantity and unit
// price; an item of quantity 0 has no unit price, and a style no one knows no text.
TEST(CollectItemsTest, RowsShowTheStyleAndAGoodsSalesGoodsAndPrice) {
  const auto sale = ItemCells(kSale);
  EXPECT_EQ(sale[0], "未结销售");
  EXPECT_EQ(sale[1], "2024-01-03");
  EXPECT_EQ(sale[2], "制单乙");
  EXPECT_EQ(sale[3], "100.00");
  EXPECT_EQ(sale[4], "螺丝钉[M4][盒]");
  EXPECT_EQ(sale[5], "3");
  EXPECT_EQ(sale[6], "33.33");
  EXPECT_EQ(sale[7] + sale[8], "");
  const auto opening = ItemCells(kOpening);
  EXPECT_EQ(opening[0], "建帐转入");
  EXPECT_EQ(opening[4] + opening[5] + opening[6], "");
  EXPECT_EQ(ItemCells(kIncome)[0], "未结收入");
  EXPECT_EQ(ItemCells(kLent)[0], "资金借出");
  EXPECT_EQ(ItemCells(Item(wire::RECVITEM_SALES_TRANSIT, "x", 0, 5))[6], "");
  EXPECT_EQ(ItemCells(Item(7, "x", 0, 5))[0], "");
  EXPECT_EQ(EditableColumn(wire::RECVITEM_SALES_TRANSIT), COL_QUANTITY);
  EXPECT_EQ(EditableColumn(wire::RECVITEM_BSRL), COL_MONEY);
  EXPECT_EQ(EditableColumn(wire::RECVITEM_MEMBER), COL_MONEY);
  EXPECT_EQ(EditableColumn(7), -1);
}

struct CommitCase {
  const char* name;
  _RECEIVABLE_ITEM item;
  int column;
  const char* typed;
  const char* refusal;
  const char* money;
  const char* quantity;
};

// A write-off above what is open is refused (in cents, by quantity for a goods sale) with the
// column's message, and a text that is not wholly a whole quantity or an amount of cents
// ("2盒" went in as 2, "7.125" as 7.13, "1,000" as 1.00) as no quantity or amount; the whole quantity takes the
// whole money, a part its share in cents; an item whose quantity
// is all gone takes only 0, which settles its remaining money (never a division by zero).
TEST(CollectItemsTest, AWriteOffIsReadAndLimitedByWhatIsOpen) {
  const CommitCase cases[] = {
      {"whole quantity", kSale, COL_QUANTITY, "3", nullptr, "100.00", "3"},
      {"part of the quantity", kSale, COL_QUANTITY, "1", nullptr, "33.33", "1"},
      {"two of three", kSale, COL_QUANTITY, " 2 ", nullptr, "66.67", "2"},
      {"a quantity and a unit", kSale, COL_QUANTITY, "2盒", kNotAQuantityText, "", ""},
      {"a part of a piece", kSale, COL_QUANTITY, "1.5", kNotAQuantityText, "", ""},
      {"above the quantity", kSale, COL_QUANTITY, "4", kQuantityAboveOpenText, "", ""},
      {"no quantity left, 0 typed", Item(3, "x", 0, 0.01), COL_QUANTITY, "0", nullptr, "0.01", "0"},
      {"no quantity left, 1 typed", Item(3, "x", 0, 0.01), COL_QUANTITY, "1", kQuantityAboveOpenText, "", ""},
      {"money", kOpening, COL_MONEY, "120.5", nullptr, "120.50", ""},
      {"all the money", kOpening, COL_MONEY, "3000", nullptr, "3000.00", ""},
      {"a cent above", kOpening, COL_MONEY, "3000.01", kMoneyAboveOpenText, "", ""},
      {"nothing", kLent, COL_MONEY, "", nullptr, "0.00", ""},
      {"three decimals", kLent, COL_MONEY, "7.125", kNotAnAmountText, "", ""},
      {"no number", kLent, COL_MONEY, "nan", kNotAnAmountText, "", ""},
      {"hexadecimal", kLent, COL_MONEY, "0x10", kNotAnAmountText, "", ""},
      {"a thousands comma", kLent, COL_MONEY, "1,000", kNotAnAmountText, "", ""},
  };
  for (const CommitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CellCommit commit = CommitWriteOff(c.item, c.column, c.typed);
    if (c.refusal != nullptr) {
      EXPECT_STREQ(commit.refusal, c.refusal);
      continue;
    }
    EXPECT_EQ(commit.refusal, nullptr);
    EXPECT_EQ(commit.moneyText, c.money);
    EXPECT_EQ(commit.quantityText, c.quantity);
  }
  EXPECT_EQ(WriteOffTotal({"120.50", "", "33.33", "0.01"}).Text(), "153.84");
}

// The inputs of a collection of 500.00 in cash against the four kinds of item: 100.00 of the
// opening item, one of three goods, the whole income, nothing of the money lent.
CollectInputs CashCollection() {
  return {.partner = kPartner,
          .detail = ChosenItem{24300001, "现金柜"},
          .handler = kHandler,
          .settleWay = 0,
          .receivedText = "500.00",
          .totalText = "333.33",
          .surplusToAdvance = true,
          .items = {kOpening, kSale, kIncome, kLent},
          .moneyCells = {"100.00", "33.33", "200.00", ""},
          .quantityCells = {"", "1", "", ""}};
}

// The cost in transit of the goods: 3 pieces at 21.00 in all.
LatestLine CostInTransit(std::int64_t amount, double sum, std::vector<_FINSHEETLINE>* asked = nullptr) {
  return [=](_FINSHEETLINE* line) {
    if (asked != nullptr) asked->push_back(*line);
    line->CloseAmount = amount;
    line->CloseSum = sum;
    return _NET_RESULT{1, "", {}};
  };
}

struct CheckCase {
  const char* name;
  void (*spoil)(CollectInputs&);
  const char* message;
};

// The first failed check shows; each case leaves the later checks failing too.
TEST(CollectVoucherTest, GenerateShowsTheFirstFailedCheckInOrder) {
  const CheckCase cases[] = {
      {"no partner", [](CollectInputs& in) { in = {}; }, kNoPartnerText},
      {"no account",
       [](CollectInputs& in) {
         in.detail.reset();
         in.handler.reset();
       },
       kNoAccountText},
      {"no handler",
       [](CollectInputs& in) {
         in.handler.reset();
         in.totalText = "";
       },
       "请选择此业务的业务负责！"},
      {"received less than written off", [](CollectInputs& in) { in.receivedText = "333.32"; }, kReceivedBelowText},
      {"received more, no surplus box", [](CollectInputs& in) { in.surplusToAdvance = false; }, kReceivedAboveText},
      {"advance below",
       [](CollectInputs& in) {
         in.settleWay = 2;
         in.receivedText = "333.32";
       },
       kAdvanceBelowText},
      {"payable below",
       [](CollectInputs& in) {
         in.settleWay = 3;
         in.receivedText = "0.00";
       },
       kPayableBelowText},
      {"nothing written off",
       [](CollectInputs& in) {
         in.totalText = "";
         in.receivedText = "";
       },
       kZeroTotalText},
      {"other payables: no comparison, but zero",
       [](CollectInputs& in) {
         in.settleWay = 4;
         in.totalText = "0.004";
       },
       kZeroTotalText},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    CollectInputs in = CashCollection();
    c.spoil(in);
    int asked = 0;
    const VoucherDraft draft = MakeCollectVoucher(in, kMaker, [&](_FINSHEETLINE*) {
      ++asked;
      return _NET_RESULT{1, "", {}};
    });
    EXPECT_EQ(draft.refusal, c.message);
    EXPECT_TRUE(draft.lines.empty());
    EXPECT_EQ(asked, 0);  // no cost is asked before the checks pass
  }
}

_VOUCHERLINE Line(int tab, int no, int ledger, const char* ledgerName, int side, double money,
                  const std::function<void(_VOUCHERLINE&)>& more = {}) {
  return LineLike(CommonLine(kMaker, ""), [&](_VOUCHERLINE& l) {
    l.TabId = static_cast<std::uint8_t>(tab);
    l.LineId = no;
    l.LedgerId = ledger;
    l.LedgerName = ledgerName;
    l.ActionType = side;
    l.SumofMoney = money;
    l.BsRelationId = kPartner.id;
    l.BsRelationName = kPartner.name;
    if (more) more(l);
  });
}
std::function<void(_VOUCHERLINE&)> Handler(int sub = 0, const char* subName = "") {
  return [=](_VOUCHERLINE& l) {
    l.SubId = sub;
    l.SubName = subName;
    l.MemberId = kHandler.id;
    l.MemberName = kHandler.name;
    l.MemberStyle = kHandler.style;
  };
}
std::function<void(_VOUCHERLINE&)> ItemOf(const _RECEIVABLE_ITEM& item, int sub, const char* subName, int flag,
                                          int quantity = 0) {
  return [=](_VOUCHERLINE& l) {
    l.SubId = sub;
    l.SubName = subName;
    l.MemberId = item.MemberId;
    l.MemberName = item.MemberName;
    l.Flag = static_cast<std::uint8_t>(flag);
    if (flag != 0) l.RecvItemId = item.RecvItemId;
    if (item.Style == wire::RECVITEM_SALES_TRANSIT) {
      l.InventoryId = item.InventoryId;
      l.InventoryName = item.InventoryName;
      l.InventoryModel = item.Model;
      l.InventoryUnit = item.Unit;
      l.Amount = quantity;
    }
  };
}

// Cash with a surplus: the money in, the surplus to the advance receipts, the opening item
// settled on its memo item and the sale and income collected in one line; then the revenue
// of the sale and the income realised (sub-number 2) and the sale's cost (sub-number 3),
// each sub-number numbered from 1 and all of sub-number 2 before any of 3.
TEST(CollectVoucherTest, ACashCollectionBooksThreeSubNumbersFieldByField) {
  using namespace wire;
  std::vector<_FINSHEETLINE> asked;
  const VoucherDraft draft = MakeCollectVoucher(CashCollection(), kMaker, CostInTransit(3, 21, &asked));
  ASSERT_FALSE(draft.Refused()) << draft.refusal;
  ExpectLinesEqual(draft.lines, {Line(1, 1, LEDGER_CASH, "现金", ACTION_DEBIT, 500, Handler(24300001, "现金柜")),
                                 Line(1, 2, LEDGER_ADVANCE_RECEIPT, "预收帐款", ACTION_CREDIT, 166.67, Handler()),
                                 Line(1, 3, LEDGER_RECEIVABLE, "应收帐款与票据", ACTION_CREDIT, 100,
                                      ItemOf(kOpening, 0, "", VFLAG_RECV)),
                                 Line(1, 4, LEDGER_RECEIVABLE, "应收帐款与票据", ACTION_CREDIT, 233.33),
                                 Line(2, 1, LEDGER_REVENUE, "营业和销售收入", ACTION_DEBIT, 33.33,
                                      ItemOf(kSale, SUBACC_GOODS_TRANSIT, "在途销售收入", VFLAG_RECV, 1)),
                                 Line(2, 2, LEDGER_REVENUE, "营业和销售收入", ACTION_CREDIT, 33.33,
                                      ItemOf(kSale, SUBACC_GOODS_SALES, "商品销售收入", 0, 1)),
                                 Line(2, 3, LEDGER_REVENUE, "营业和销售收入", ACTION_DEBIT, 200,
                                      ItemOf(kIncome, SUBACC_OPERATING_TRANSIT, "在途营业收入", VFLAG_RECV)),
                                 Line(2, 4, LEDGER_REVENUE, "营业和销售收入", ACTION_CREDIT, 200,
                                      ItemOf(kIncome, SUBACC_OPERATING, "营业收入", 0)),
                                 Line(3, 1, LEDGER_COST, "营业和销售成本", ACTION_CREDIT, 7,
                                      ItemOf(kSale, SUBACC_GOODS_TRANSIT, "在途销售成本", 0, 1)),
                                 Line(3, 2, LEDGER_COST, "营业和销售成本", ACTION_DEBIT, 7,
                                      ItemOf(kSale, SUBACC_GOODS_SALES, "商品销售成本", 0, 1))});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].CountDate, kMaker.ServiceDate);
  EXPECT_EQ(asked[0].LedgerId, LEDGER_COST);
  EXPECT_EQ(asked[0].SubId, SUBACC_GOODS_TRANSIT);
  EXPECT_EQ(asked[0].MemberId, kSale.MemberId);
  EXPECT_EQ(asked[0].BsRelationId, kPartner.id);
  EXPECT_EQ(asked[0].InventoryId, kSale.InventoryId);
}

// Settled against a balance, the first line books what is written off on that ledger, with
// no surplus; against the other payables it names no member (the partner's own balance is
// the one a query reads); exactly the money received books no surplus line either.
TEST(CollectVoucherTest, SettlingAgainstABalanceBooksTheWrittenOffTotal) {
  using namespace wire;
  CollectInputs in = CashCollection();
  in.items = {kOpening};
  in.moneyCells = {"100.00"};
  in.quantityCells = {""};
  in.totalText = "100.00";
  in.receivedText = "100.00";
  const VoucherDraft exact = MakeCollectVoucher(in, kMaker, CostInTransit(0, 0));
  ASSERT_EQ(exact.lines.size(), 2u);
  EXPECT_EQ(exact.lines[1].LedgerId, LEDGER_RECEIVABLE);

  struct Way {
    int index;
    int ledger;
    const char* name;
    bool handler;
  };
  for (const Way& w : {Way{2, LEDGER_ADVANCE_RECEIPT, "预收帐款", true}, Way{3, LEDGER_PAYABLE, "应付帐款与票据", true},
                       Way{4, LEDGER_OTHER_PAYABLE, "其他应付款", false}}) {
    SCOPED_TRACE(w.name);
    in.settleWay = w.index;
    in.detail = ChosenItem{kPartner.id, kPartner.name};
    in.receivedText = "900.00";
    in.surplusToAdvance = false;
    const VoucherDraft draft = MakeCollectVoucher(in, kMaker, CostInTransit(0, 0));
    ASSERT_FALSE(draft.Refused()) << draft.refusal;
    ExpectLinesEqual(
        draft.lines,
        {Line(1, 1, w.ledger, w.name, ACTION_DEBIT, 100, w.handler ? Handler() : std::function<void(_VOUCHERLINE&)>()),
         Line(1, 2, LEDGER_RECEIVABLE, "应收帐款与票据", ACTION_CREDIT, 100, ItemOf(kOpening, 0, "", VFLAG_RECV))});
  }
}

// The costs are asked before any line is made: a failed request refuses with the server's
// text, a quantity with no cost left in transit with the row's message (no division by a
// zero quantity), and nothing is generated either way.
TEST(CollectVoucherTest, ACostThatCannotBeHadRefusesTheWholeVoucher) {
  const VoucherDraft failed = MakeCollectVoucher(CashCollection(), kMaker, [](_FINSHEETLINE*) {
    return _NET_RESULT{-3, "服务器忙，请稍后再试！", {}};
  });
  EXPECT_EQ(failed.refusal, "服务器忙，请稍后再试！");
  EXPECT_TRUE(failed.lines.empty());
  const VoucherDraft noCost = MakeCollectVoucher(CashCollection(), kMaker, CostInTransit(0, 0));
  EXPECT_EQ(noCost.refusal, "[第2行]：系统中无该商品的成本记录，请先核定该商品的成本！");
  // The whole open quantity takes the whole cost left, whatever the rounding of a share.
  CollectInputs all = CashCollection();
  all.moneyCells[1] = "100.00";
  all.quantityCells[1] = "3";
  all.totalText = "400.00";
  const VoucherDraft whole = MakeCollectVoucher(all, kMaker, CostInTransit(3, 20.01));
  ASSERT_FALSE(whole.Refused()) << whole.refusal;
  EXPECT_EQ(whole.lines.back().SumofMoney, 20.01);
}

}  // namespace
}  // namespace velk::finance::collect
