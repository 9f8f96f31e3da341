// Verified stock bills over the request protocol: the paged list by verification date,
// type, area and maker (32141-32164) and the rows waiting for a voucher (32181).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/services/tests/bill_fixture.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

using wire::ACT_IN;
using wire::ACT_OUT;

struct Page {
  int status = 0, page = 0, pages = 0;
  std::vector<StockRow> rows;
};

class StockBillListTest : public BillTest {
 protected:
  Page List(const std::string& from, const std::string& to, int type, int area, int maker, int page,
            int requestNo = wire::REQ_STOCKBILL_LIST) {
    using Q = wire::_STOCKBILLLIST_QUERY;
    Body b(sizeof(Q));
    b.Text(VELK_FIELD(Q, FromDate), from).Text(VELK_FIELD(Q, ToDate), to);
    b.Int(VELK_FIELD(Q, BusinessType), type).Int(VELK_FIELD(Q, SubId), area);
    b.Int(VELK_FIELD(Q, MakerId), maker).Int(VELK_FIELD(Q, Page), page);
    const RawAnswer a = server().Request(requestNo, b);
    Page p;
    p.status = a.status;
    if (a.status <= 0) {
      EXPECT_TRUE(a.status < 0 || a.body.empty());
      return p;
    }
    using Prefix = wire::_STOCKBILLLIST_PREFIX;
    EXPECT_EQ(a.body.size(), sizeof(Prefix) + a.status * sizeof(wire::_STOCKBILLLIST_ROW));
    const text::FieldReader r(a.body);
    p.page = static_cast<int>(IntField(r, VELK_FIELD(Prefix, Page)));
    p.pages = static_cast<int>(IntField(r, VELK_FIELD(Prefix, Pages)));
    p.rows = StockRows(a.body, sizeof(Prefix), sizeof(wire::_STOCKBILLLIST_ROW));
    return p;
  }
  Page Day(int type, int area = 0, int maker = 0, int page = 1) {
    return List("2024-03-05", "2024-03-05", type, area, maker, page);
  }
  static std::vector<int> Types(const Page& p) {
    std::vector<int> types;
    for (const StockRow& r : p.rows) types.push_back(r.businessType);
    return types;
  }
  // n verified purchase rows of one day, straight into InvtBills (and AccInvtBills).
  void InsertVerified(int n, const std::string& table = "InvtBills") {
    Sql("with recursive k(i) as (select 1 union all select i+1 from k where i<?1) "
        "insert into " +
            table +
            "(BillId,OpId,MakerId,MakeTime,BusinessType,BsRlId,ActionType,"
            "SubId,InvtId,Amount,SumofMoney,VerifyId,VerifyTime,IsReversed) "
            "select printf('202403%06d001',i),?2,?3,'2024-03-05 08:00:00',1,?4,1,?5,?6,i,i,?3,"
            "'2024-03-05 10:00:00',0 from k",
        n, kHandler, admin(), kRelation, kArea1, kGoods);
  }
};

// The verified-bill pages of both clients: a row shows its 15-digit id (the 12-digit
// stock-bill number and the row number), the verifier and the reversal state; the type
// class, area and maker narrow the list.
TEST_F(StockBillListTest, VerifiedRowsAreListedByTypeClassAreaAndMaker) {
  MakeAndVerify(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 10, "100.00"), Row(ACT_IN, kArea2, kGoods2, 3)});
  MakeAndVerify(wire::BT_CONSIGNIN, {Row(ACT_IN, kArea1, kGoods2, 2)});
  MakeAndVerify(wire::BT_CONSIGNIN_PURCHASE, {Row(3, kArea1, kGoods2, 2)});
  MakeAndVerify(wire::BT_SALES, {Row(ACT_OUT, kArea1, kGoods, 4)});

  const Page all = Day(0);
  ASSERT_EQ(all.status, 5);
  EXPECT_EQ(all.page, 1);
  EXPECT_EQ(all.pages, 1);
  const StockRow& first = all.rows[0];
  EXPECT_EQ(first.billId, "202403000001001");
  EXPECT_EQ(first.billId.substr(0, 12), "202403000001");
  EXPECT_EQ(first.verifyTime, "2024-03-05 09:00:00");
  EXPECT_EQ(first.verifyId, admin());
  EXPECT_EQ(first.verifyName, "admin");
  EXPECT_EQ(first.makerName, "admin");
  EXPECT_EQ(first.invtName, "螺丝钉");
  EXPECT_EQ(first.amount, 10);
  EXPECT_EQ(first.money, "100.00");
  EXPECT_EQ(first.isReversed, 0);
  EXPECT_EQ(Types(all), (std::vector<int>{1, 1, 5, 7, 2}));

  EXPECT_EQ(Types(Day(wire::BT_PURCHASE)), (std::vector<int>{1, 1, 7}));
  EXPECT_EQ(Types(Day(wire::BT_SALES)), (std::vector<int>{2}));
  EXPECT_EQ(Types(Day(wire::BT_CONSIGNIN_PURCHASE)), (std::vector<int>{7}));
  EXPECT_EQ(Day(0, kArea2).status, 1);
  EXPECT_EQ(Day(0, 0, admin()).status, 5);
  EXPECT_EQ(Day(0, 0, kOtherMember).status, 0);
  EXPECT_EQ(List("2024-03-06", "2024-03-31", 0, 0, 0, 1).status, 0);
  // Every number of the range answers the same.
  EXPECT_EQ(List("2024-03-05", "2024-03-05", 0, 0, 0, 1, wire::REQ_STOCKBILL_LIST_LAST).status, 5);

  // A reversed row says so.
  const std::string red = MakeAndVerify(wire::BT_SALES, {Row(ACT_OUT, kArea1, kGoods, -4, "0", "202403000004001")})[0];
  const Page sales = Day(wire::BT_SALES);
  ASSERT_EQ(sales.status, 2);
  EXPECT_EQ(sales.rows[0].isReversed, 1);
  EXPECT_EQ(sales.rows[1].billId, red);
  EXPECT_EQ(sales.rows[1].reverseId, "202403000004001");
}

// The range runs from the first second of the from date to the last of the to date.
TEST_F(StockBillListTest, TheDateRangeTakesWholeDays) {
  InsertVerified(3);
  Sql("update InvtBills set VerifyTime='2024-03-04 23:59:59' where BillId='202403000001001'");
  Sql("update InvtBills set VerifyTime='2024-03-05 00:00:00' where BillId='202403000002001'");
  Sql("update InvtBills set VerifyTime='2024-03-05 23:59:59' where BillId='202403000003001'");
  EXPECT_EQ(Day(0).status, 2);
  EXPECT_EQ(List("2024-03-04", "2024-03-04", 0, 0, 0, 1).status, 1);
}

// Pages of 200 in row-id order; a page below 1 is the first and one past the end the last.
TEST_F(StockBillListTest, RowsComeInPagesOf200) {
  InsertVerified(450);
  struct Case {
    int wanted, served, rows;
    const char* firstId;
  };
  for (const Case& c :
       {Case{1, 1, 200, "202403000001001"}, Case{0, 1, 200, "202403000001001"}, Case{2, 2, 200, "202403000201001"},
        Case{3, 3, 50, "202403000401001"}, Case{7, 3, 50, "202403000401001"}}) {
    SCOPED_TRACE(c.wanted);
    const Page p = Day(0, 0, 0, c.wanted);
    EXPECT_EQ(p.status, c.rows);
    EXPECT_EQ(p.page, c.served);
    EXPECT_EQ(p.pages, 3);
    ASSERT_FALSE(p.rows.empty());
    EXPECT_EQ(p.rows.front().billId, c.firstId);
    EXPECT_LT(p.rows.front().billId, p.rows.back().billId);
  }
  Sql("delete from InvtBills where BillId>'202403000400001'");
  const Page last = Day(0, 0, 0, 2);
  EXPECT_EQ(last.pages, 2);
  EXPECT_EQ(last.status, 200);
}

// The pages follow the count of verified rows, and every counted row is listed: one whose
// goods has become a directory is listed on its page without the goods' name.
TEST_F(StockBillListTest, ARowWhoseGoodsBecameADirectoryIsCountedAndListed) {
  InsertVerified(401);
  AddGoods(24300099, "改为目录", "", "", wire::STYLE_DIRECTORY);
  Sql("update InvtBills set InvtId=24300099 where BillId='202403000401001'");
  const Page p = Day(0, 0, 0, 3);
  EXPECT_EQ(p.pages, 3);
  EXPECT_EQ(p.page, 3);
  ASSERT_EQ(p.status, 1);
  EXPECT_EQ(p.rows[0].billId, "202403000401001");
  EXPECT_EQ(p.rows[0].invtName, "");
}

// Dates are taken only as real dates, so nothing else reaches the statement.
TEST_F(StockBillListTest, ADateThatIsNoDateIsRefused) {
  InsertVerified(1);
  for (const char* bad : {"2024-02-30", "2024-3-5", "' or ''='", ""}) {
    SCOPED_TRACE(bad);
    const Page p = List(bad, "2024-03-05", 0, 0, 0, 1);
    EXPECT_EQ(p.status, -3214101);
  }
  const RawAnswer a = server().Request(wire::REQ_STOCKBILL_LIST_LAST, std::vector<char>(10, 0));
  EXPECT_EQ(a.status, -3216401);
  EXPECT_EQ(a.Message(), "日期格式不正确！");
}

// The finance client picks the bills to book from the rows still waiting for a voucher:
// type 1 with 7 and type 2 with 8, never consignment-in bills, without the reversal fields.
TEST_F(StockBillListTest, RowsWaitingForAVoucherAreListedByTypeClass) {
  MakeAndVerify(wire::BT_CONSIGNIN, {Row(ACT_IN, kArea1, kGoods2, 5)});
  MakeAndVerify(wire::BT_CONSIGNIN_PURCHASE, {Row(3, kArea1, kGoods2, 2)});
  MakeAndVerify(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 10), Row(ACT_IN, kArea1, kGoods2, 1)});
  MakeAndVerify(wire::BT_SALES, {Row(ACT_OUT, kArea1, kGoods, 1)});
  const auto waiting = [&](int type) {
    using Q = wire::_STOCKBILLDETAIL_QUERY;
    Body b(sizeof(Q));
    b.Int(VELK_FIELD(Q, BusinessType), type);
    const RawAnswer a = server().Request(wire::REQ_STOCKBILL_DETAIL, b);
    EXPECT_EQ(a.body.size(), static_cast<std::size_t>(a.status) * wire::kStockBillDetailRowSize);
    return StockRows(a.body, 0, wire::kStockBillDetailRowSize);
  };
  std::vector<std::string> ids;
  for (const StockRow& r : waiting(wire::BT_PURCHASE)) ids.push_back(r.billId);
  EXPECT_EQ(ids, (std::vector<std::string>{"202403000002001", "202403000003001", "202403000003002"}));
  EXPECT_EQ(waiting(wire::BT_SALES).size(), 1u);
  EXPECT_EQ(waiting(wire::BT_CONSIGNIN).size(), 0u);
  EXPECT_EQ(waiting(wire::BT_CONSIGNIN_PURCHASE).size(), 1u);
}

}  // namespace
}  // namespace velk::testing
