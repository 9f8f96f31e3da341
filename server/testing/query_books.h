// Test support for the query and statement requests: a running test server with a small
// but varied set of books for the first quarter of 2024 (opening balances, sales on account
// with receivable items, a payment, a purchase, member expenses, goods in two storage
// areas), posted through the voucher request 50501 on their own financial days; a closed
// year 2023 whose archive is written through the posting engine; request bodies written
// field by field as a client writes them, and readers of the answers' records.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/store/database.h"
#include "platform/text/field.h"
#include "platform/text/number.h"
#include "server/core/schema.h"
#include "server/services/financial_sheet.h"
#include "server/services/posting_engine.h"
#include "server/services/stock_movements.h"
#include "server/testing/base_record_requests.h"
#include "server/testing/server_books.h"
#include "wire/codes.h"
#include "wire/record_field.h"

namespace velk::testing {

// Base records of the books.
inline constexpr int kClerkA = 10000005, kClerkB = 10000006, kClerkC = 10000007;
inline constexpr int kSalesDept = 10000009;     // member directory of A and B
inline constexpr int kCustomer = 20000007;      // in A's charge, at the top
inline constexpr int kEastCustomer = 20000008;  // in B's charge, under kEastDir
inline constexpr int kEastDir = 20000001;
inline constexpr int kSupplier = 20000009;
inline constexpr int kWire = 30000501, kCable = 30000502, kSwitch = 30000503;
inline constexpr int kWireDir = 30000001;  // goods directory of kWire and kCable
inline constexpr int kStore1 = 11, kStore2 = 12;
inline constexpr int kTravel = 30000001, kHosting = 30000002;  // member-expense sub-accounts
inline constexpr int kGoodsSales = wire::SUBACC_GOODS_SALES;
inline constexpr const char* kOpeningItem = "202300000017";  // carried from the year before

// A field's money in cents and a number.
inline std::int64_t CentsAt(const text::FieldReader& r, wire::FieldRef f) {
  return text::ToCents(r.Double(f.offset, f.width));
}
inline long long IntAt(const text::FieldReader& r, wire::FieldRef f) { return r.Int(f.offset, f.width); }
inline std::string TextAt(const text::FieldReader& r, wire::FieldRef f) { return r.Text(f.offset, f.width); }

// The records of `width` bytes after a head of `head` bytes; fails the test when the body
// is not exactly the head and `count` records.
inline std::vector<text::FieldReader> RecordsOf(const RawAnswer& a, std::size_t head, std::size_t width,
                                                long long count) {
  std::vector<text::FieldReader> rows;
  EXPECT_TRUE(a.ok);
  EXPECT_GE(a.status, 0) << a.Message();
  if (count < 0) return rows;
  EXPECT_EQ(a.body.size(), head + static_cast<std::size_t>(count) * width);
  const text::FieldReader all(a.body);
  for (std::size_t at = head; at + width <= a.body.size(); at += width) rows.push_back(all.Sub(at, width));
  return rows;
}

// The rows point into the answer's body, which must outlive them.
std::vector<text::FieldReader> RecordsOf(RawAnswer&& a, std::size_t head, std::size_t width, long long count) = delete;

class QueryBooksTest : public ServerBooksTest {
 protected:
  using ServerBooksTest::ServerBooksTest;

  void SetUp() override {
    ServerBooksTest::SetUp();
    MakeBaseRecords();
    MakeOpenings();
  }

  void MakeBaseRecords() {
    for (auto [id, name, style, parent] :
         {std::tuple{kClerkA, "王五", 33, kSalesDept}, std::tuple{kClerkB, "李四", 32, kSalesDept},
          std::tuple{kClerkC, "赵六", 33, 0}, std::tuple{kSalesDept, "销售部", 1, 0}})
      Sql("insert into Members(MemberId,MemberName,Style,ParentId) values(?,?,?,?)", id, name, style, parent);
    for (auto [id, name, style, parent, charge] :
         {std::tuple{kCustomer, "长河商行", 32, 0, kClerkA},
          std::tuple{kEastCustomer, "东方公司", 32, kEastDir, kClerkB}, std::tuple{kEastDir, "华东客户", 1, 0, 0},
          std::tuple{kSupplier, "北方工厂", 32, 0, 0}})
      Sql("insert into BsRelations(BsRelationId,BsRelationName,Style,ParentId,ChargeId) "
          "values(?,?,?,?,?)",
          id, name, style, parent, charge);
    for (auto [id, name, style, parent, model] :
         {std::tuple{kWire, "铜线", 32, kWireDir, "2.5mm"}, std::tuple{kCable, "铝线", 32, kWireDir, "4mm"},
          std::tuple{kSwitch, "开关", 32, 0, "86型"}, std::tuple{kWireDir, "线材", 1, 0, ""}})
      Sql("insert into Inventories(InventoryId,InventoryName,Style,ParentId,Model,Unit) "
          "values(?,?,?,?,?,'卷')",
          id, name, style, parent, model);
    for (auto [ledger, id, name] : {std::tuple{1001, 1, "基本现金"}, std::tuple{1002, 1, "工商银行"},
                                    std::tuple{1405, kStore1, "一号库"}, std::tuple{1405, kStore2, "二号库"},
                                    std::tuple{6601, kTravel, "差旅费"}, std::tuple{6601, kHosting, "招待费"}})
      Sql("insert into SubAccounts(LedgerId,AccountId,AccountName,Remark,Flag) "
          "values(?,?,?,'',1)",
          ledger, id, name);
  }

  void MakeOpenings() {
    Opening(1001, 1, 10000.00);
    Opening(1002, 1, 50000.00);
    Opening(1122, 0, 3000.00, {.relation = kCustomer});
    Opening(1405, kStore1, 100.00, {.goods = kWire, .amount = 10});
    Opening(1405, kStore2, 45.00, {.goods = kWire, .amount = 5});
    Opening(1405, kStore1, 400.00, {.goods = kCable, .amount = 20});
    Opening(2202, 0, -2000.00, {.relation = kSupplier});
    Opening(4001, 0, -61545.00);
    Sql("insert into Receivables(CountDate,RecvItemId,BsRelationId,MemberId,InventoryId,"
        "Descript,Style,Amount,SumofMoney) values(?,?,?,0,0,'初始建帐转入',1,0,3000)",
        kOpeningDate, kOpeningItem, kCustomer);
    Sql("insert into MovAvgCosts(InventoryId,MovAvgCost) values(?,9.67),(?,20.00)", kWire, kCable);
  }

  // The vouchers of the quarter, each on its own financial day.
  void PostQuarter() {
    PostSale("2024-03-02", kClerkA, kCustomer, kWire, kStore1, 3, 500.00, 30.00);
    const std::string item =
        TextOf("select RecvItemId from Receivables where BsRelationId=20000007 and CountDate='2024-03-02'");
    PostOn("2024-03-05",
           {WireLine(kDebit, 1002, 1, 300.00),
            WireLine(kCredit, 1122, 0, 300.00, {.relation = kCustomer, .flag = wire::VFLAG_RECV, .recvItem = item})});
    PostOn("2024-03-08",
           {WireLine(kDebit, 1405, kStore2, 210.00, {.relation = kSupplier, .goods = kCable, .amount = 10}),
            WireLine(kCredit, 2202, 0, 210.00, {.relation = kSupplier})});
    PostOn("2024-03-10",
           {WireLine(kDebit, 6601, kTravel, 120.00, {.member = kClerkA}),
            WireLine(kDebit, 6601, kHosting, 80.00, {.member = kClerkB}), WireLine(kCredit, 1001, 1, 200.00)});
    PostSale("2024-03-15", kClerkB, kEastCustomer, kCable, kStore1, 4, 160.00, 80.00);
  }

  // The goods of the quarter as verified bills move them (InvtSheet, ConsignSheet), beside
  // the vouchers' money: the openings in store (一号库 10 铜线 and 20 铝线, 二号库 5 铜线),
  // 1 铜线 consigned to 东方公司 on 02-20, the sales of 03-02 (3 铜线) and 03-15 (4 铝线) from
  // 一号库, 2 铜线 consigned to 长河商行 on 03-06, the purchase of 03-08 (10 铝线 into 二号库),
  // and 6 开关 taken in on consignment from 北方工厂 into 二号库 on 03-12, 2 of them returned
  // on 03-14.
  void MoveQuarterGoods() {
    for (auto [store, goods, amount] :
         {std::tuple{kStore1, kWire, 10}, std::tuple{kStore2, kWire, 5}, std::tuple{kStore1, kCable, 20}})
      Sql("insert into InvtSheet(TakeDate,SubId,InventoryId,Opening,Closing,IdString) values(?,?,?,?,?,?)",
          kOpeningDate, store, goods, amount, amount, wire::InvtSheetKey(store, goods));
    using wire::ACT_IN, wire::ACT_OUT;
    Verified("2024-02-20", wire::BT_CONSIGNOUT, ACT_OUT, kStore1, kWire, kEastCustomer, 1);
    Verified("2024-03-02", wire::BT_SALES, ACT_OUT, kStore1, kWire, kCustomer, 3);
    Verified("2024-03-06", wire::BT_CONSIGNOUT, ACT_OUT, kStore1, kWire, kCustomer, 2);
    Verified("2024-03-08", wire::BT_PURCHASE, ACT_IN, kStore2, kCable, kSupplier, 10);
    Verified("2024-03-12", wire::BT_CONSIGNIN, ACT_IN, kStore2, kSwitch, kSupplier, 6);
    Verified("2024-03-14", wire::BT_CONSIGNIN, ACT_OUT, kStore2, kSwitch, kSupplier, 2);
    Verified("2024-03-15", wire::BT_SALES, ACT_OUT, kStore1, kCable, kEastCustomer, 4);
  }

  // What verifying one bill row of that day moves in the running stock sheets.
  void Verified(const std::string& day, int type, int action, int store, int goods, int relation, int amount) {
    const server::StockMovement m = server::MovementOf(type, action, amount);
    WithDb([&](store::Database& db) {
      ASSERT_TRUE(server::MoveInvtSheet(db, day, store, goods, m.invt)) << day;
      if (m.consigns) {
        ASSERT_TRUE(server::MoveConsignSheet(db, day, store, goods, relation, m.consign)) << day;
      }
    });
  }

  // A sale on account: receivable item, income, cost and the goods leaving the store. The
  // item is opened on the receivables line with the clerk, so it is of the member kind
  // (style 4, listed as "资金借出"); the sales dialog instead flags its transit revenue
  // lines, one "未结销售" item (style 3) per goods line.
  void PostSale(const std::string& day, int clerk, int customer, int goods, int store, int amount, double income,
                double cost) {
    const LineParts trade{.member = clerk, .relation = customer, .goods = goods, .amount = amount};
    PostOn(day, {WireLine(kDebit, 1122, 0, income, {.member = clerk, .relation = customer, .flag = wire::VFLAG_RECV}),
                 WireLine(kCredit, 6001, kGoodsSales, income, trade), WireLine(kDebit, 6401, kGoodsSales, cost, trade),
                 WireLine(kCredit, 1405, store, cost, {.goods = goods, .amount = amount})});
  }

  // Saves the voucher through 50501 with `day` as the financial date.
  void PostOn(const std::string& day, std::vector<wire::VoucherLineFields> lines) {
    if (day != financialDay_) {
      Sql("update SystemPara set CurrentAccDate=?", day);
      ASSERT_EQ(server.Login(), 1);
      financialDay_ = day;
    }
    const RawAnswer a = Save(Voucher(std::move(lines)));
    ASSERT_EQ(a.status, 0) << a.Message();
  }

  // The closed year 2023: an archive with the schema, the chart and this year's base
  // records, its row in Years, the openings of cash 800.00 and capital -800.00 on 2023-01-01
  // and the vouchers given, posted by the engine on the archive's own connection.
  void CloseYear2023(const std::vector<std::pair<std::string, std::vector<server::PostingLine>>>& vouchers) {
    WithDb([&](store::Database& db) {
      db.Attach(server.dba().ArchivePath("2023"), "y2023", server.dba().settings().dbPassword);
      server::CreateSchema(db, "y2023");
      for (const char* table : {"Members", "BsRelations", "Inventories"})
        db.Exec(std::string("insert into y2023.") + table + " select * from main." + table);
      db.Exec("insert into y2023.SubAccounts select * from main.SubAccounts where Flag=1");
      db.Detach("y2023");
      db.Exec("insert into Years(TheYear,IsCurrent) values('2023',0)");
    });
    store::Database archive;
    archive.Open(server.dba().ArchivePath("2023"), server.dba().settings().dbPassword, false);
    for (auto [ledger, money] : {std::pair{1001, 800.0}, std::pair{4001, -800.0}}) {
      archive.Exec(
          "insert into FinancialSheet(CountDate,LedgerId,SubId,MemberId,BsRelationId,"
          "InventoryId,OpenAmount,OpenSum,DebitAmount,DebitSum,CreditAmount,CreditSum,"
          "CloseAmount,CloseSum,IdString) values('2023-01-01',?,?,0,0,0,0,?,0,0,0,0,0,?,?)",
          ledger, ledger == 1001 ? 1 : 0, money, money,
          wire::FinancialSheetKey(ledger, ledger == 1001 ? 1 : 0, 0, 0, 0));
    }
    int serial = 0;
    for (const auto& [day, lines] : vouchers) {
      store::Transaction t(archive);
      char id[16];
      std::snprintf(id, sizeof id, "%s%02d%06d", day.substr(0, 4).c_str(), std::stoi(day.substr(5, 2)), ++serial);
      int lineNo = 0;
      for (server::PostingLine l : lines) {
        l.AccDate = day;
        l.VoucherId = id;
        l.TabId = 1;
        l.LineId = ++lineNo;
        std::string message;
        ASSERT_EQ(server::PostVoucherLines(archive, now2023, l, message), 1) << message;
      }
      t.Commit();
    }
    archive.Close();
  }

  // A request with a body, optionally on a closed year's data set.
  RawAnswer Ask(int requestNo, const Body& body, const std::string& dataSet = "") {
    wire::RequestHeaderFields f = server.Header(requestNo);
    f.dataSet = dataSet;
    f.bodyLength = static_cast<long long>(body.bytes().size());
    return RawRequest(server.requestPort(), f, body.bytes());
  }

  // The figures of a sum of keys straight from the engine's reader, on the current books.
  server::SheetFigures EngineSums(const std::string& from, const std::string& to, const server::SheetFilter& filter) {
    server::SheetFigures f;
    WithDb([&](store::Database& db) { f = server::SumFinancialSheet(db, "", from, to, filter); });
    return f;
  }

  clock::DateTime now2023{2023, 12, 30, 10, 0, 0};

 private:
  std::string financialDay_ = "2024-03-01";
};

}  // namespace velk::testing
