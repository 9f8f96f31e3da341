// The server's own schema: a fresh keyed database gets every table and column the handlers'
// SQL names, with the right storage class, and the rows a new database comes with.
#include "server/core/schema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/database.h"
#include "platform/store/record_reader.h"
#include "server/testing/temp_folder.h"

namespace velk::server {
namespace {

namespace fs = std::filesystem;
using store::CRecordReader;
using store::Database;

constexpr const char* kKey = "schema test key";

// Every table with its columns, written from the table descriptions of the database: the
// handlers' statements name these. 'I' integer (long, yes/no), 'R' real (money), 'T' text.
const std::map<std::string, std::string>& ExpectedTables() {
  static const std::map<std::string, std::string> tables = {
      {"SystemPara",
       "CreateTime T, CurrentSystemTime T, IsAccEstablished I, CurrentAccDate T, OstrelDate T, "
       "LastAllocMembYear T, LastAllocMembId I, LastAllocBsRlYear T, LastAllocBsRlId I, "
       "LastAllocInvtYear T, LastAllocInvtId I, LastAllocAssetYear T, LastAllocAssetId I, "
       "LastAllocSalAccYear T, LastAllocSalAccId I, LastAllocStorageYear T, "
       "LastAllocStorageId I, LastAllocInvcBillDate T, LastAllocInvcBillId I, "
       "LastAllocInvtBillMonth T, LastAllocInvtBillId I, LastAllocVchMonth T, LastAllocVchId I, "
       "LastAllocRecvItemYear T, LastAllocRecvItemId I"},
      {"Years", "TheYear T, IsCurrent I"},
      {"Members",
       "MemberId I, MemberName T, Style I, ParentId I, CreateTime T, WorkState I, Flag I, "
       "LastEditName T, LastEditTime T"},
      {"WGroupMembers", "WGroupId I, MemberId I"},
      {"Employees", "EmployeeId I, EmployeeName T"},
      {"CommModes", "CommModeId I, CommModeName T, OrderID I"},
      {"EmplCommList", "AccountId I, EmployeeId I, CommModeId I, Account T, Remark T"},
      {"BsRelations",
       "BsRelationId I, BsRelationName T, Style I, ParentId I, CreateTime T, ChargeId I, "
       "CardId T, Address T, postcode T, Remark T, Flag I, LastEditName T, LastEditTime T"},
      {"Inventories",
       "InventoryId I, InventoryName T, Style I, ParentId I, Model T, Unit T, BarCode T, "
       "Maker T, Descript T, CreateTime T, Flag I, LastEditName T, LastEditTime T"},
      {"LedgerAccounts", "LedgerId I, LedgerName T, Style I, Remark T"},
      {"SubAccounts",
       "LedgerId I, AccountId I, AccountName T, Remark T, Flag I, CreateTime T, "
       "LastEditName T, LastEditTime T"},
      {"OstrelData",
       "LedgerId I, SubId I, MemberId I, BsRelationId I, InventoryId I, SumofMoney R, "
       "Amount I, AmtPeriod I, SalvageValue R"},
      {"InvcBills",
       "BillId T, OpId I, MakerId I, MakeTime T, BusinessType I, BsRlId I, PaymentMode I, "
       "Descript T, ActionType I, SubId I, InvtId I, Remark T, Amount I, SumofMoney R, "
       "ReverseId T"},
      {"InvtBills",
       "BillId T, OpId I, MakerId I, MakeTime T, BusinessType I, BsRlId I, PaymentMode I, "
       "Descript T, ActionType I, SubId I, InvtId I, Remark T, Amount I, SumofMoney R, "
       "ReverseId T, VerifyId I, VerifyTime T, IsReversed I"},
      {"AccInvtBills",
       "BillId T, OpId I, MakerId I, MakeTime T, BusinessType I, BsRlId I, PaymentMode I, "
       "Descript T, ActionType I, SubId I, InvtId I, Remark T, Amount I, SumofMoney R, "
       "ReverseId T, VerifyId I, VerifyTime T, IsReversed I"},
      {"InvtDetail",
       "Id I, KeepTime T, BillId T, SubId I, InventoryId I, BusinessType I, ActionType I, "
       "Amount I, Descript T"},
      {"InvtSheet",
       "TakeDate T, SubId I, InventoryId I, Opening I, Purchasing I, Selling I, Merging I, "
       "Spliting I, Gain I, Lost I, ConsignmentIn I, ConsignmentOut I, AllocIn I, AllocOut I, "
       "Closing I, IdString T"},
      {"ConsignSheet",
       "TakeDate T, SubId I, InventoryId I, BsRelationId I, OpenIn I, OpenOut I, DebitIn I, "
       "DebitOut I, CreditIn I, CreditOut I, CloseIn I, CloseOut I, IdString T"},
      {"Vouchers",
       "VoucherId T, TabId I, LineId I, KeepTime T, AccDate T, MakerId I, BillId T, "
       "ServiceDate T, Descript T, LedgerId I, SubId I, MemberId I, BsRelationId I, "
       "InventoryId I, ActionType I, Amount I, SumofMoney R, Remark T, IsReversed I, "
       "ReverseId T, Flag I, RecvItemId T"},
      {"FinancialSheet",
       "CountDate T, LedgerId I, SubId I, MemberId I, BsRelationId I, InventoryId I, "
       "OpenAmount I, DebitAmount I, CreditAmount I, CloseAmount I, OpenSum R, DebitSum R, "
       "CreditSum R, CloseSum R, IdString T"},
      {"Receivables",
       "CountDate T, RecvItemId T, BsRelationId I, MemberId I, InventoryId I, Descript T, "
       "Style I, Amount I, SumofMoney R"},
      {"FixedAssets",
       "SubId I, MemberId I, Amount I, SumofMoney R, SalvageValue R, PreciPeriod I, "
       "OrgAmount I, OrgCost R, OrgPeriod I"},
      {"DeferredExp", "SubId I, MemberId I, SumofMoney R, PreciPeriod I, OrgCost R, OrgPeriod I"},
      {"MovAvgCosts", "InventoryId I, MovAvgCost R"},
  };
  return tables;
}

// "A T, B I" -> {A: 'T', B: 'I'}
std::map<std::string, char> ParseColumns(const std::string& list) {
  std::map<std::string, char> columns;
  std::istringstream in(list);
  std::string name, type;
  while (in >> name >> type) columns[name] = type[0];
  return columns;
}

// The storage class a declared type gives in SQLite (affinity rules).
char AffinityLetter(std::string declared) {
  for (char& c : declared) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  if (declared.find("INT") != std::string::npos) return 'I';
  if (declared.find("TEXT") != std::string::npos || declared.find("CHAR") != std::string::npos) return 'T';
  if (declared.find("REAL") != std::string::npos || declared.find("DOUB") != std::string::npos) return 'R';
  return '?';
}

std::map<std::string, char> ActualColumns(Database& db, const std::string& schema, const std::string& table) {
  std::map<std::string, char> columns;
  auto s = db.Prepare("PRAGMA " + schema + ".table_info(" + table + ")");
  while (s.Step()) columns[s.Text(1)] = AffinityLetter(s.Text(2));
  return columns;
}

std::set<std::string> ActualTables(Database& db, const std::string& schema) {
  std::set<std::string> tables;
  auto s = db.Prepare("select name from " + schema + ".sqlite_master where type='table' and name<>'sqlite_sequence'");
  while (s.Step()) tables.insert(s.Text(0));
  return tables;
}

long long Count(Database& db, const std::string& sql) {
  auto s = db.Prepare(sql);
  return s.Step() ? s.Int(0) : -1;
}

class SchemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = velk::testing::MakeTempFolder("velk-schema");
    db_.Open((dir_ / "Current.db").string(), kKey, true);
  }
  void TearDown() override {
    db_.Close();
    fs::remove_all(dir_);
  }

  // Every table of `schema` holds exactly the expected columns with their storage classes.
  void ExpectEveryTableAndColumn(const std::string& schema) {
    std::set<std::string> expectedTables;
    for (const auto& [table, columns] : ExpectedTables()) {
      expectedTables.insert(table);
      EXPECT_EQ(ActualColumns(db_, schema, table), ParseColumns(columns)) << schema << "." << table;
    }
    EXPECT_EQ(ActualTables(db_, schema), expectedTables) << schema;
  }

  fs::path dir_;
  Database db_;
};

// A missing, misspelled or mistyped column (money stored as an integer, say) would surface
// only when a handler's statement first touches it; this names it at once.
TEST_F(SchemaTest, AFreshDatabaseHasEveryTableWithEveryColumnAndItsType) {
  CreateSchema(db_);
  ExpectEveryTableAndColumn("main");
  std::vector<std::string> names = SchemaTableNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 24u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), ActualTables(db_, "main"));
}

// Handlers write names in other cases (ledgerAccounts, SumOfMoney, InventoryID, flag);
// SQLite must accept them all.
TEST_F(SchemaTest, TableAndColumnNamesAreMatchedWhateverTheirCase) {
  CreateSchema(db_);
  EXPECT_NO_THROW(db_.Exec("insert into ostrelData(LedgerID,SumOfMoney,InventoryID) values(1,2,3)"));
  EXPECT_EQ(Count(db_, "select count(*) from OSTRELDATA where inventoryid=3 and sumofmoney=2"), 1);
  EXPECT_EQ(Count(db_, "select count(*) from ledgerAccounts where style=1"), 10);
}

// A new database starts without SystemPara (the first-start initialisation writes it) and
// without any business data; only the shipped reference tables hold rows.
TEST_F(SchemaTest, AFreshDatabaseHoldsOnlyTheReferenceRows) {
  CreateSchema(db_);
  const std::set<std::string> seeded = {"LedgerAccounts", "SubAccounts", "CommModes", "Employees"};
  for (const std::string& table : SchemaTableNames()) {
    long long rows = Count(db_, "select count(*) from " + table);
    if (seeded.count(table)) {
      EXPECT_GT(rows, 0) << table;
    } else {
      EXPECT_EQ(rows, 0) << table;
    }
  }
}

// Every ledger code the server names must exist with its name, and on the right side: the
// balance check of the establishing counts Style 1 as assets, and the opening-accounts
// client lists Style 1, 2 and 4 as assets, liabilities and owners' equity.
TEST_F(SchemaTest, TheChartOfAccountsHoldsEveryLedgerTheServerNamesOnItsSide) {
  CreateSchema(db_);
  struct Ledger {
    int id;
    const char* name;
    int style;
  };
  const Ledger expected[] = {
      {1001, "现金", 1},       {1002, "银行存款", 1},       {1122, "应收帐款与票据", 1}, {1123, "预付帐款", 1},
      {1221, "其他应收款", 1}, {1261, "委托商品", 1},       {1271, nullptr, 1},          {1405, "库存商品", 1},
      {1472, "待摊项目", 1},   {1601, "固定资产", 1},       {2001, "融资借款", 2},       {2202, "应付帐款与票据", 2},
      {2203, "预收帐款", 2},   {2241, "其他应付款", 2},     {4001, "实收资本", 4},       {4103, "本年利润", 4},
      {4104, "利润分配", 4},   {6001, "营业和销售收入", 6}, {6301, "营业外收入", 6},     {6401, "营业和销售成本", 6},
      {6403, "税金及附加", 6}, {6601, "经营管理费用", 6},   {6603, "财务费用", 6},       {6711, "营业外支出", 6},
  };
  CRecordReader r;
  for (const Ledger& l : expected) {
    r.Open(db_, "select * from LedgerAccounts where LedgerId=?", l.id);
    ASSERT_EQ(r.RecordCount(), 1) << l.id;
    if (l.name) {
      EXPECT_EQ(r.GetString("LedgerName"), l.name) << l.id;
    }
    EXPECT_FALSE(r.GetString("LedgerName").empty()) << l.id;
    EXPECT_EQ(r.GetInt("Style"), l.style) << l.id;
  }
  // The ledger list answers rows in the database's order: keep the chart in code order.
  r.Open(db_, "select LedgerId from LedgerAccounts");
  int previous = 0;
  for (; !r.IsEOF(); r.MoveNext()) {
    EXPECT_GT(r.GetInt("LedgerId"), previous);
    previous = r.GetInt("LedgerId");
  }
}

// The month-end closes revenue and cost per fixed sub-account and the automatic
// depreciation and amortisation book to 20000001/20000002; the rows must be there, and not
// with Flag 1, which the first-start initialisation deletes and requests may change.
TEST_F(SchemaTest, TheFixedSubAccountsComeWithTheDatabaseAndAreNotRequestRows) {
  CreateSchema(db_);
  struct Sub {
    int ledger;
    int id;
    const char* name;
  };
  const Sub expected[] = {
      {6001, 10000001, "营业收入"},     {6001, 10000002, "商品销售收入"}, {6001, 10000003, "在途营业收入"},
      {6001, 10000004, "在途销售收入"}, {6401, 10000001, "营业成本"},     {6401, 10000002, "商品销售成本"},
      {6401, 10000003, nullptr},        {6401, 10000004, "在途销售成本"}, {6603, 10000001, "利息收入"},
      {6603, 10000002, "利息支出"},     {6603, 10000003, "汇兑损益"},     {6603, 10000004, "其他"},
      {6601, 20000001, "固定资产折旧"}, {6601, 20000002, "待摊摊销"},     {6601, 20000003, "坏帐计提"},
  };
  CRecordReader r;
  for (const Sub& s : expected) {
    r.Open(db_, "select * from SubAccounts where LedgerId=? and AccountId=?", s.ledger, s.id);
    ASSERT_EQ(r.RecordCount(), 1) << s.ledger << "/" << s.id;
    if (s.name) {
      EXPECT_EQ(r.GetString("AccountName"), s.name) << s.ledger << "/" << s.id;
    }
    EXPECT_FALSE(r.GetString("AccountName").empty());
    EXPECT_NE(r.GetInt("Flag"), 1) << s.ledger << "/" << s.id;
  }
  EXPECT_EQ(Count(db_, "select count(*) from SubAccounts"), 15);
  db_.Exec("delete from SubAccounts where flag=1");
  EXPECT_EQ(Count(db_, "select count(*) from SubAccounts"), 15);
}

// The communication-mode list and the employee checks of the account requests read these.
TEST_F(SchemaTest, CommunicationModesAndEmployeesComeWithTheDatabase) {
  CreateSchema(db_);
  CRecordReader r;
  r.Open(db_, "select * from CommModes order by OrderID");
  ASSERT_GT(r.RecordCount(), 0);
  std::set<int> ids;
  for (; !r.IsEOF(); r.MoveNext()) {
    EXPECT_FALSE(r.GetString("CommModeName").empty());
    EXPECT_TRUE(ids.insert(r.GetInt("CommModeId")).second) << "duplicate CommModeId";
  }
  r.Open(db_, "select * from Employees");
  ASSERT_GT(r.RecordCount(), 0);
  EXPECT_FALSE(r.GetString("EmployeeName").empty());
}

// Establishing the accounts leaves columns out of its inserts (InvtSheet without the
// consignment columns) and later steps add to them; a NULL there would poison the
// running quantity. Number columns left out must read 0.
TEST_F(SchemaTest, NumberColumnsLeftOutOfAnInsertHoldZeroNotNull) {
  CreateSchema(db_);
  db_.Exec(
      "insert into InvtSheet(TakeDate,SubId,InventoryId,Opening,Closing,IdString) "
      "values('2024-01-01',1,2,5,5,'12')");
  db_.Exec("update InvtSheet set ConsignmentIn=ConsignmentIn+3,Closing=Closing+3");
  CRecordReader r;
  r.Open(db_,
         "select ConsignmentIn,Closing,Opening+Purchasing-Selling+ConsignmentIn as Calc "
         "from InvtSheet");
  ASSERT_EQ(r.RecordCount(), 1);
  EXPECT_EQ(r.GetInt("ConsignmentIn"), 3);
  EXPECT_EQ(r.GetInt("Calc"), 8);
  db_.Exec("insert into SystemPara(CreateTime) values('2024-01-01 00:00:00')");
  EXPECT_EQ(Count(db_,
                  "select count(*) from SystemPara where IsAccEstablished=0 and "
                  "LastAllocVchId=0"),
            1);
  db_.Exec("insert into FinancialSheet(CountDate,LedgerId) values('2024-01-01',1001)");
  EXPECT_EQ(Count(db_, "select count(*) from FinancialSheet where CloseSum+DebitSum=0"), 1);
}

// The stock detail numbers its rows itself, and restarts after its rows and its sequence
// are removed (the establishing does that); a communication account's id is given by the
// database and read back after the insert.
TEST_F(SchemaTest, CounterColumnsAreNumberedByTheDatabaseAndCanRestart) {
  CreateSchema(db_);
  db_.Exec("insert into InvtDetail(BillId,Amount) values('A',1)");
  db_.Exec("insert into InvtDetail(BillId,Amount) values('B',1)");
  EXPECT_EQ(Count(db_, "select max(Id) from InvtDetail"), 2);
  db_.Exec("delete from InvtDetail");
  db_.Exec("insert into InvtDetail(BillId,Amount) values('C',1)");
  EXPECT_EQ(Count(db_, "select Id from InvtDetail"), 3);  // no reuse while the sequence stays
  db_.Exec("delete from InvtDetail");
  db_.Exec("delete from sqlite_sequence where name='InvtDetail'");
  db_.Exec("insert into InvtDetail(BillId,Amount) values('D',1)");
  EXPECT_EQ(Count(db_, "select Id from InvtDetail"), 1);

  db_.Exec("insert into EmplCommList(EmployeeId,CommModeId,Account) values(1,1,'x')");
  EXPECT_EQ(db_.LastInsertId(), 1);
  EXPECT_EQ(Count(db_, "select AccountId from EmplCommList"), 1);
}

// Lists sort names in GBK order, which puts common characters in pinyin order (阿 a,
// 李 li, 张 zhang); byte order of UTF-8 would give 张 before 李.
TEST_F(SchemaTest, NameColumnsSortInPinyinOrder) {
  CreateSchema(db_);
  const char* names[] = {"张三", "阿明", "李四"};
  for (int i = 0; i < 3; ++i) {
    db_.Exec("insert into Members(MemberId,MemberName,Style) values(?,?,32)", i + 1, names[i]);
    db_.Exec("insert into BsRelations(BsRelationId,BsRelationName,Style) values(?,?,32)", i + 1, names[i]);
    db_.Exec("insert into Inventories(InventoryId,InventoryName,Style) values(?,?,32)", i + 1, names[i]);
    db_.Exec(
        "insert into SubAccounts(LedgerId,AccountId,AccountName,Remark,Flag) "
        "values(1001,?,?,?,1)",
        i + 1, names[i], names[i]);
  }
  const std::vector<std::string> wanted = {"阿明", "李四", "张三"};
  for (const char* sql : {"select MemberName from Members order by MemberName",
                          "select BsRelationName from BsRelations order by BsRelationName",
                          "select InventoryName from Inventories order by InventoryName",
                          "select AccountName from SubAccounts where LedgerId=1001 "
                          "order by AccountName",
                          "select Remark from SubAccounts where LedgerId=1001 order by Remark"}) {
    std::vector<std::string> got;
    auto s = db_.Prepare(sql);
    while (s.Step()) got.push_back(s.Text(0));
    EXPECT_EQ(got, wanted) << sql;
  }
}

// The year-end makes a closed year's archive in an attached file: the same tables there,
// empty when asked (it then copies every table), and the current database untouched.
TEST_F(SchemaTest, TheSchemaCanBeMadeInAnAttachedArchive) {
  CreateSchema(db_);
  db_.Exec("insert into Vouchers(VoucherId) values('202401000001')");
  db_.Attach((dir_ / "2024.db").string(), "y2024", kKey);
  db_.Begin();
  CreateSchema(db_, "y2024", SeedRows::kNone);
  for (const std::string& table : SchemaTableNames()) {
    EXPECT_EQ(Count(db_, "select count(*) from y2024." + table), 0) << table;
    db_.Exec("insert into y2024." + table + " select * from main." + table);
  }
  db_.Commit();
  ExpectEveryTableAndColumn("y2024");
  EXPECT_EQ(Count(db_, "select count(*) from y2024.LedgerAccounts"),
            Count(db_, "select count(*) from main.LedgerAccounts"));
  EXPECT_EQ(Count(db_, "select count(*) from y2024.Vouchers"), 1);
  EXPECT_EQ(Count(db_, "select count(*) from main.SubAccounts"), 15);
  db_.Detach("y2024");

  // With the seed rows, an archive is a whole new year's database of its own.
  db_.Attach((dir_ / "2025.db").string(), "y2025", kKey);
  CreateSchema(db_, "y2025");
  EXPECT_EQ(Count(db_, "select count(*) from y2025.SubAccounts"), 15);
  db_.Detach("y2025");
}

// The schema name becomes part of the SQL text, so only a plain identifier may pass; a
// refused name must leave nothing behind.
TEST_F(SchemaTest, ASchemaNameThatIsNotAPlainIdentifierIsRefused) {
  for (const char* bad : {"", "2024", "y-2024", "y 2024", "main;drop table x", "main.x", "y\"2024", "\xE5\xB9\xB4"}) {
    EXPECT_THROW(CreateSchema(db_, bad), store::DbError) << bad;
  }
  EXPECT_TRUE(ActualTables(db_, "main").empty());
  EXPECT_THROW(CreateSchema(db_, "nosuchalias"), store::DbError);
  EXPECT_TRUE(ActualTables(db_, "main").empty());
}

// Making the schema is all or nothing, also inside a caller's transaction: a second run on
// the same database fails without touching the first one's rows or the open transaction.
TEST_F(SchemaTest, AFailedCreationLeavesTheDatabaseAsItWas) {
  CreateSchema(db_);
  EXPECT_THROW(CreateSchema(db_), store::DbError);
  EXPECT_EQ(Count(db_, "select count(*) from LedgerAccounts"), 24);

  db_.Begin();
  db_.Exec("insert into Years(TheYear,IsCurrent) values('2024',1)");
  EXPECT_THROW(CreateSchema(db_), store::DbError);
  EXPECT_TRUE(db_.InTransaction());
  db_.Commit();
  EXPECT_EQ(Count(db_, "select count(*) from Years"), 1);
  EXPECT_EQ(Count(db_, "select count(*) from SubAccounts"), 15);

  // A failure at the last table takes back the 23 made before it.
  db_.Attach((dir_ / "2023.db").string(), "y2023", kKey);
  db_.ExecScript("CREATE TABLE y2023.MovAvgCosts(InventoryId INTEGER)");
  EXPECT_THROW(CreateSchema(db_, "y2023"), store::DbError);
  EXPECT_EQ(ActualTables(db_, "y2023"), std::set<std::string>{"MovAvgCosts"});
  db_.Detach("y2023");
}

// The running sheets, vouchers and bills grow for a whole year; their lookups by key,
// number and date must not scan the table.
TEST_F(SchemaTest, TheHotLookupsUseAnIndex) {
  CreateSchema(db_);
  for (const char* sql : {
           "select * from FinancialSheet where IdString='x' and CountDate<='2024-01-01'",
           "select * from FinancialSheet where LedgerId=1001 and CountDate between 'a' and 'b'",
           "select * from Vouchers where VoucherId='202401000001'",
           "select * from InvtSheet where SubId=1 and InventoryId=2 order by TakeDate desc",
           "select * from ConsignSheet where SubId=1 and InventoryId=2 and BsRelationId=3",
           "select * from InvcBills where BillId='x'",
           "select * from InvtBills where BillId='x'",
           "select * from AccInvtBills where BillId='x'",
           "select * from Members where ParentId=0",
           "select * from Inventories where ParentId=0",
           "select * from BsRelations where ParentId=0",
           "select * from Receivables where RecvItemId='x'",
       }) {
    std::string plan;
    auto s = db_.Prepare(std::string("EXPLAIN QUERY PLAN ") + sql);
    while (s.Step()) plan += s.Text(s.ColumnCount() - 1) + "\n";
    EXPECT_NE(plan.find("INDEX"), std::string::npos) << sql << "\n" << plan;
  }
}

}  // namespace
}  // namespace velk::server
