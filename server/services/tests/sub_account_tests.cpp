// Sub-account upkeep and the ledger and sub-account lists over the request protocol
// (50101, 50111, 50121, 50141, 50142): the id kinds and the storage area's three rows, the
// refusals with their messages and without a notice, the rows by request only being
// changed, deletion refused while anything still holds the sub-account, and the lists'
// orders, also of a closed year.
#include <gtest/gtest.h>

#include "server/services/sub_accounts.h"
#include "server/testing/base_record_requests.h"
#include "server/testing/server_books.h"
#include "wire/account_records.h"
#include "wire/notices.h"

namespace velk::testing {
namespace {

using wire::_SUBACCOUNT_ROW;

class SubAccountTest : public ServerBooksTest {
 protected:
  void SetUp() override {
    ServerBooksTest::SetUp();
    server.ClearNotices();
  }

  RawAnswer Create(int ledger, const std::string& name, const std::string& remark = "") {
    using B = wire::_SUBACC_CREATE_BODY;
    return server.Request(wire::REQ_SUBACC_CREATE, Body(sizeof(B))
                                                       .Int(VELK_FIELD(B, LedgerId), ledger)
                                                       .Text(VELK_FIELD(B, AccountName), name)
                                                       .Text(VELK_FIELD(B, Remark), remark)
                                                       .Tail("  出纳  "));
  }
  RawAnswer Update(int ledger, long long account, const std::string& name) {
    using B = wire::_SUBACC_UPDATE_BODY;
    return server.Request(wire::REQ_SUBACC_UPDATE, Body(sizeof(B))
                                                       .Int(VELK_FIELD(B, LedgerId), ledger)
                                                       .Int(VELK_FIELD(B, AccountId), account)
                                                       .Text(VELK_FIELD(B, AccountName), name)
                                                       .Text(VELK_FIELD(B, Remark), "改过")
                                                       .Tail());
  }
  RawAnswer Delete(int ledger, long long account) {
    using B = wire::_SUBACC_DELETE_BODY;
    return server.Request(wire::REQ_SUBACC_DELETE,
                          Body(sizeof(B)).Int(VELK_FIELD(B, LedgerId), ledger).Int(VELK_FIELD(B, AccountId), account));
  }
  RawAnswer List(const std::string& year, int ledger) {
    using B = wire::_SUBACC_LIST_BODY;
    return server.Request(wire::REQ_SUBACC_LIST,
                          Body(sizeof(B)).Text(VELK_FIELD(B, Year), year).Int(VELK_FIELD(B, LedgerId), ledger));
  }
  std::vector<std::string> ListedNames(const std::string& year, int ledger) {
    std::vector<std::string> names;
    const RawAnswer a = List(year, ledger);
    for (const auto& row : Rows(a, sizeof(_SUBACCOUNT_ROW)))
      names.push_back(Field(row, VELK_FIELD(_SUBACCOUNT_ROW, AccountName)));
    return names;
  }
  long long NewestAccount(int ledger) {
    return IntOf("select max(AccountId) from SubAccounts where Flag=1 and LedgerId=" + std::to_string(ledger));
  }
};

// Each ledger draws its ids from its own kind; a storage area appears under 1405, 1261 and
// 1271 with one id, so consignments out of and into it have their sub-accounts. Names are
// trimmed, the editor recorded, and notice 150 follows.
TEST_F(SubAccountTest, ANewSubAccountTakesItsLedgersIdKind) {
  ExpectChanged(server, Create(1405, "  一号库  ", " 楼下 "), wire::NOTICE_SUBACC);
  const long long area = NewestAccount(1405);
  EXPECT_EQ(IntOf("select LastAllocStorageId from SystemPara"), 1);
  EXPECT_EQ(IntOf("select count(*) from SubAccounts where AccountId=" + std::to_string(area) +
                  " and LedgerId in (1405,1261,1271) and AccountName='一号库' and Remark='楼下' "
                  "and LastEditName='出纳' and Flag=1"),
            3);

  ExpectChanged(server, Create(6601, "差旅费"), wire::NOTICE_SUBACC);
  EXPECT_EQ(std::to_string(NewestAccount(6601)).substr(0, 1), "3");
  ExpectChanged(server, Create(1601, "货车"), wire::NOTICE_SUBACC);
  ExpectChanged(server, Create(1472, "房租"), wire::NOTICE_SUBACC);
  EXPECT_EQ(IntOf("select LastAllocAssetId from SystemPara"), 2);
  EXPECT_EQ(IntOf("select count(*) from SubAccounts where LedgerId=1601"), 1);
}

// Refusals of 50101 and 50111, each with its own status and message, no row and no notice.
TEST_F(SubAccountTest, CreatingAndRenamingRefuseEmptyNamesAndMissingIds) {
  ExpectRefused(server, Create(1001, "   "), -5010101, "名称不能为空！");
  ExpectRefused(server, Create(0, "现金户"), -5010103, "总账科目编号不能为空！");
  Sql("update SystemPara set LastAllocAssetYear=substr(CurrentSystemTime,1,4),"
      "LastAllocAssetId=999999");
  ExpectRefused(server, Create(1001, "现金户"), -5010104, "记录数达到系统设定的上限！");
  EXPECT_EQ(IntOf("select count(*) from SubAccounts where Flag=1"), 0);

  ExpectRefused(server, Update(1001, 5, ""), -5014301, "明细科目名称不能为空！");
  ExpectRefused(server, Update(1001, 0, "现金户"), -5014302, "总账科目和明细科目不能为空！");
}

// Renaming changes the named ledger's row only, keeps blanks as sent, and never touches the
// fixed sub-accounts that came with the database.
TEST_F(SubAccountTest, RenamingChangesOnlyTheNamedRowMadeByRequest) {
  ASSERT_EQ(Create(1405, "一号库").status, 0);
  const long long area = NewestAccount(1405);
  EXPECT_EQ(Update(1405, area, "  ").status, 0);
  EXPECT_EQ(TextOf("select AccountName from SubAccounts where LedgerId=1405"), "  ");
  EXPECT_EQ(TextOf("select AccountName from SubAccounts where LedgerId=1261"), "一号库");

  EXPECT_EQ(Update(6601, wire::SUBACC_DEPRECIATION, "改名").status, 0);
  EXPECT_EQ(TextOf("select AccountName from SubAccounts where LedgerId=6601 and AccountId=" +
                   std::to_string(wire::SUBACC_DEPRECIATION)),
            "固定资产折旧");
}

// A sub-account that vouchers, the running balances or any holding still name cannot be
// deleted; deleting a free one removes only the named ledger's row.
TEST_F(SubAccountTest, DeletionIsRefusedWhileAnythingStillHoldsTheSubAccount) {
  ExpectRefused(server, Delete(1001, 0), -5014403, "总账科目编号和明细科目不能为空！");
  struct Holding {
    int ledger;
    const char* row;  // a row naming sub-account 71 of the ledger
    int status;
  };
  const Holding holdings[] = {
      {1001, "insert into Vouchers(VoucherId,LedgerId,SubId) values('202403000001',1001,71)", -5014401},
      {1002, "insert into FinancialSheet(LedgerId,SubId,CountDate) values(1002,71,'2024-03-01')", -5014402},
      {1601, "insert into FixedAssets(SubId,MemberId,Amount,SumofMoney) values(71,5,1,10)", -5014405},
      {1472, "insert into DeferredExp(SubId,MemberId,SumofMoney) values(71,5,10)", -5014405},
      {1405, "insert into InvcBills(BillId,SubId,InvtId,Amount) values('20240301001001',71,1,2)", -5014405},
      {1405, "insert into InvtSheet(TakeDate,SubId,InventoryId,Closing) values('2024-03-01',71,1,2)", -5014405},
      {1123, "insert into OstrelData(LedgerId,SubId,SumofMoney) values(1123,71,5)", -5014405},
  };
  const std::string messages[] = {"总账科目和明细科目已经存在凭证表中，不能被删除！",
                                  "总账科目和明细科目已经存在财务统计表中，不能被删除！",
                                  server::MSG_SUBACC_STILL_HELD};
  for (const Holding& h : holdings) {
    SCOPED_TRACE(h.ledger);
    Sql("insert into SubAccounts(LedgerId,AccountId,AccountName,Flag) values(?,71,'占用',1)", h.ledger);
    Sql(h.row);
    const RawAnswer a = Delete(h.ledger, 71);
    ExpectRefused(server, a, h.status, messages[h.status == -5014401 ? 0 : h.status == -5014402 ? 1 : 2]);
  }

  ASSERT_EQ(Create(1405, "二号库").status, 0);
  const long long area = NewestAccount(1405);
  EXPECT_EQ(Delete(1405, area).status, 0);
  EXPECT_EQ(IntOf("select count(*) from SubAccounts where AccountId=" + std::to_string(area)), 2);
  EXPECT_EQ(Delete(6601, wire::SUBACC_BAD_DEBT).status, 0);  // fixed: stays
  EXPECT_EQ(IntOf("select count(*) from SubAccounts where AccountId=" + std::to_string(wire::SUBACC_BAD_DEBT)), 1);
}

// The ledger list answers every ledger for style 0 in the table's order, and only the asset
// side for style 1, in 631-byte records.
TEST_F(SubAccountTest, TheLedgerListAnswersAllOrOneSide) {
  using R = wire::_LEDGER_ITEM_ROW;
  auto list = [&](int style) {
    return server.Request(wire::REQ_LEDGER_LIST, Body(sizeof(wire::_LEDGER_LIST_BODY)).Int({0, 4}, style));
  };
  const RawAnswer allLedgers = list(0), assetLedgers = list(1);  // the rows read into these
  const auto all = Rows(allLedgers, sizeof(R));
  ASSERT_EQ(all.size(), 24u);
  EXPECT_EQ(IntField(all[0], VELK_FIELD(R, LedgerId)), 1001);
  EXPECT_EQ(Field(all[0], VELK_FIELD(R, LedgerName)), "现金");
  EXPECT_EQ(IntField(all[23], VELK_FIELD(R, LedgerId)), 6711);
  const auto assets = Rows(assetLedgers, sizeof(R));
  EXPECT_EQ(assets.size(), 10u);
  for (const auto& r : assets) EXPECT_EQ(IntField(r, VELK_FIELD(R, Style)), 1);
}

// The sub-account list sorts expense items by remark, then id, every other ledger by name
// in GBK order; the year text of a closed year reads that year's archive.
TEST_F(SubAccountTest, TheSubAccountListSortsPerLedgerAndReadsClosedYears) {
  for (const char* name : {"中国银行", "工商银行", "建设银行"}) ASSERT_EQ(Create(1002, name).status, 0);
  EXPECT_EQ(ListedNames("", 1002), (std::vector<std::string>{"工商银行", "建设银行", "中国银行"}));
  Sql("insert into SubAccounts(LedgerId,AccountId,AccountName,Remark,Flag) "
      "values(6601,30000009,'乙','A',1),(6601,30000008,'甲','A',1)");
  EXPECT_EQ(ListedNames("CUR", 6601), (std::vector<std::string>{"固定资产折旧", "待摊摊销", "坏帐计提", "甲", "乙"}));
  EXPECT_EQ(List("", 1271).status, 0);
  EXPECT_TRUE(List("", 1271).body.empty());

  MakeArchive("2023");
  WithArchive("2023", [](store::Database& db) {
    db.Exec(
        "insert into y2023.SubAccounts(LedgerId,AccountId,AccountName,Remark,Flag) "
        "values(1002,9,'旧户','',1)");
  });
  EXPECT_EQ(ListedNames("2023", 1002), std::vector<std::string>{"旧户"});
  EXPECT_EQ(ListedNames("2022", 1002).size(), 3u);  // no such year: the current one
}

}  // namespace
}  // namespace velk::testing
