// Bills not yet verified over the request protocol: making (31101), the lists and counts
// (31141-31161, 31181), the detail (31182), deletion (31121) and the history import of a
// red-ink bill's base records from a closed year (31131).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/services/tests/bill_fixture.h"
#include "wire/notices.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

using wire::ACT_IN;
using wire::ACT_OUT;

class BillMakingTest : public BillTest {
 protected:
  long long PendingRows() { return Number("select count(*) from InvcBills"); }

  RawAnswer Pending(int type, int area) {
    using Q = wire::_BILLPENDING_QUERY;
    Body b(sizeof(Q));
    b.Int(VELK_FIELD(Q, BusinessType), type).Int(VELK_FIELD(Q, SubId), area);
    return server().Request(wire::REQ_BILL_PENDING_LIST, b);
  }
  RawAnswer Detail(const std::vector<std::string>& ids) {
    return server().Request(wire::REQ_BILL_DETAIL, wire::MakeBillIdListBody(ids));
  }
  RawAnswer Delete(const std::vector<std::string>& ids) {
    return server().Request(wire::REQ_BILL_DELETE, wire::MakeBillIdListBody(ids));
  }
};

// The whole life of a pending purchase bill as the bill and warehouse clients see it: the
// server numbers it from its own date (11 digits and three-digit row numbers), takes the
// maker from the session rather than from the body, and lists it by maker, type and area.
TEST_F(BillMakingTest, APurchaseBillIsNumberedListedCountedShownAndDeleted) {
  const RawAnswer made =
      Make(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 10, "12.5", "", "第一行"),
                               Row(ACT_IN, kArea2, kGoods2, 4, "8.00"), Row(ACT_IN, kArea1, kGoods2, 1, "0.125")});
  ASSERT_EQ(made.status, 0) << made.Message();
  EXPECT_TRUE(made.body.empty());
  EXPECT_EQ(server().Notices(), std::vector<int>{wire::NOTICE_BILLS});

  const std::vector<BillRow> rows = BillRows(List(0, wire::BT_PURCHASE, 0));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(IdsOf(rows), (std::vector<std::string>{"24030500001001", "24030500001002", "24030500001003"}));
  const BillRow& first = rows[0];
  EXPECT_EQ(first.opId, kHandler);
  EXPECT_EQ(first.opName, "经办甲");
  EXPECT_EQ(first.makerId, admin());
  EXPECT_EQ(first.makerName, "admin");
  EXPECT_EQ(first.makeTime, "2024-03-05 09:00:00");
  EXPECT_EQ(first.businessType, wire::BT_PURCHASE);
  EXPECT_EQ(first.bsRlName, "华东商贸");
  EXPECT_EQ(first.paymentMode, wire::PAY_CASH);
  EXPECT_EQ(first.descript, "进货");
  EXPECT_EQ(first.accountName, "一号库");
  EXPECT_EQ(first.invtName, "螺丝钉");
  EXPECT_EQ(first.invtModel, "M4");
  EXPECT_EQ(first.invtUnit, "盒");
  EXPECT_EQ(first.remark, "第一行");
  EXPECT_EQ(first.amount, 10);
  EXPECT_EQ(first.money, "12.50");
  EXPECT_EQ(rows[2].money, "0.13");

  EXPECT_EQ(BillRows(List(admin(), wire::BT_PURCHASE, 0)).size(), 3u);
  EXPECT_EQ(List(kOtherMember, wire::BT_PURCHASE, 0).status, 0);
  EXPECT_EQ(IdsOf(BillRows(List(0, wire::BT_PURCHASE, kArea1))),
            (std::vector<std::string>{"24030500001001", "24030500001003"}));
  EXPECT_EQ(List(0, wire::BT_SALES, 0).status, 0);
  // Every number of the range reaches the same list.
  EXPECT_EQ(List(0, wire::BT_PURCHASE, 0, wire::REQ_BILL_LIST_LAST).status, 3);

  const RawAnswer count = Pending(wire::BT_PURCHASE, 0);
  EXPECT_EQ(count.status, 1);
  ASSERT_EQ(count.body.size(), sizeof(wire::_BILLPENDING_ANSWER));
  EXPECT_STREQ(count.body.data(), "3");
  EXPECT_STREQ(Pending(wire::BT_PURCHASE, kArea2).body.data(), "1");

  const std::vector<BillRow> shown = BillRows(Detail({"24030500001003", "24030500009001", "24030500001001"}));
  EXPECT_EQ(IdsOf(shown), (std::vector<std::string>{"24030500001001", "24030500001003"}));

  server().ClearNotices();
  const RawAnswer deleted = Delete(IdsOf(rows));
  ASSERT_EQ(deleted.status, 0) << deleted.Message();
  EXPECT_EQ(server().Notices(), std::vector<int>{wire::NOTICE_BILLS});
  EXPECT_EQ(PendingRows(), 0);

  // The next bill of the day takes the next number.
  ASSERT_EQ(Make(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 1)}).status, 0);
  EXPECT_EQ(IdsOf(BillRows(List(0, wire::BT_PURCHASE, 0))), std::vector<std::string>{"24030500002001"});
}

// Consigned goods turned purchase (7) and sale (8) are pending with the purchases and
// sales, and the count is of rows, not bills.
TEST_F(BillMakingTest, TypesSevenAndEightAreListedAndCountedWithPurchasesAndSales) {
  ASSERT_EQ(Make(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 1)}).status, 0);
  ASSERT_EQ(Make(wire::BT_CONSIGNIN_PURCHASE, {Row(3, kArea1, kGoods, 1), Row(3, kArea1, kGoods2, 1)}).status, 0);
  ASSERT_EQ(Make(wire::BT_CONSIGNOUT_SALES, {Row(3, kArea1, kGoods, 1)}).status, 0);
  ASSERT_EQ(Make(wire::BT_SALES, {Row(ACT_OUT, kArea1, kGoods, 1)}).status, 0);

  std::vector<int> types;
  for (const BillRow& r : BillRows(List(0, wire::BT_PURCHASE, 0))) types.push_back(r.businessType);
  EXPECT_EQ(types, (std::vector<int>{1, 7, 7}));
  types.clear();
  for (const BillRow& r : BillRows(List(0, wire::BT_SALES, 0))) types.push_back(r.businessType);
  EXPECT_EQ(types, (std::vector<int>{8, 2}));
  EXPECT_EQ(List(0, wire::BT_CONSIGNIN_PURCHASE, 0).status, 2);
  EXPECT_STREQ(Pending(wire::BT_PURCHASE, 0).body.data(), "3");
  EXPECT_STREQ(Pending(wire::BT_SALES, 0).body.data(), "2");
}

// A bill without business relation is listed with an empty relation name; so is one whose
// relation is missing or a directory, which is stored (only trade bills check it) and must
// stay in sight to be verified or deleted.
TEST_F(BillMakingTest, OnlyTradeBillsNeedTheirRelationAndListsKeepEveryRow) {
  AddRelation(24100009, "目录", 0, wire::STYLE_DIRECTORY);
  EXPECT_EQ(Make(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 1)}, 24109999).status, -3110105);
  EXPECT_EQ(Make(wire::BT_CONSIGNIN, {Row(ACT_IN, kArea1, kGoods, 1)}, 24109999).status, 0);
  EXPECT_EQ(Make(wire::BT_CONSIGNIN, {Row(ACT_IN, kArea1, kGoods, 2)}, 24100009).status, 0);
  EXPECT_EQ(Make(wire::BT_CONSIGNIN, {Row(ACT_IN, kArea1, kGoods, 3)}, 0).status, 0);
  const std::vector<BillRow> rows = BillRows(List(0, wire::BT_CONSIGNIN, 0));
  ASSERT_EQ(rows.size(), 3u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].amount, static_cast<int>(i) + 1);
    EXPECT_EQ(rows[i].bsRlName, "");
  }
  EXPECT_EQ(PendingRows(), 3);
}

// A refused bill leaves nothing: no row, no notice, and its number is given back.
TEST_F(BillMakingTest, ARefusedBillStoresNothing) {
  struct Case {
    const char* what;
    std::vector<char> body;
    int status;
    const char* message;
  };
  wire::BillMakeHead head;
  head.OpId = kHandler;
  head.BusinessType = wire::BT_PURCHASE;
  head.BsRlId = kRelation;
  const auto body = [&](const std::vector<wire::BillMakeRow>& rows) {
    return wire::MakeBillMakeBody(head, rows).value();
  };
  std::vector<char> shortBody = body({Row(ACT_IN, kArea1, kGoods, 1), Row(ACT_IN, kArea1, kGoods, 1)});
  shortBody.resize(shortBody.size() - 1);
  std::vector<char> tooMany = body({Row(ACT_IN, kArea1, kGoods, 1)});
  text::FieldWriter(tooMany).Int(0, 12, 1000);
  wire::BillMakeHead noHandler = head;
  noHandler.OpId = 24009999;
  const Case cases[] = {
      {"a body shorter than its rows", shortBody, -3110101, "未找到指定的记录！"},
      {"a head cut short", std::vector<char>(100, 0), -3110101, "未找到指定的记录！"},
      {"a negative count",
       [&] {
         std::vector<char> b = body({});
         text::FieldWriter(b).Int(0, 12, -1);
         return b;
       }(),
       -3110101, "未找到指定的记录！"},
      {"more than 999 rows", tooMany, -3110101, "未找到指定的记录！"},
      {"an unknown handler", wire::MakeBillMakeBody(noHandler, {Row(ACT_IN, kArea1, kGoods, 1)}).value(), -3110103,
       "经办编号不存在！"},
      {"the second of three rows in an unknown area",
       body({Row(ACT_IN, kArea1, kGoods, 1), Row(ACT_IN, 24209999, kGoods, 1), Row(ACT_IN, kArea1, kGoods, 1)}),
       -3110106, "库区编号不存在！"},
      {"a storage area of another ledger", body({Row(ACT_IN, wire::SUBACC_GOODS_SALES, kGoods, 1)}), -3110106,
       "库区编号不存在！"},
      {"unknown goods", body({Row(ACT_IN, kArea1, 24309999, 1)}), -3110107, "商品编号不存在！"},
      {"a reversal id that is no verified row id", body({Row(ACT_IN, kArea1, kGoods, -1, "0", "2024' or '1'='1")}),
       -3110108, "冲正单据编号不正确！"},
      {"money beyond its field",
       [&] {
         std::vector<char> b = body({Row(ACT_IN, kArea1, kGoods, 1, "1.00")});
         text::FieldWriter(b).Raw(sizeof(wire::_BILLMAKE_HEADER) + offsetof(wire::_BILLMAKE_ROW, SumofMoney),
                                  sizeof(wire::_BILLMAKE_ROW::SumofMoney), "1e17");
         return b;
       }(),
       -3110109, "金额超出允许的范围！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RawAnswer a = server().Request(wire::REQ_BILL_MAKE, c.body);
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(a.Message(), c.message);
    EXPECT_EQ(PendingRows(), 0);
    EXPECT_TRUE(server().Notices().empty());
  }
  ASSERT_EQ(Make(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 1)}).status, 0);
  EXPECT_EQ(Text("select BillId from InvcBills"), "24030500001001");
}

// The most rows a bill may have still fit the three-digit row numbers.
TEST_F(BillMakingTest, ABillOf999RowsIsStoredWithRowNumbersUpTo999) {
  const std::vector<wire::BillMakeRow> rows(999, Row(ACT_IN, kArea1, kGoods, 1));
  ASSERT_EQ(Make(wire::BT_PURCHASE, rows).status, 0);
  EXPECT_EQ(PendingRows(), 999);
  EXPECT_EQ(Text("select max(BillId) from InvcBills"), "24030500001999");
}

// Deletion is all or nothing: one stale or malformed id among several deletes nothing.
TEST_F(BillMakingTest, DeletionWithAStaleIdDeletesNothing) {
  const std::vector<std::string> ids =
      MakeOk(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 1), Row(ACT_IN, kArea1, kGoods, 2)});
  server().ClearNotices();
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{ids[0], "24030500001009"}, std::vector<std::string>{ids[0], "' or ''='"},
        std::vector<std::string>{ids[0], ids[1].substr(0, 13) + "x"}}) {
    const RawAnswer a = Delete(bad);
    EXPECT_EQ(a.status, -3112101);
    EXPECT_EQ(a.Message(), "单据已经发生变化，请核实！");
  }
  std::vector<char> shortBody = wire::MakeBillIdListBody(ids);
  shortBody.resize(shortBody.size() - 15);
  EXPECT_EQ(server().Request(wire::REQ_BILL_DELETE, shortBody).status, -3112101);
  EXPECT_EQ(PendingRows(), 2);
  EXPECT_TRUE(server().Notices().empty());
}

// The detail needs at least one id, and never reads ids past the body's end.
TEST_F(BillMakingTest, TheDetailRefusesAnEmptyOrShortIdList) {
  const std::vector<std::string> ids = MakeOk(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 1)});
  const RawAnswer none = Detail({});
  EXPECT_EQ(none.status, -3118201);
  EXPECT_EQ(none.Message(), "记录数为空！");
  std::vector<char> shortBody = wire::MakeBillIdListBody({ids[0], ids[0]});
  shortBody.resize(shortBody.size() - 1);
  EXPECT_EQ(server().Request(wire::REQ_BILL_DETAIL, shortBody).status, -3118201);
  EXPECT_EQ(Detail({ids[0], ids[0]}).status, 1);
}

class HistoryImportTest : public BillMakingTest {
 protected:
  static constexpr int kOldHandler = 23000077;
  static constexpr int kOldRelation = 23100077;
  static constexpr int kOldArea = 23200077;
  static constexpr int kOldGoods = 23300077;

  // The 2023 archive knows a handler, a relation, a storage area and goods that the
  // current year has lost.
  void MakeArchive2023() {
    MakeArchive("2023", 2024, [](store::Database& db, const std::string& y) {
      db.Exec("insert into " + y + ".Members(MemberId,MemberName,Style) values(?,?,33)", kOldHandler, "老经办");
      db.Exec("insert into " + y + ".BsRelations(BsRelationId,BsRelationName,Style) values(?,?,32)", kOldRelation,
              "旧客户");
      for (int ledger : {1405, 1261, 1271})
        db.Exec("insert into " + y + ".SubAccounts(LedgerId,AccountId,AccountName,Remark,Flag) values(?,?,?,'',1)",
                ledger, kOldArea, "旧库");
      db.Exec("insert into " + y + ".Inventories(InventoryId,InventoryName,Style,Model,Unit) values(?,?,32,?,?)",
              kOldGoods, "旧商品", "X1", "件");
    });
  }
  RawAnswer Import(const std::string& year, int opId, int bsRlId, const std::vector<wire::BillImportRow>& rows) {
    return server().Request(wire::REQ_BILL_IMPORT_HISTORY, wire::MakeBillImportBody(year, opId, bsRlId, rows));
  }
};

// A red-ink bill of a closed year's verified bill can only be made once the records that
// bill names exist in the current year: the import copies each missing one from that
// year's archive, storage areas under all three of their ledgers.
TEST_F(HistoryImportTest, TheRecordsOfAClosedYearsBillAreCopiedIntoTheCurrentYear) {
  MakeArchive2023();
  const RawAnswer a = Import("2023", kOldHandler, kOldRelation, {{kOldArea, kOldGoods}, {kArea1, kGoods}});
  ASSERT_EQ(a.status, 0) << a.Message();
  EXPECT_TRUE(server().Notices().empty());
  EXPECT_EQ(Text("select MemberName from Members where MemberId=?", kOldHandler), "老经办");
  EXPECT_EQ(Text("select BsRelationName from BsRelations where BsRelationId=?", kOldRelation), "旧客户");
  EXPECT_EQ(Number("select count(*) from SubAccounts where AccountId=?", kOldArea), 3);
  EXPECT_EQ(Text("select Model from Inventories where InventoryId=?", kOldGoods), "X1");
  // Running it again finds everything present.
  EXPECT_EQ(Import("2023", kOldHandler, kOldRelation, {{kOldArea, kOldGoods}}).status, 0);
  EXPECT_EQ(Number("select count(*) from Members where MemberId=?", kOldHandler), 1);
  // And the red-ink bill can now be made.
  EXPECT_EQ(Make(wire::BT_PURCHASE, {Row(ACT_IN, kOldArea, kOldGoods, -1, "-1.00", "202312000001001")}, kOldRelation,
                 kOldHandler)
                .status,
            0);
}

// A storage area present under 1405 counts as present, even when it lacks its twins.
TEST_F(HistoryImportTest, AStorageAreaPresentUnderTheStockLedgerIsNotCopiedAgain) {
  MakeArchive2023();
  Sql("insert into SubAccounts(LedgerId,AccountId,AccountName,Remark,Flag) values(1405,?,'现库','',1)", kOldArea);
  ASSERT_EQ(Import("2023", 0, 0, {{kOldArea, 0}}).status, 0);
  EXPECT_EQ(Number("select count(*) from SubAccounts where AccountId=?", kOldArea), 1);
  EXPECT_EQ(Text("select AccountName from SubAccounts where AccountId=?", kOldArea), "现库");
}

// Deleting a storage area (50121 under 1405) leaves its 1261 and 1271 rows: the import then
// brings back the 1405 row alone, and the area is one row under each ledger, not doubled.
TEST_F(HistoryImportTest, AStorageAreaIsCopiedOnlyUnderTheLedgersThatLackIt) {
  MakeArchive2023();
  for (int ledger : {1261, 1271}) AddSubAccount(ledger, kOldArea, "旧库");
  ASSERT_EQ(Import("2023", 0, 0, {{kOldArea, 0}}).status, 0);
  for (int ledger : {1405, 1261, 1271}) {
    SCOPED_TRACE(ledger);
    EXPECT_EQ(Number("select count(*) from SubAccounts where LedgerId=? and AccountId=?", ledger, kOldArea), 1);
  }
}

// Only a closed year has an archive: for the current year (the usual red-ink bill) every
// record must already be present, and a year text that names no closed year, whatever it
// holds, never reaches a file or a statement. Each missing record answers its own step.
TEST_F(HistoryImportTest, RecordsMissingWithoutAClosedYearsArchiveAreRefusedStepByStep) {
  MakeArchive2023();
  EXPECT_EQ(Import("2024", kHandler, kRelation, {{kArea1, kGoods}}).status, 0);
  struct Case {
    std::string year;
    int opId, bsRlId;
    wire::BillImportRow row;
    int status;
  };
  const Case cases[] = {
      {"2024", kOldHandler, kRelation, {kArea1, kGoods}, -3113101},
      {"2024", kHandler, kOldRelation, {kArea1, kGoods}, -3113102},
      {"2024", kHandler, kRelation, {kOldArea, kGoods}, -3113103},
      {"2024", kHandler, kRelation, {kArea1, kOldGoods}, -3113104},
      {"2022", kOldHandler, 0, {0, 0}, -3113101},
      {"../x", kOldHandler, 0, {0, 0}, -3113101},
      {"y2023", kOldHandler, 0, {0, 0}, -3113101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year + " " + std::to_string(c.status));
    const RawAnswer a = Import(c.year, c.opId, c.bsRlId, {c.row});
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(a.Message(), "提取历史数据失败！");
  }
  EXPECT_EQ(Number("select count(*) from Members where MemberId=?", kOldHandler), 0);
  std::vector<char> shortBody = wire::MakeBillImportBody("2023", kOldHandler, 0, {{kOldArea, 0}});
  shortBody.resize(shortBody.size() - 1);
  EXPECT_EQ(server().Request(wire::REQ_BILL_IMPORT_HISTORY, shortBody).status, -3113101);
  EXPECT_EQ(Number("select count(*) from Members where MemberId=?", kOldHandler), 0);
}

// A failing step undoes the copies made before it.
TEST_F(HistoryImportTest, AFailedImportKeepsNoneOfItsCopies) {
  MakeArchive2023();
  const RawAnswer a = Import("2023", kOldHandler, kOldRelation, {{kOldArea, 24309999}});
  EXPECT_EQ(a.status, -3113104);
  EXPECT_EQ(Number("select count(*) from Members where MemberId=?", kOldHandler), 0);
  EXPECT_EQ(Number("select count(*) from SubAccounts where AccountId=?", kOldArea), 0);
}

}  // namespace
}  // namespace velk::testing
