// The id trees of a ledger (50143) and the fixed-asset and deferred-item registers (50112,
// 50113, 50161, 50162) over the request protocol: which directories and leaves a tree holds
// and in which order, the owner filters with the subtree marking, the two list modes, the
// updates, and a closed year's register.
#include <gtest/gtest.h>

#include "server/testing/base_record_requests.h"
#include "server/testing/server_books.h"
#include "wire/account_records.h"

namespace velk::testing {
namespace {

using wire::_DEFERREDITEM_ROW;
using wire::_FIXEDASSET_ROW;
using wire::_ID_TREE_ROW;

// Members: 甲部 > 乙组 > 张三; 甲部 > 李四; 王五 at the top. Relations: 客户 > 长河 (in the
// charge of 李四); 远山 at the top (王五). Goods: 线材 > 铜线.
class IdTreeTest : public ServerBooksTest {
 protected:
  void SetUp() override {
    ServerBooksTest::SetUp();
    Sql("insert into Members(MemberId,MemberName,Style,ParentId) values(1001,'甲部',1,0),"
        "(1002,'乙组',1,1001),(2001,'张三',32,1002),(2002,'李四',33,1001),(2003,'王五',32,0)");
    Sql("insert into BsRelations(BsRelationId,BsRelationName,Style,ParentId,ChargeId) "
        "values(3001,'客户',1,0,0),(3101,'长河',32,3001,2002),(3102,'远山',32,0,2003)");
    Sql("insert into Inventories(InventoryId,InventoryName,Style,ParentId,Model,Unit) "
        "values(4001,'线材',1,0,'',''),(4101,'铜线',32,4001,'M1','卷')");
    SheetRow(2241, 0, 2001, 3101, 0);
    SheetRow(1122, 5, 0, 3102, 0);
    SheetRow(1405, 11, 0, 0, 4101);
  }
  void SheetRow(int ledger, int sub, int member, int relation, int goods) {
    Sql("insert into FinancialSheet(CountDate,LedgerId,SubId,MemberId,BsRelationId,InventoryId,"
        "IdString) values('2024-03-01',?,?,?,?,?,'')",
        ledger, sub, member, relation, goods);
  }

  std::vector<TreeRow> Tree(int ledger, int kind, int sub = 0, const std::string& year = "") {
    using B = wire::_ID_TREE_BODY;
    const RawAnswer a = server.Request(wire::REQ_ID_TREE, Body(sizeof(B))
                                                              .Text(VELK_FIELD(B, Year), year)
                                                              .Int(VELK_FIELD(B, LedgerId), ledger)
                                                              .Int(VELK_FIELD(B, Kind), kind)
                                                              .Int(VELK_FIELD(B, SubId), sub));
    std::vector<TreeRow> rows;
    for (const auto& r : Rows(a, sizeof(_ID_TREE_ROW))) {
      rows.push_back({static_cast<int>(IntField(r, VELK_FIELD(_ID_TREE_ROW, Id))),
                      Field(r, VELK_FIELD(_ID_TREE_ROW, Name)),
                      static_cast<int>(IntField(r, VELK_FIELD(_ID_TREE_ROW, Style))),
                      static_cast<int>(IntField(r, VELK_FIELD(_ID_TREE_ROW, ParentId)))});
    }
    return rows;
  }
};

// A tree holds every directory of its table and only the leaves with rows under the ledger
// (and the sub-account when one is asked for), directories first, each group by name.
TEST_F(IdTreeTest, ATreeHoldsEveryDirectoryAndTheLeavesThatHaveRows) {
  EXPECT_EQ(Tree(2241, 1),
            (std::vector<TreeRow>{{1001, "甲部", 1, 0}, {1002, "乙组", 1, 1001}, {2001, "张三", 32, 1002}}));
  EXPECT_EQ(Tree(1001, 1), (std::vector<TreeRow>{{1001, "甲部", 1, 0}, {1002, "乙组", 1, 1001}}));
  EXPECT_EQ(Tree(1122, 3, 5), (std::vector<TreeRow>{{3001, "客户", 1, 0}, {3102, "远山", 32, 0}}));
  EXPECT_EQ(Tree(1122, 3, 6), (std::vector<TreeRow>{{3001, "客户", 1, 0}}));
  EXPECT_EQ(Tree(1405, 4), (std::vector<TreeRow>{{4001, "线材", 1, 0}, {4101, "铜线[M1][卷]", 32, 4001}}));
  EXPECT_TRUE(Tree(1405, 5).empty());
}

// By person in charge: the relations hang under their person in charge, who comes as a node
// of Style 2 under the member's own directory.
TEST_F(IdTreeTest, RelationsHangUnderTheirPersonInCharge) {
  SheetRow(1122, 5, 0, 3101, 0);
  EXPECT_EQ(Tree(1122, 2),
            (std::vector<TreeRow>{
                {2002, "李四", 2, 1001}, {2003, "王五", 2, 0}, {3101, "长河", 32, 2002}, {3102, "远山", 32, 2003}}));
}

class RegisterTest : public IdTreeTest {
 protected:
  void SetUp() override {
    IdTreeTest::SetUp();
    Sql("insert into SubAccounts(LedgerId,AccountId,AccountName,Flag) values(1601,9001,'货车',1),"
        "(1601,9002,'机床',1),(1472,9101,'房租',1)");
    Sql("insert into FixedAssets(SubId,MemberId,Amount,SumofMoney,SalvageValue,PreciPeriod) "
        "values(9001,2001,1,3000,300,24),(9002,2002,2,800,80,10),(9001,2003,1,2500,250,12)");
    Sql("insert into DeferredExp(SubId,MemberId,SumofMoney,PreciPeriod) values(9101,2001,1200,12)");
  }

  RawAnswer List(int request, int mode, int member, int style, const std::string& year = "") {
    using B = wire::_REGISTER_LIST_BODY;
    return server.Request(request, Body(sizeof(B))
                                       .Text(VELK_FIELD(B, Year), year)
                                       .Int(VELK_FIELD(B, Mode), mode)
                                       .Int(VELK_FIELD(B, MemberId), member)
                                       .Int(VELK_FIELD(B, Style), style));
  }
  // Owner and asset of each record, "张三/货车".
  std::vector<std::string> Holdings(const RawAnswer& a, std::size_t width) {
    std::vector<std::string> out;
    for (const auto& r : Rows(a, width))
      out.push_back(Field(r, VELK_FIELD(_FIXEDASSET_ROW, MemberName)) + "/" +
                    Field(r, VELK_FIELD(_FIXEDASSET_ROW, AccountName)));
    return out;
  }
};

// Mode 0 lists the ledger's sub-accounts by name whoever holds them, with the owner and
// value fields zero; any other mode than 0 and 1 answers nothing.
TEST_F(RegisterTest, ModeZeroListsTheSubAccountsWithZeroValues) {
  const RawAnswer a = List(wire::REQ_ASSET_LIST, 0, 2001, 32);
  const auto rows = Rows(a, sizeof(_FIXEDASSET_ROW));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_FIXEDASSET_ROW, AccountName)), "货车");
  EXPECT_EQ(Field(rows[1], VELK_FIELD(_FIXEDASSET_ROW, AccountName)), "机床");
  for (const auto& field : {VELK_FIELD(_FIXEDASSET_ROW, Style), VELK_FIELD(_FIXEDASSET_ROW, MemberId),
                            VELK_FIELD(_FIXEDASSET_ROW, Amount), VELK_FIELD(_FIXEDASSET_ROW, PreciPeriod)})
    EXPECT_EQ(Field(rows[1], field), "0");
  EXPECT_EQ(Field(rows[1], VELK_FIELD(_FIXEDASSET_ROW, MemberName)), "");
  EXPECT_EQ(Field(rows[1], VELK_FIELD(_FIXEDASSET_ROW, SumofMoney)), "0.00");
  EXPECT_EQ(Field(rows[1], VELK_FIELD(_FIXEDASSET_ROW, SalvageValue)), "0.00");
  EXPECT_EQ(List(wire::REQ_ASSET_LIST, 2, 0, 0).status, 0);
}

// The owner filter: 0 takes every owner, a member itself, a directory every member below
// it at any depth; the records come by owner name, then asset name.
TEST_F(RegisterTest, TheOwnerFilterTakesAllOneMemberOrADirectorysSubtree) {
  const RawAnswer all = List(wire::REQ_ASSET_LIST, 1, 0, 0);
  EXPECT_EQ(Holdings(all, sizeof(_FIXEDASSET_ROW)), (std::vector<std::string>{"李四/机床", "王五/货车", "张三/货车"}));
  const RawAnswer directory = List(wire::REQ_ASSET_LIST, 1, 1001, 1);
  EXPECT_EQ(Holdings(directory, sizeof(_FIXEDASSET_ROW)), (std::vector<std::string>{"李四/机床", "张三/货车"}));
  const RawAnswer one = List(wire::REQ_ASSET_LIST, 1, 2003, 32);
  const auto rows = Rows(one, sizeof(_FIXEDASSET_ROW));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_FIXEDASSET_ROW, SumofMoney)), "2500.00");
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_FIXEDASSET_ROW, SalvageValue)), "250.00");
  EXPECT_EQ(IntField(rows[0], VELK_FIELD(_FIXEDASSET_ROW, PreciPeriod)), 12);
  EXPECT_EQ(IntField(rows[0], VELK_FIELD(_FIXEDASSET_ROW, Style)), 32);
}

// The updates change the named member's row only; a member who does not hold the asset
// changes nothing, and the answer is 0 all the same.
TEST_F(RegisterTest, UpdatesChangeOnlyTheNamedMembersRow) {
  using A = wire::_ASSET_UPDATE_BODY;
  auto assetUpdate = [&](int sub, int member) {
    return server.Request(wire::REQ_ASSET_UPDATE, Body(sizeof(A))
                                                      .Int(VELK_FIELD(A, SubId), sub)
                                                      .Int(VELK_FIELD(A, MemberId), member)
                                                      .Text(VELK_FIELD(A, SalvageValue), "123.456")
                                                      .Int(VELK_FIELD(A, PreciPeriod), 6));
  };
  EXPECT_EQ(assetUpdate(9001, 2001).status, 0);
  EXPECT_EQ(assetUpdate(9002, 2001).status, 0);
  EXPECT_EQ(IntOf("select count(*) from FixedAssets where SalvageValue=123.46 and PreciPeriod=6"), 1);
  EXPECT_EQ(IntOf("select PreciPeriod from FixedAssets where SubId=9001 and MemberId=2003"), 12);

  using D = wire::_DEFERRED_UPDATE_BODY;
  EXPECT_EQ(server
                .Request(wire::REQ_DEFERRED_UPDATE, Body(sizeof(D))
                                                        .Int(VELK_FIELD(D, SubId), 9101)
                                                        .Int(VELK_FIELD(D, MemberId), 2001)
                                                        .Int(VELK_FIELD(D, PreciPeriod), 3))
                .status,
            0);
  EXPECT_EQ(IntOf("select PreciPeriod from DeferredExp"), 3);
}

// A salvage value too small for a cent once wrote its digits past a buffer and stored
// garbage (92233720368547758.07): it stores 0.00. One beyond its field is refused, and the
// asset keeps what it had.
TEST_F(RegisterTest, ASalvageValueIsStoredInCentsOrRefusedWhenItExceedsItsField) {
  using A = wire::_ASSET_UPDATE_BODY;
  auto salvage = [&](const char* text) {
    return server.Request(wire::REQ_ASSET_UPDATE, Body(sizeof(A))
                                                      .Int(VELK_FIELD(A, SubId), 9001)
                                                      .Int(VELK_FIELD(A, MemberId), 2001)
                                                      .Text(VELK_FIELD(A, SalvageValue), text)
                                                      .Int(VELK_FIELD(A, PreciPeriod), 6));
  };
  const std::string row =
      "select printf('%.2f',SalvageValue)||'/'||PreciPeriod from FixedAssets where SubId=9001 "
      "and MemberId=2001";
  for (const char* tiny : {"1e-70", "4.9e-324", "-4.9e-324"}) {
    ASSERT_EQ(salvage("250").status, 0);
    EXPECT_EQ(salvage(tiny).status, 0) << tiny;
    EXPECT_EQ(TextOf(row), "0.00/6") << tiny;
  }
  ASSERT_EQ(salvage("250").status, 0);
  for (const char* huge : {"1e17", "1e400", "99999999999.99", "nan"}) {
    const RawAnswer a = salvage(huge);
    EXPECT_EQ(a.status, -5011201) << huge;
    EXPECT_EQ(a.Message(), "金额超出允许的范围！");
    EXPECT_EQ(TextOf(row), "250.00/6") << huge;
  }
}

// The deferred-item register of a closed year is read from its archive; the current year's
// rows do not show there.
TEST_F(RegisterTest, AClosedYearsRegisterIsReadFromItsArchive) {
  MakeArchive("2023");
  WithArchive("2023", [](store::Database& db) {
    db.Exec("insert into y2023.Members(MemberId,MemberName,Style,ParentId) values(2001,'张三',32,0)");
    db.Exec(
        "insert into y2023.SubAccounts(LedgerId,AccountId,AccountName,Flag) "
        "values(1472,9102,'装修',1)");
    db.Exec(
        "insert into y2023.DeferredExp(SubId,MemberId,SumofMoney,PreciPeriod) "
        "values(9102,2001,600,6)");
  });
  const RawAnswer old = List(wire::REQ_DEFERRED_LIST, 1, 0, 0, "2023");
  const auto rows = Rows(old, sizeof(_DEFERREDITEM_ROW));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_DEFERREDITEM_ROW, AccountName)), "装修");
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_DEFERREDITEM_ROW, SumofMoney)), "600.00");
  EXPECT_EQ(IntField(rows[0], VELK_FIELD(_DEFERREDITEM_ROW, PreciPeriod)), 6);

  const RawAnswer current = List(wire::REQ_DEFERRED_LIST, 1, 1001, 1);
  const auto now = Rows(current, sizeof(_DEFERREDITEM_ROW));
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(Field(now[0], VELK_FIELD(_DEFERREDITEM_ROW, AccountName)), "房租");
}

}  // namespace
}  // namespace velk::testing
