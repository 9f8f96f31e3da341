// The bill editors' row logic without widgets: the order of the add and save checks, the rows
// an editor adds and takes back, the list's cells, and the trade editors' money.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "billcommon/bill_row_cells.h"
#include "bills/editors/bill_editor_rows.h"
#include "clientnet/money_text.h"
#include "wire/codes.h"

namespace velk::bills {
namespace {

const StorageArea kAreaA{14050001, "一号库"};
const StorageArea kAreaB{14050002, "一号库房"};

RowInputs Complete(const BillEditorKind& kind) {
  RowInputs in;
  in.area = kAreaA;
  if (kind.family == EditorFamily::kAllocation) in.inArea = kAreaB;
  in.goodsId = 30000001;
  in.goodsName = "螺丝";
  in.model = "M6";
  in.unit = "盒";
  in.actionEntry = 1;
  in.quantity = 4;
  in.money = "14.00";
  in.remark = "急";
  return in;
}

struct CheckCase {
  const char* name;
  const BillEditorKind* kind;
  void (*spoil)(RowInputs&);
  const char* message;  // nullptr: added
};

// Each check in turn: inputs complete but for the one spoiled (and everything checked after
// it spoiled too, so a check that ran late would show its own message instead).
TEST(BillEditorRowsTest, AddChecksRefuseInTheirOrderWithTheEditorsTexts) {
  const std::vector<CheckCase> cases = {
      {"stock: no area", &kProfitLossBill, [](RowInputs& in) { in = {}; }, "请选择操作的库区"},
      {"stock: no goods", &kProfitLossBill,
       [](RowInputs& in) { in.goodsId = -1, in.actionEntry = -1, in.quantity = 0; }, "请选择损益商品！"},
      {"stock: no action", &kConsignOutBill, [](RowInputs& in) { in.actionEntry = -1, in.quantity = 0; },
       "请选择操作类别！"},
      {"stock: zero quantity", &kSplitMergeBill, [](RowInputs& in) { in.quantity = 0; }, "数量不能为零！"},
      {"stock: a negative quantity is added", &kConsignInBill, [](RowInputs& in) { in.quantity = -2; }, nullptr},
      {"trade: no area", &kSalesDeliveryBill, [](RowInputs& in) { in = {}; }, "请选择出库的库区"},
      {"trade: no goods", &kConsignOutToSalesBill, [](RowInputs& in) { in.goodsId = -1, in.quantity = 0; },
       "请选择委托销售的商品！"},
      {"trade: zero quantity", &kPurchaseReceiptBill, [](RowInputs& in) { in.quantity = 0; }, "采购数量不能为零！"},
      {"trade: no action list, money 0 accepted", &kPurchaseReceiptBill,
       [](RowInputs& in) { in.actionEntry = -1, in.money = "0.00"; }, nullptr},
      {"trade: money its field cannot carry", &kPurchaseReceiptBill, [](RowInputs& in) { in.money = "12345678901.00"; },
       "金额超出允许的范围！"},
      {"trade: thirteen characters fit", &kPurchaseReceiptBill, [](RowInputs& in) { in.money = "-123456789.00"; },
       nullptr},
      {"allocation: no in area", &kAllocBill, [](RowInputs& in) { in.inArea.reset(), in.goodsId = -1; },
       "请选择操作的库区"},
      {"allocation: no out area", &kAllocBill, [](RowInputs& in) { in.area.reset(); }, "请选择操作的库区"},
      {"allocation: no goods", &kAllocBill, [](RowInputs& in) { in.goodsId = -1, in.quantity = 0; },
       "请选择调拨的商品！"},
      {"allocation: same area both sides", &kAllocBill, [](RowInputs& in) { in.inArea = kAreaA; }, nullptr},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    RowInputs in = Complete(*c.kind);
    c.spoil(in);
    const char* got = CheckNewRow(*c.kind, in, {});
    EXPECT_STREQ(got, c.message);
  }
}

// A split/merge bill stays in the storage area of the row that is first at that moment.
TEST(BillEditorRowsTest, SplitMergeRowsStayInTheAreaOfTheFirstRow) {
  std::vector<_SAS_BILLROWREC> rows;
  RowInputs in = Complete(kSplitMergeBill);
  ASSERT_EQ(CheckNewRow(kSplitMergeBill, in, rows), nullptr);
  rows = NewRows(kSplitMergeBill, 0, in);
  in.area = kAreaB;
  EXPECT_STREQ(CheckNewRow(kSplitMergeBill, in, rows), kOneAreaSplitMergeText);
  EXPECT_EQ(CheckNewRow(kProfitLossBill, in, rows), nullptr);  // the rule is split/merge's alone
  rows.clear();
  EXPECT_EQ(CheckNewRow(kSplitMergeBill, in, rows), nullptr);
}

TEST(BillEditorRowsTest, NewRowsCarryTheTypesOfTheirEditor) {
  const RowInputs in = Complete(kAllocBill);
  struct Case {
    const BillEditorKind* kind;
    int headType;
    std::vector<std::pair<int, int>> typeAndAction;
  };
  const std::vector<Case> cases = {
      {&kConsignOutBill, 0, {{6, 2}}},        {&kPurchaseReceiptBill, 1, {{1, 1}}},
      {&kSalesDeliveryBill, 2, {{2, 2}}},     {&kConsignInToPurchaseBill, 1, {{7, 3}}},  // whatever the head holds
      {&kConsignOutToSalesBill, 2, {{8, 3}}}, {&kAllocBill, 0, {{9, 2}, {9, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->className);
    const std::vector<_SAS_BILLROWREC> rows = NewRows(*c.kind, c.headType, in);
    ASSERT_EQ(rows.size(), c.typeAndAction.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].BusinessType, c.typeAndAction[i].first);
      EXPECT_EQ(rows[i].ActionType, c.typeAndAction[i].second);
      EXPECT_EQ(rows[i].InvtId, 30000001);
      EXPECT_EQ(rows[i].InvtModel, "M6");
      EXPECT_EQ(rows[i].Amount, 4);
      EXPECT_EQ(rows[i].Remark, "急");
      EXPECT_EQ(rows[i].SumofMoney, c.kind->family == EditorFamily::kTrade ? "14.00" : "");
      EXPECT_TRUE(rows[i].ReverseId.empty());
    }
  }
  const std::vector<_SAS_BILLROWREC> line = NewRows(kAllocBill, 0, in);
  EXPECT_EQ(line[0].SubId, kAreaA.id);
  EXPECT_EQ(line[0].AccountName, kAreaA.name);
  EXPECT_EQ(line[1].SubId, kAreaB.id);
}

_SAS_BILLROWREC Alloc(int action, int area, int goods, int amount) {
  _SAS_BILLROWREC r;
  r.BusinessType = 9;
  r.ActionType = action;
  r.SubId = area;
  r.AccountName = area == kAreaA.id ? kAreaA.name : kAreaB.name;
  r.InvtId = goods;
  r.Amount = amount;
  return r;
}

// Either row of an allocation line takes the whole line back; a row whose partner does not
// complete it (an odd count, other goods, the same direction) goes back alone, and nothing is
// read past the rows.
TEST(BillEditorRowsTest, AllocationRowsAreTakenBackAsAPairOnlyWhenThePartnerCompletesIt) {
  const std::vector<_SAS_BILLROWREC> rows = {
      Alloc(2, kAreaA.id, 1, 5), Alloc(1, kAreaB.id, 1, 5),  // a line
      Alloc(2, kAreaA.id, 2, 3), Alloc(1, kAreaB.id, 9, 3),  // partner of other goods
      Alloc(2, kAreaB.id, 4, 1), Alloc(2, kAreaA.id, 4, 1),  // the same direction twice
      Alloc(2, kAreaA.id, 5, 7)};                            // alone at the end
  struct Case {
    std::size_t hit, first, count;
  };
  for (const Case& c : {Case{0, 0, 2}, Case{1, 0, 2}, Case{2, 2, 1}, Case{3, 3, 1}, Case{5, 5, 1}, Case{6, 6, 1}}) {
    SCOPED_TRACE(c.hit);
    const RowSpan span = RowsTakenBack(kAllocBill, rows, c.hit);
    EXPECT_EQ(span.first, c.first);
    EXPECT_EQ(span.count, c.count);
  }
  EXPECT_EQ(RowsTakenBack(kAllocBill, rows, 7).count, 0u);
  EXPECT_EQ(RowsTakenBack(kProfitLossBill, rows, 1).first, 1u);
  EXPECT_EQ(RowsTakenBack(kProfitLossBill, rows, 1).count, 1u);

  // The areas come back by id: the out row's to the out list, the in row's to the in list.
  RowInputs in = InputsOf(kAllocBill, rows, RowsTakenBack(kAllocBill, rows, 1), 1);
  ASSERT_TRUE(in.area && in.inArea);
  EXPECT_EQ(in.area->id, kAreaA.id);
  EXPECT_EQ(in.inArea->id, kAreaB.id);
  EXPECT_EQ(in.goodsId, 1);
  EXPECT_EQ(in.quantity, 5);
  in = InputsOf(kAllocBill, rows, RowsTakenBack(kAllocBill, rows, 3), 3);
  EXPECT_FALSE(in.area);
  ASSERT_TRUE(in.inArea);
  EXPECT_EQ(in.inArea->id, kAreaB.id);
}

struct SaveCase {
  const char* name;
  const BillEditorKind* kind;
  bool party, person, rows;
  const char* message;
};

TEST(BillEditorRowsTest, SaveChecksPartyThenPersonThenRows) {
  const std::vector<SaveCase> cases = {
      {"consignment: nothing", &kConsignInBill, false, false, false, "请选择受托来源单位！"},
      {"consignment: party only", &kConsignOutBill, true, false, false, kNoPersonText},
      {"consignment: no rows", &kConsignOutBill, true, true, false, "请添加商品委托或返还明细！"},
      {"trade: rows and person without party", &kSalesDeliveryBill, false, true, true, "请选择销售客户！"},
      {"trade: no rows", &kConsignInToPurchaseBill, true, true, false, "请添加受托转采购明细！"},
      {"split/merge needs no party", &kSplitMergeBill, false, false, true, kNoPersonText},
      {"allocation: no rows", &kAllocBill, false, true, false, "请添加商品调拨明细！"},
      {"allocation: complete", &kAllocBill, false, true, true, nullptr},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    _SAS_BILLROWREC head;
    std::vector<_SAS_BILLROWREC> rows;
    if (c.rows) rows = NewRows(*c.kind, c.kind->businessType, Complete(*c.kind));
    SaveInputs in;
    if (c.party) in.party = PickedId{20000001, 32, "华东公司"};
    if (c.person) in.person = PickedId{10000002, 33, "王五"};
    EXPECT_STREQ(PrepareSave(*c.kind, head, rows, in), c.message);
  }
}

// Every row is sent with the head's values: the person in charge, the maker, the relation
// (none for bills without a party, whatever the head was opened with), the payment mode
// (trade bills only) and the summary.
TEST(BillEditorRowsTest, ASaveStampsEveryRowWithTheHead) {
  for (const BillEditorKind* kind : {&kProfitLossBill, &kConsignInBill, &kPurchaseReceiptBill, &kAllocBill}) {
    SCOPED_TRACE(kind->className);
    _SAS_BILLROWREC head;
    head.BsRlId = 20000009;  // a reopened bill's relation
    head.BsRlName = "旧单位";
    head.MakerId = 10000001;
    head.MakerStyle = 32;
    head.MakerName = "张三";
    std::vector<_SAS_BILLROWREC> rows = NewRows(*kind, 1, Complete(*kind));
    rows.push_back(rows.front());
    SaveInputs in;
    in.party = PickedId{20000001, 32, "华东公司"};
    in.person = PickedId{10000002, 33, "王五"};
    in.summary = "摘要";
    in.paymentMode = wire::PAY_ON_ACCOUNT;
    ASSERT_EQ(PrepareSave(*kind, head, rows, in), nullptr);
    const bool party = kind->HasParty();
    for (const _SAS_BILLROWREC& r : rows) {
      EXPECT_EQ(r.OpId, 10000002);
      EXPECT_EQ(r.OpStyle, 33);
      EXPECT_EQ(r.OpName, "王五");
      EXPECT_EQ(r.MakerId, 10000001);
      EXPECT_EQ(r.MakerName, "张三");
      EXPECT_EQ(r.BsRlId, party ? 20000001 : 0);
      EXPECT_EQ(r.BsRlName, party ? "华东公司" : "");
      EXPECT_EQ(r.PaymentMode, kind->family == EditorFamily::kTrade ? wire::PAY_ON_ACCOUNT : 0);
      EXPECT_EQ(r.Descript, "摘要");
      EXPECT_EQ(r.InvtId, 30000001);  // the row's own values stay
    }
  }
}

TEST(BillEditorRowsTest, TradeMoneyIsQuantityTimesPriceAndPriceIsMoneyOverQuantity) {
  EXPECT_EQ(clientnet::MoneyText(MoneyOfPrice(4, 3.5)), "14.00");
  ASSERT_TRUE(PriceOfMoney(3, 10.0));
  EXPECT_EQ(clientnet::MoneyText(*PriceOfMoney(3, 10.0)), "3.33");
  EXPECT_FALSE(PriceOfMoney(0, 10.0));
  EXPECT_EQ(clientnet::MoneyText(MoneyOfPrice(0, -5)), "0.00");
}

// A money of 8,485.71 typed for 6 pieces set the price to 1,414.28: the quotient of the doubles
// is 1,414.2849999999999. The price is divided in whole cents and rounded once, a half cent up
// (away from zero on a red-ink bill's negative quantity).
TEST(BillEditorRowsTest, APriceOfHalfACentRoundsUp) {
  const struct {
    int quantity;
    double money;
    const char* price;
  } cases[] = {{6, 8485.71, "1414.29"}, {2, 0.03, "0.02"}, {-2, 0.03, "-0.02"}, {-2, -0.03, "0.02"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.quantity) + " for " + std::to_string(c.money));
    ASSERT_TRUE(PriceOfMoney(c.quantity, c.money));
    EXPECT_EQ(clientnet::MoneyText(*PriceOfMoney(c.quantity, c.money)), c.price);
  }
}

// Each editor's columns hold the cells of its rows (billcommon/bill_row_cells.h).
TEST(BillEditorRowsTest, EachEditorsColumnsHoldItsRowsCells) {
  for (int type = 1; type <= 9; ++type) {
    const BillEditorKind* kind = EditorKindOf(type);
    ASSERT_NE(kind, nullptr) << type;
    SCOPED_TRACE(kind->className);
    EXPECT_EQ(ColumnsOf(*kind).size(),
              billcommon::BillRowCells(Alloc(2, kAreaA.id, 1, -5), kind->IsTrade()).texts.size());
  }
  EXPECT_EQ(ColumnsOf(kConsignInToPurchaseBill).size(), 8u);
  EXPECT_STREQ(ColumnsOf(kSalesDeliveryBill)[0].heading, "出库库区");
  EXPECT_STREQ(ColumnsOf(kAllocBill)[4].heading, "调拨入库数");
}

TEST(BillEditorRowsTest, EveryBusinessTypeHasItsEditor) {
  const char* classes[] = {nullptr,
                           "CPurchaseReceiptBillDlg",
                           "CSalesDeliveryBillDlg",
                           "CSplitMergeBillDlg",
                           "CProfitLossBillDlg",
                           "CConsignInBillDlg",
                           "CConsignOutBillDlg",
                           "CConsignInToPurchaseDlg",
                           "CConsignOutToSalesDlg",
                           "CAllocBillDlg"};
  for (int type = 0; type <= 10; ++type) {
    SCOPED_TRACE(type);
    const BillEditorKind* kind = EditorKindOf(type);
    if (type < 1 || type > 9) {
      EXPECT_EQ(kind, nullptr);
    } else {
      ASSERT_NE(kind, nullptr);
      EXPECT_STREQ(kind->className, classes[type]);
    }
  }
}

}  // namespace
}  // namespace velk::bills
