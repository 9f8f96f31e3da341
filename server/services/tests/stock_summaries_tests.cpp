// Stock and consignment summaries over a period (32183, 32184, 32185), from sheet rows laid
// down directly: movements inside the period, balances carried from before it, goods sold
// out before it and goods that never moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "server/services/tests/bill_fixture.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

constexpr int kHardware = 24390001;    // directory "五金"
constexpr int kSmallParts = 24390002;  // directory "小件", inside "五金"
constexpr int kScrew = 24390011;       // "A螺丝" in 五金: moves in the period, and holds stock
                                       // in a second area that does not move
constexpr int kNut = 24390012;         // "B螺母" in 小件: moved only before the period
constexpr int kWasher = 24390013;      // "C垫片" in 五金: sold out before the period
constexpr int kSpring = 24390014;      // "D弹簧" in 小件: never moved
constexpr int kOther = 24390015;       // "E外部" outside 五金: every movement column at once

constexpr int kFirstFirm = 24190001;   // "甲商行", in kHandler's charge
constexpr int kSecondFirm = 24190002;  // "乙商行", in kHandler's charge
constexpr int kThirdFirm = 24190003;   // "丙商行"

// Figures of a _STOCKSUMMARY_ITEM from SOpen to SClose, in record order.
using StockFigures = std::array<long long, 12>;
// Opening, debit, credit, closing of a _CONSIGNSUMMARY_ITEM.
using ConsignFigures = std::array<long long, 4>;

struct StockItem {
  int id;
  std::string name;
  StockFigures figures;
};
struct ConsignItem {
  int relation, goods;
  ConsignFigures figures;
  bool operator<(const ConsignItem& o) const {
    return std::tie(relation, goods, figures) < std::tie(o.relation, o.goods, o.figures);
  }
  bool operator==(const ConsignItem&) const = default;
};

class SummaryTest : public BillTest {
 protected:
  SummaryTest() {
    AddGoods(kHardware, "五金", "", "", wire::STYLE_DIRECTORY);
    AddGoods(kSmallParts, "小件", "", "", wire::STYLE_DIRECTORY, kHardware);
    AddGoods(kScrew, "A螺丝", "M3", "个", wire::STYLE_INVT, kHardware);
    AddGoods(kNut, "B螺母", "M3", "个", wire::STYLE_INVT, kSmallParts);
    AddGoods(kWasher, "C垫片", "", "个", wire::STYLE_INVT, kHardware);
    AddGoods(kSpring, "D弹簧", "", "个", wire::STYLE_INVT, kSmallParts);
    AddGoods(kOther, "E外部");
    AddRelation(kFirstFirm, "甲商行", kHandler);
    AddRelation(kSecondFirm, "乙商行", kHandler);
    AddRelation(kThirdFirm, "丙商行");
    //                                     Open Pur Sel Mer Spl Gain Lost CIn COut AIn AOut Close
    Invt("2024-03-01", kArea1, kScrew, {0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10});
    Invt("2024-03-10", kArea1, kScrew, {10, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 7});
    Invt("2024-03-20", kArea1, kScrew, {7, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12});
    Invt("2024-02-15", kArea2, kScrew, {0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4});
    Invt("2024-02-01", kArea1, kNut, {0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6});
    Invt("2024-02-01", kArea1, kWasher, {0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5});
    Invt("2024-02-10", kArea1, kWasher, {5, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Invt("2024-03-10", kArea1, kOther, {0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9});
    Invt("2024-03-12", kArea1, kOther, {9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 4});
    //                                                   OpenIn OpenOut DIn DOut CIn COut CloseIn CloseOut
    Consign("2024-03-01", kArea1, kScrew, kFirstFirm, {0, 0, 5, 0, 0, 0, 5, 0});
    Consign("2024-03-10", kArea1, kScrew, kFirstFirm, {5, 0, 0, 0, 2, 0, 3, 0});
    Consign("2024-02-20", kArea2, kScrew, kFirstFirm, {0, 0, 4, 0, 0, 0, 4, 0});
    Consign("2024-02-01", kArea1, kScrew, kSecondFirm, {0, 0, 0, 0, 0, 5, 0, -5});
    Consign("2024-03-08", kArea1, kNut, kSecondFirm, {0, -5, 0, 2, 0, 0, 0, -3});
    Consign("2024-03-09", kArea1, kScrew, kThirdFirm, {0, 0, 7, 0, 0, 0, 7, 0});
    // Returned in full before the period on both sides: nothing left to carry.
    Consign("2024-02-01", kArea1, kNut, kThirdFirm, {0, 0, 3, 0, 0, 0, 3, 0});
    Consign("2024-02-10", kArea1, kNut, kThirdFirm, {3, 0, 0, 0, 3, 0, 0, 0});
    Consign("2024-02-01", kArea1, kWasher, kSecondFirm, {0, 0, 0, 0, 0, 2, 0, -2});
    Consign("2024-02-05", kArea1, kWasher, kSecondFirm, {0, -2, 0, 2, 0, 0, 0, 0});
  }

  void Invt(const std::string& date, int area, int goods, const InvtSheetRow& v) {
    Sql("insert into InvtSheet(TakeDate,SubId,InventoryId,Opening,Purchasing,Selling,Merging,"
        "Spliting,Gain,Lost,ConsignmentIn,ConsignmentOut,AllocIn,AllocOut,Closing,IdString) "
        "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        date, area, goods, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11],
        wire::InvtSheetKey(area, goods));
  }
  void Consign(const std::string& date, int area, int goods, int relation, const ConsignSheetRow& v) {
    Sql("insert into ConsignSheet(TakeDate,SubId,InventoryId,BsRelationId,OpenIn,OpenOut,DebitIn,"
        "DebitOut,CreditIn,CreditOut,CloseIn,CloseOut,IdString) values(?,?,?,?,?,?,?,?,?,?,?,?,?)",
        date, area, goods, relation, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
        wire::ConsignSheetKey(relation, area, goods));
  }

  RawAnswer StockRequest(const std::string& from, const std::string& to, int area, int goods, int style) {
    using Q = wire::_STOCKSUMMARY_QUERY;
    Body b(sizeof(Q));
    b.Text(VELK_FIELD(Q, FromDate), from).Text(VELK_FIELD(Q, ToDate), to);
    b.Int(VELK_FIELD(Q, SubId), area).Int(VELK_FIELD(Q, InventoryId), goods);
    b.Int(VELK_FIELD(Q, InvtStyle), style);
    return server().Request(wire::REQ_STOCK_SUMMARY, b);
  }
  std::vector<StockItem> Stock(const std::string& from, const std::string& to, int area, int goods, int style) {
    using R = wire::_STOCKSUMMARY_ITEM;
    std::vector<StockItem> items;
    const RawAnswer a = StockRequest(from, to, area, goods, style);
    for (const text::FieldReader& r : Rows(a, sizeof(R))) {
      StockItem item{
          static_cast<int>(IntField(r, VELK_FIELD(R, InventoryId))), Field(r, VELK_FIELD(R, InventoryName)), {}};
      for (std::size_t i = 0; i < item.figures.size(); ++i) item.figures[i] = r.Int(offsetof(R, SOpen) + 12 * i, 12);
      items.push_back(item);
    }
    return items;
  }

  RawAnswer ConsignRequest(int requestNo, const std::string& from, const std::string& to, int relation,
                           int relationStyle, int area, int goods, int goodsStyle) {
    using Q = wire::_CONSIGNSUMMARY_QUERY;
    Body b(sizeof(Q));
    b.Text(VELK_FIELD(Q, FromDate), from).Text(VELK_FIELD(Q, ToDate), to);
    b.Int(VELK_FIELD(Q, BsRelationId), relation).Int(VELK_FIELD(Q, SubId), area);
    b.Int(VELK_FIELD(Q, InventoryId), goods).Int(VELK_FIELD(Q, BsRlStyle), relationStyle);
    b.Int(VELK_FIELD(Q, InvtStyle), goodsStyle);
    return server().Request(requestNo, b);
  }
  // Sorted, since a pair reported twice may come in either order.
  std::vector<ConsignItem> Consigned(int requestNo, int relation, int relationStyle, int goods, int goodsStyle,
                                     int area = 0) {
    using R = wire::_CONSIGNSUMMARY_ITEM;
    std::vector<ConsignItem> items;
    const RawAnswer a =
        ConsignRequest(requestNo, "2024-03-05", "2024-03-15", relation, relationStyle, area, goods, goodsStyle);
    for (const text::FieldReader& r : Rows(a, sizeof(R))) {
      ConsignItem item{static_cast<int>(IntField(r, VELK_FIELD(R, BsRelationId))),
                       static_cast<int>(IntField(r, VELK_FIELD(R, InventoryId))),
                       {}};
      for (std::size_t i = 0; i < item.figures.size(); ++i) item.figures[i] = r.Int(offsetof(R, SOpen) + 12 * i, 12);
      items.push_back(item);
    }
    std::sort(items.begin(), items.end());
    return items;
  }
};

// The stock-taking sheet of a goods directory: every goods record below it, in name order,
// with the opening of its first day in the period, the period's movements and the closing
// of its last day, plus the stock of areas that did not move; stock carried from before the
// period stands as opening and closing, goods sold out before it and goods that never
// moved show zeros.
TEST_F(SummaryTest, TheStockSummaryGivesEveryGoodsRecordOfTheDirectory) {
  const std::vector<StockItem> all = Stock("2024-03-05", "2024-03-15", 0, kHardware, 1);
  ASSERT_EQ(all.size(), 4u);
  //                         SOpen Pur Sel Mer Spl Gain Lost COut CIn AIn AOut SClose
  EXPECT_EQ(all[0].name, "A螺丝");
  EXPECT_EQ(all[0].figures, (StockFigures{14, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 11}));
  EXPECT_EQ(all[1].name, "B螺母");
  EXPECT_EQ(all[1].figures, (StockFigures{6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6}));
  EXPECT_EQ(all[2].name, "C垫片");
  EXPECT_EQ(all[2].figures, StockFigures{});
  EXPECT_EQ(all[3].name, "D弹簧");
  EXPECT_EQ(all[3].figures, StockFigures{});

  const std::vector<StockItem> area1 = Stock("2024-03-05", "2024-03-15", kArea1, kHardware, 1);
  ASSERT_EQ(area1.size(), 4u);
  EXPECT_EQ(area1[0].figures, (StockFigures{10, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 7}));
  const std::vector<StockItem> area2 = Stock("2024-03-05", "2024-03-15", kArea2, kHardware, 1);
  EXPECT_EQ(area2[0].figures, (StockFigures{4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}));
  EXPECT_EQ(area2[1].figures, StockFigures{});

  const std::vector<StockItem> subdirectory = Stock("2024-03-05", "2024-03-15", 0, kSmallParts, 1);
  ASSERT_EQ(subdirectory.size(), 2u);
  EXPECT_EQ(subdirectory[0].id, kNut);
}

// One goods record, one day: each sheet column lands in its own field of the record (the
// record puts consignment out before consignment in).
TEST_F(SummaryTest, EachMovementColumnLandsInItsField) {
  const std::vector<StockItem> one = Stock("2024-03-05", "2024-03-15", 0, kOther, wire::STYLE_INVT);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].figures, (StockFigures{0, 10, 2, 3, 4, 5, 6, 8, 7, 9, 10, 4}));
  const std::vector<StockItem> day = Stock("2024-03-10", "2024-03-10", 0, kScrew, wire::STYLE_INVT);
  ASSERT_EQ(day.size(), 1u);
  EXPECT_EQ(day[0].figures, (StockFigures{14, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 11}));
}

// A wrong period is refused and the tree's Flag column stays as it was; a date must be a real
// date. A mark left in that column by an older version widens no later choice.
TEST_F(SummaryTest, AWrongPeriodIsRefusedBeforeAnyMarkChanges) {
  Sql("update Inventories set Flag=1 where InventoryId=?", kOther);
  Sql("update BsRelations set Flag=1 where BsRelationId=?", kThirdFirm);
  struct Case {
    int requestNo;
    std::string from, to;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {wire::REQ_STOCK_SUMMARY, "2024-03-16", "2024-03-15", -3218301, "起始日期不能晚于截止日期！"},
      {wire::REQ_CONSIGN_IN_SUMMARY, "2024-03-16", "2024-03-15", -3218401, "起始日期不能晚于截止日期！"},
      {wire::REQ_CONSIGN_OUT_SUMMARY, "2024-03-16", "2024-03-15", -3218501, "起始日期不能晚于截止日期！"},
      {wire::REQ_STOCK_SUMMARY, "2024-03-05", "2024-3-15", -3218302, "日期格式不正确！"},
      {wire::REQ_CONSIGN_IN_SUMMARY, "2024-02-30", "2024-03-15", -3218402, "日期格式不正确！"},
      {wire::REQ_CONSIGN_OUT_SUMMARY, "' or 1=1", "2024-03-15", -3218502, "日期格式不正确！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requestNo);
    const RawAnswer a = c.requestNo == wire::REQ_STOCK_SUMMARY
                            ? StockRequest(c.from, c.to, 0, kHardware, 1)
                            : ConsignRequest(c.requestNo, c.from, c.to, kFirstFirm, 32, 0, kScrew, 32);
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(a.Message(), c.message);
  }
  EXPECT_EQ(Number("select Flag from Inventories where InventoryId=?", kOther), 1);
  EXPECT_EQ(Number("select Flag from BsRelations where BsRelationId=?", kThirdFirm), 1);
  EXPECT_EQ(StockRequest("2024-03-15", "2024-03-15", 0, kHardware, 1).status, 4);
}

// Goods held for consignors: the pair that moved in the period gives its figures, and the
// same pair's balance in an area where it did not move comes as a row of its own; a pair
// with consignees only is not part of it, nor one given back in full before the period
// (its latest earlier row holds nothing, whatever it held before).
TEST_F(SummaryTest, GoodsHeldForConsignorsComeFromMovementsAndCarriedBalances) {
  EXPECT_EQ(Consigned(wire::REQ_CONSIGN_IN_SUMMARY, kFirstFirm, wire::STYLE_BSRL, kScrew, wire::STYLE_INVT),
            (std::vector<ConsignItem>{{kFirstFirm, kScrew, {4, 0, 0, 4}}, {kFirstFirm, kScrew, {5, 0, 2, 3}}}));
  EXPECT_EQ(Consigned(wire::REQ_CONSIGN_IN_SUMMARY, kFirstFirm, wire::STYLE_BSRL, kScrew, wire::STYLE_INVT, kArea1),
            (std::vector<ConsignItem>{{kFirstFirm, kScrew, {5, 0, 2, 3}}}));
  // Every relation in the member's charge, every goods record.
  EXPECT_EQ(Consigned(wire::REQ_CONSIGN_IN_SUMMARY, kHandler, wire::STYLE_CHARGE_PERSON, 0, wire::STYLE_DIRECTORY),
            (std::vector<ConsignItem>{{kFirstFirm, kScrew, {4, 0, 0, 4}}, {kFirstFirm, kScrew, {5, 0, 2, 3}}}));
  EXPECT_EQ(Consigned(wire::REQ_CONSIGN_IN_SUMMARY, 0, wire::STYLE_DIRECTORY, 0, wire::STYLE_DIRECTORY).size(), 3u);
}

// Goods at consignees are kept negative in the sheet and reported as positive quantities;
// goods a consignee gave back in full before the period are not reported.
TEST_F(SummaryTest, GoodsAtConsigneesAreReportedAsPositiveQuantities) {
  EXPECT_EQ(Consigned(wire::REQ_CONSIGN_OUT_SUMMARY, kHandler, wire::STYLE_CHARGE_PERSON, 0, wire::STYLE_DIRECTORY),
            (std::vector<ConsignItem>{{kSecondFirm, kScrew, {5, 0, 0, 5}}, {kSecondFirm, kNut, {5, 2, 0, 3}}}));
  EXPECT_TRUE(Consigned(wire::REQ_CONSIGN_OUT_SUMMARY, kFirstFirm, wire::STYLE_BSRL, kScrew, wire::STYLE_INVT).empty());
}

// The summaries list goods and relations by name in GBK order, as every list of names does:
// 李 before 张, although 张 comes first in Unicode (and in id order here).
TEST_F(SummaryTest, SummariesSortNamesInGbkOrder) {
  constexpr int kTowels = 24390021, kZhangTowel = 24390022, kLiTowel = 24390023;
  constexpr int kZhang = 24190011, kLi = 24190012;
  AddGoods(kTowels, "百货", "", "", wire::STYLE_DIRECTORY);
  AddGoods(kZhangTowel, "张记毛巾", "", "条", wire::STYLE_INVT, kTowels);
  AddGoods(kLiTowel, "李记毛巾", "", "条", wire::STYLE_INVT, kTowels);
  AddRelation(kZhang, "张氏", kOtherMember);
  AddRelation(kLi, "李氏", kOtherMember);
  for (int relation : {kZhang, kLi})
    for (int goods : {kZhangTowel, kLiTowel}) Consign("2024-03-06", kArea1, goods, relation, {0, 0, 1, 0, 0, 0, 1, 0});

  std::vector<std::string> names;
  for (const StockItem& item : Stock("2024-03-05", "2024-03-15", 0, kTowels, wire::STYLE_DIRECTORY))
    names.push_back(item.name);
  EXPECT_EQ(names, (std::vector<std::string>{"李记毛巾", "张记毛巾"}));

  using R = wire::_CONSIGNSUMMARY_ITEM;
  std::vector<std::pair<int, int>> pairs;
  const RawAnswer a = ConsignRequest(wire::REQ_CONSIGN_IN_SUMMARY, "2024-03-05", "2024-03-15", kOtherMember,
                                     wire::STYLE_CHARGE_PERSON, 0, kTowels, wire::STYLE_DIRECTORY);
  for (const text::FieldReader& r : Rows(a, sizeof(R)))
    pairs.emplace_back(static_cast<int>(IntField(r, VELK_FIELD(R, BsRelationId))),
                       static_cast<int>(IntField(r, VELK_FIELD(R, InventoryId))));
  EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{
                       {kLi, kLiTowel}, {kLi, kZhangTowel}, {kZhang, kLiTowel}, {kZhang, kZhangTowel}}));
}

}  // namespace
}  // namespace velk::testing
