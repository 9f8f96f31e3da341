// Voucher save and reversal (50501) and the voucher queries (50541, 50542) over the request
// protocol: numbering, the maker, the checks of the body, the refusals in their cases, the
// books' invariants after a run of vouchers, and reversal in the current and a closed year.
#include <gtest/gtest.h>

#include "platform/text/field.h"
#include "server/services/posting_engine.h"
#include "server/services/tests/sheet_invariants.h"
#include "server/services/voucher_save.h"
#include "server/testing/server_books.h"
#include "wire/codes.h"
#include "wire/status.h"
#include "wire/voucher_records.h"

namespace velk::testing {
namespace {

using wire::_VOUCHER_QUERY_ROW;
using wire::VoucherLineFields;

constexpr int kSaveFailure = -5050101;
constexpr int kCustomer = 20000007, kGoods = 30000501, kClerk = 10000005;
constexpr const char* kBill = "202403000001001";

class VoucherSaveTest : public ServerBooksTest {
 protected:
  void SetUp() override {
    ServerBooksTest::SetUp();
    Opening(1001, 1, 10000.00);
    Opening(1405, 11, 100.00, {.goods = kGoods, .amount = 10});
    Opening(4001, 0, -10100.00);
    Sql("insert into SubAccounts(LedgerId,AccountId,AccountName,Remark,Flag) "
        "values(1001,1,'基本现金','',1)");
    Sql("insert into SubAccounts(LedgerId,AccountId,AccountName,Remark,Flag) "
        "values(1405,11,'一号库','',1)");
    Sql("insert into Members(MemberId,MemberName,Style,ParentId) values(?,'王五',33,0)", kClerk);
    Sql("insert into Members(MemberId,MemberName,Style,ParentId) values(10000009,'销售部',1,0)");
    Sql("insert into BsRelations(BsRelationId,BsRelationName,Style,ParentId) "
        "values(?,'长河商行',32,0)",
        kCustomer);
    Sql("insert into Inventories(InventoryId,InventoryName,Style,ParentId,Model,Unit) "
        "values(?,'铜线',32,0,'2.5mm','卷')",
        kGoods);
    for (const char* table : {"InvtBills", "AccInvtBills"}) {
      Sql(std::string("insert into ") + table +
              "(BillId,BusinessType,ActionType,SubId,InvtId,Amount,SumofMoney,ReverseId) "
              "values(?,1,1,11,?,5,60,'')",
          kBill, kGoods);
    }
  }

  std::vector<VoucherLineFields> CashSale(double money) {
    return Voucher(
        {WireLine(kDebit, 1001, 1, money), WireLine(kCredit, 6001, wire::SUBACC_GOODS_SALES, money,
                                                    {.member = kClerk, .relation = kCustomer, .goods = kGoods})});
  }
  std::vector<VoucherLineFields> Purchase() {
    return Voucher({WireLine(kDebit, 1405, 11, 60.00, {.goods = kGoods, .amount = 5, .bill = kBill}),
                    WireLine(kCredit, 1001, 1, 60.00)});
  }
  // The lines of a saved voucher mirrored, as the voucher query dialog writes a reversal.
  static std::vector<VoucherLineFields> ReversalOf(std::vector<VoucherLineFields> lines, const std::string& voucherId) {
    for (VoucherLineFields& l : lines) {
      l.ActionType = l.ActionType == kDebit ? kCredit : kDebit;
      if (!l.BillId.empty()) l.Flag |= wire::VFLAG_BILL;
    }
    return Voucher(lines, voucherId);
  }

  std::vector<text::FieldReader> QueryRows(const RawAnswer& a) {
    std::vector<text::FieldReader> rows;
    const std::size_t width = sizeof(_VOUCHER_QUERY_ROW);
    EXPECT_EQ(a.body.size(), static_cast<std::size_t>(a.status) * width);
    for (int i = 0; i < a.status; ++i) rows.push_back(text::FieldReader(a.body).Sub(i * width, width));
    return rows;
  }
  RawAnswer Query(const std::string& voucherId) {
    std::vector<char> body(sizeof(wire::_VOUCHER_QUERY_BODY), 0);
    text::FieldWriter(body).Text(0, body.size(), voucherId);
    return server.Request(wire::REQ_VOUCHER_QUERY, body);
  }
  RawAnswer LastId(const std::string& date) {
    std::vector<char> body(sizeof(wire::_VOUCHER_LAST_ID_BODY), 0);
    text::FieldWriter(body).Text(0, body.size(), date);
    return server.Request(wire::REQ_VOUCHER_LAST_ID, body);
  }

  std::vector<std::string> Books() {
    std::vector<std::string> broken;
    WithDb([&](store::Database& db) { broken = CheckBooks(db, kOpeningDate); });
    return broken;
  }
  std::map<std::string, std::pair<long long, std::int64_t>> Balances() {
    std::map<std::string, std::pair<long long, std::int64_t>> all;
    WithDb([&](store::Database& db) { all = LatestClosings(db); });
    std::erase_if(all, [](const auto& e) { return e.second.first == 0 && e.second.second == 0; });
    return all;
  }
};

#define FIELD(member) VELK_FIELD(_VOUCHER_QUERY_ROW, member).offset, VELK_FIELD(_VOUCHER_QUERY_ROW, member).width

// A saved voucher gets the month's next number, the financial date and the signed-in member
// as its maker (not the MakerId the lines carry), and reads back with every name; the last
// number of the month follows it.
TEST_F(VoucherSaveTest, AVoucherIsNumberedPostedAndReadBackWithItsNames) {
  ASSERT_EQ(Save(CashSale(500.00)).status, 0);
  ASSERT_EQ(Save(Purchase()).status, 0);
  EXPECT_EQ(IntOf("select count(*) from Vouchers where VoucherId='202403000001' and "
                  "AccDate='2024-03-01' and MakerId=" +
                  std::to_string(adminId)),
            2);
  EXPECT_EQ(IntOf("select count(*) from Vouchers where VoucherId='202403000002'"), 2);
  EXPECT_EQ(IntOf("select count(*) from AccInvtBills"), 0);
  EXPECT_EQ(Books(), std::vector<std::string>{});

  const RawAnswer query = Query("202403000001");
  ASSERT_EQ(query.status, 2);
  const auto rows = QueryRows(query);
  EXPECT_EQ(rows[0].Text(FIELD(VoucherId)), "202403000001");
  EXPECT_EQ(rows[0].Int(FIELD(LineId)), 1);
  EXPECT_EQ(rows[0].Text(FIELD(MakerName)), "admin");
  EXPECT_EQ(rows[0].Text(FIELD(LedName)), "现金");
  EXPECT_EQ(rows[0].Text(FIELD(AccName)), "基本现金");
  EXPECT_EQ(rows[0].Text(FIELD(Descript)), "收到货款");
  EXPECT_EQ(rows[0].Text(FIELD(SumofMoney)), "500.00");
  EXPECT_EQ(rows[0].Text(FIELD(MemName)), "");
  EXPECT_EQ(rows[1].Text(FIELD(AccName)), "商品销售收入");
  EXPECT_EQ(rows[1].Text(FIELD(MemName)), "王五");
  EXPECT_EQ(rows[1].Int(FIELD(MemberStyle)), 33);
  EXPECT_EQ(rows[1].Text(FIELD(BsRlName)), "长河商行");
  EXPECT_EQ(rows[1].Text(FIELD(InvtName)), "铜线");
  EXPECT_EQ(rows[1].Text(FIELD(InvtUnit)), "卷");
  EXPECT_EQ(rows[1].Int(FIELD(ActionType)), 2);
  EXPECT_EQ(rows[1].Text(FIELD(AccDate)), "2024-03-01");

  const RawAnswer last = LastId("2024-03-31");
  ASSERT_EQ(last.status, 1);
  EXPECT_EQ(text::FieldReader(last.body).Text(0, 12), "2");
  EXPECT_EQ(LastId("2024-04-30").status, 0);
  EXPECT_TRUE(LastId("2024-04-30").body.empty());
  EXPECT_EQ(LastId("%%%%-%%").status, 0);  // no pattern of the caller's making
  EXPECT_EQ(Query("202403000099").status, 0);
}

// A line whose sub-account no longer has a row under its ledger drops out of the query; one
// that names a member directory is answered with an empty member name and Style 0; a line
// without a sub-account reads an empty name.
TEST_F(VoucherSaveTest, TheQueryLeavesOutLinesWhoseSubAccountDoesNotExist) {
  Sql("insert into SubAccounts(LedgerId,AccountId,AccountName,Remark,Flag) "
      "values(1001,77,'临时现金','',1)");
  ASSERT_EQ(Save(Voucher({WireLine(kDebit, 1001, 1, 10.00), WireLine(kCredit, 4103, 0, 10.00),
                          WireLine(kDebit, 1001, 77, 1.00), WireLine(kCredit, 2241, 0, 1.00, {.member = 10000009})}))
                .status,
            0);
  Sql("delete from SubAccounts where LedgerId=1001 and AccountId=77");
  const RawAnswer query = Query("202403000001");  // the rows read into it
  const auto rows = QueryRows(query);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].Int(FIELD(LedgerId)), 4103);
  EXPECT_EQ(rows[1].Text(FIELD(AccName)), "");
  EXPECT_EQ(rows[2].Int(FIELD(LedgerId)), 2241);
  EXPECT_EQ(rows[2].Int(FIELD(MemberId)), 10000009);
  EXPECT_EQ(rows[2].Text(FIELD(MemName)), "");
  EXPECT_EQ(rows[2].Int(FIELD(MemberStyle)), 0);
}

// The body is checked whole first: a count the bytes do not carry, no line at all, and
// lines whose bill, date, voucher or memo-item numbers are not in their form are refused
// before a voucher number is taken or anything is written.
TEST_F(VoucherSaveTest, AMalformedBodyIsRefusedBeforeAnythingIsWritten) {
  std::vector<char> shortBody = wire::MakeVoucherBody(CashSale(1.00)).value();
  text::FieldWriter(shortBody).Int(0, 12, 3);
  std::vector<char> negative = wire::MakeVoucherBody(CashSale(1.00)).value();
  text::FieldWriter(negative).Int(0, 12, -1);
  struct BodyCase {
    const char* what;
    std::vector<char> body;
    int status;
  };
  auto formed = [&](auto change) {
    std::vector<VoucherLineFields> lines = CashSale(1.00);
    change(lines[1]);
    return wire::MakeVoucherBody(lines).value();
  };
  const BodyCase cases[] = {
      {"three lines announced, two sent", shortBody, -5050104},
      {"a negative count", negative, -5050104},
      {"no line", wire::MakeVoucherBody({}).value(), -5050104},
      {"an empty body", {}, -5050104},
      {"a short bill number", formed([](auto& l) { l.BillId = "2024030000010"; }), -5050105},
      {"a date that does not exist", formed([](auto& l) { l.ServiceDate = "2024-02-30"; }), -5050105},
      {"no date", formed([](auto& l) { l.ServiceDate = ""; }), -5050105},
      {"a reversed voucher in words", formed([](auto& l) { l.ReverseId = "2024'; drop"; }), -5050105},
      {"a memo item with a letter", formed([](auto& l) { l.RecvItemId = "20240000000x"; }), -5050105},
      // Balanced on both sides, but far beyond any field: the sums would overflow.
      {"money beyond its field",
       [&] {
         std::vector<VoucherLineFields> lines = CashSale(1.00);
         std::vector<char> body = wire::MakeVoucherBody(lines).value();
         for (std::size_t i = 0; i < lines.size(); ++i)
           text::FieldWriter(body).Raw(wire::VoucherLineOffset(i) + offsetof(wire::_VOUCHERLINE_WIRE, SumofMoney), 14,
                                       "1e17");
         return body;
       }(),
       -5050105},
  };
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const RawAnswer a = server.Request(wire::REQ_VOUCHER_SAVE, c.body);
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(a.Message(), c.status == -5050104 ? server::MSG_VOUCHER_BODY_SHORT : server::MSG_VOUCHER_LINE_FORM);
  }
  EXPECT_EQ(IntOf("select count(*) from Vouchers"), 0);
  EXPECT_EQ(IntOf("select LastAllocVchId from SystemPara"), 0);
}

// A voucher whose debit and credit money differ by a cent would unbalance the books for
// good: it is refused whole. A line of another action type counts on the credit side, as
// the engine books it.
TEST_F(VoucherSaveTest, AnUnbalancedVoucherIsRefusedAndNothingIsPosted) {
  std::vector<VoucherLineFields> lines = CashSale(100.00);
  lines[1].SumofMoney = 99.99;
  const RawAnswer a = Save(lines);
  EXPECT_EQ(a.status, -5050102);
  EXPECT_EQ(a.Message(), server::MSG_VOUCHER_UNBALANCED);
  EXPECT_EQ(IntOf("select count(*) from FinancialSheet"), 3);

  lines[1].SumofMoney = 100.00;
  lines[1].ActionType = 3;
  EXPECT_EQ(Save(lines).status, 0);
  EXPECT_EQ(Books(), std::vector<std::string>{});
}

// The refusals a client meets in daily use, each with its message, and nothing stored.
TEST_F(VoucherSaveTest, EachRefusalComesWithItsMessageAndLeavesNothing) {
  Sql("update SystemPara set LastAllocVchMonth='2024-03',LastAllocVchId=999999");
  RawAnswer a = Save(CashSale(5.00));
  EXPECT_EQ(a.status, kSaveFailure);
  EXPECT_EQ(a.Message(), "分配凭证号失败！");

  Sql("update SystemPara set LastAllocVchId=7");
  a = Save(Voucher({WireLine(kDebit, 1405, 11, 60.00, {.goods = kGoods, .amount = 5, .bill = "202403000009001"}),
                    WireLine(kCredit, 1001, 1, 60.00)}));
  EXPECT_EQ(a.status, kSaveFailure);
  EXPECT_EQ(a.Message(), "相关库存单据已经不存在，可能已经被冲正或记帐！");
  EXPECT_EQ(IntOf("select count(*) from Vouchers"), 0);
  EXPECT_EQ(IntOf("select LastAllocVchId from SystemPara"), 7);  // the number given back
}

// Money booked on a ledger outside the chart, or on a sub-account its ledger does not have,
// shows in no statement: the books would no longer add up. Such a voucher is refused whole
// and its number given back; sub-account 0 and the ledgers that keep none book as before.
TEST_F(VoucherSaveTest, ALineOnAnAccountThatDoesNotExistIsRefused) {
  const struct {
    const char* what;
    VoucherLineFields line;
  } refused[] = {
      {"a ledger not in the chart", WireLine(kDebit, 9999, 0, 5.00)},
      {"notes receivable 1121, outside the chart", WireLine(kDebit, 1121, 0, 5.00, {.relation = kCustomer})},
      {"a cash account that does not exist", WireLine(kDebit, 1001, 2, 5.00)},
      {"a storage area of another ledger", WireLine(kDebit, 1001, 11, 5.00)},
      {"an expense sub-account under revenue", WireLine(kDebit, 6001, wire::SUBACC_BAD_DEBT, 5.00, {.member = kClerk})},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    const RawAnswer a = Save(Voucher({c.line, WireLine(kCredit, 4103, 0, 5.00)}));
    EXPECT_EQ(a.status, -5050105);
    EXPECT_EQ(a.Message(), server::MSG_VOUCHER_LINE_ACCOUNT);
  }
  EXPECT_EQ(IntOf("select count(*) from Vouchers"), 0);
  EXPECT_EQ(IntOf("select LastAllocVchId from SystemPara"), 0);
  EXPECT_EQ(IntOf("select count(*) from FinancialSheet"), 3);  // the openings only

  EXPECT_EQ(Save(Voucher({WireLine(kDebit, 1261, 0, 5.00, {.relation = kCustomer, .goods = kGoods}),
                          WireLine(kCredit, 2202, 0, 5.00, {.relation = kCustomer})}))
                .status,
            0);
}

// Reversal in the current year: the voucher is marked reversed, the reversing voucher
// posts the mirror lines, the balances and the stock-bill queue are as before the voucher;
// a second reversal is refused and stores nothing, and a voucher or year that does not
// exist cannot be reversed.
TEST_F(VoucherSaveTest, AVoucherOfTheCurrentYearIsReversedOnceOnly) {
  const auto before = Balances();
  ASSERT_EQ(Save(Purchase()).status, 0);
  EXPECT_EQ(IntOf("select count(*) from AccInvtBills"), 0);

  ASSERT_EQ(Save(ReversalOf(Purchase(), "202403000001")).status, 0);
  EXPECT_EQ(IntOf("select count(*) from Vouchers where VoucherId='202403000001' and IsReversed=1"), 2);
  EXPECT_EQ(IntOf("select count(*) from Vouchers where VoucherId='202403000002' and "
                  "ReverseId='202403000001'"),
            2);
  EXPECT_EQ(TextOf("select BillId from AccInvtBills"), kBill);
  EXPECT_EQ(Balances(), before);
  EXPECT_EQ(Books(), std::vector<std::string>{});

  RawAnswer a = Save(ReversalOf(Purchase(), "202403000001"));
  EXPECT_EQ(a.status, kSaveFailure);
  EXPECT_EQ(a.Message(), "目标凭证已经被冲正过，不能重复冲正操作！");
  EXPECT_EQ(IntOf("select count(*) from Vouchers"), 4);

  for (const char* missing : {"202403000099", "201900000001"}) {
    a = Save(ReversalOf(CashSale(1.00), missing));
    EXPECT_EQ(a.status, -5050103) << missing;
    EXPECT_EQ(a.Message(), server::MSG_REVERSE_TARGET_MISSING);
  }
  EXPECT_EQ(IntOf("select count(*) from Vouchers"), 4);
}

// Every row the saves below leave in the tables a save writes, one line a row in rowid
// order, the times of day left out. The rows are the books: how a save finds its rows and
// what the indexes beside them hold may change, these may not.
std::vector<std::string> RowsSavesWrote(store::Database& db) {
  static constexpr const char* kTables[] = {"Vouchers",    "FinancialSheet", "Receivables",
                                            "MovAvgCosts", "AccInvtBills",   "InvtBills"};
  std::vector<std::string> rows;
  for (const char* table : kTables) {
    store::Statement s = db.Prepare(std::string("select * from ") + table + " order by rowid");
    while (s.Step()) {
      std::string row = table;
      for (int i = 0; i < s.ColumnCount(); ++i)
        if (s.ColumnName(i) != "KeepTime") row += "|" + s.Text(i);
      rows.push_back(row);
    }
  }
  store::Statement numbers = db.Prepare(
      "select LastAllocVchMonth,LastAllocVchId,LastAllocRecvItemYear,"
      "LastAllocRecvItemId from SystemPara");
  if (numbers.Step())
    rows.push_back("SystemPara|" + numbers.Text(0) + "|" + numbers.Text(1) + "|" + numbers.Text(2) + "|" +
                   numbers.Text(3));
  return rows;
}

// Pinned before the voucher lines' member, relation and goods indexes left out the lines
// without one: a cash sale, a purchase that books a stock bill, a sale on account that opens
// a receivable item, its receipt that settles the item, a member's expense, and the
// reversal of the cash sale.
TEST_F(VoucherSaveTest, ASetOfSavesLeavesTheRowsPinnedBeforeTheIndexesChanged) {
  using wire::VFLAG_RECV;
  ASSERT_EQ(Save(CashSale(500.00)).status, 0);
  ASSERT_EQ(Save(Purchase()).status, 0);
  ASSERT_EQ(Save(Voucher({WireLine(kDebit, 1122, 0, 117.00, {.relation = kCustomer, .flag = VFLAG_RECV}),
                          WireLine(kCredit, 6001, wire::SUBACC_GOODS_SALES, 117.00,
                                   {.relation = kCustomer, .goods = kGoods, .amount = 2}),
                          WireLine(kDebit, 6401, wire::SUBACC_GOODS_SALES, 24.00,
                                   {.relation = kCustomer, .goods = kGoods, .amount = 2}),
                          WireLine(kCredit, 1405, 11, 24.00, {.goods = kGoods, .amount = 2})}))
                .status,
            0);
  const std::string item = TextOf("select RecvItemId from Receivables");
  ASSERT_EQ(
      Save(Voucher({WireLine(kDebit, 1001, 1, 100.00),
                    WireLine(kCredit, 1122, 0, 100.00, {.relation = kCustomer, .flag = VFLAG_RECV, .recvItem = item})}))
          .status,
      0);
  ASSERT_EQ(
      Save(Voucher({WireLine(kDebit, 6601, 0, 35.50, {.member = kClerk}), WireLine(kCredit, 1001, 1, 35.50)})).status,
      0);
  ASSERT_EQ(Save(ReversalOf(CashSale(500.00), "202403000001")).status, 0);

  std::vector<std::string> rows;
  WithDb([&](store::Database& db) { rows = RowsSavesWrote(db); });
  const std::vector<std::string> pinned = {
      "Vouchers|202403000001|1|1|2024-03-01|26000001||2024-03-01|收到货款|1001|1|0|0|0|1|0|500.0||1||0|",
      "Vouchers|202403000001|1|2|2024-03-01|26000001||2024-03-01|收到货款|6001|10000002|10000005|20000007|30000501|2|0|500.0||1||0|",
      "Vouchers|202403000002|1|1|2024-03-01|26000001|202403000001001|2024-03-01|收到货款|1405|11|0|0|30000501|1|5|60.0||0||0|",
      "Vouchers|202403000002|1|2|2024-03-01|26000001||2024-03-01|收到货款|1001|1|0|0|0|2|0|60.0||0||0|",
      "Vouchers|202403000003|1|1|2024-03-01|26000001||2024-03-01|收到货款|1122|0|0|20000007|0|1|0|117.0||0||1|202400000001",
      "Vouchers|202403000003|1|2|2024-03-01|26000001||2024-03-01|收到货款|6001|10000002|0|20000007|30000501|2|2|117.0||0||0|",
      "Vouchers|202403000003|1|3|2024-03-01|26000001||2024-03-01|收到货款|6401|10000002|0|20000007|30000501|1|2|24.0||0||0|",
      "Vouchers|202403000003|1|4|2024-03-01|26000001||2024-03-01|收到货款|1405|11|0|0|30000501|2|2|24.0||0||0|",
      "Vouchers|202403000004|1|1|2024-03-01|26000001||2024-03-01|收到货款|1001|1|0|0|0|1|0|100.0||0||0|",
      "Vouchers|202403000004|1|2|2024-03-01|26000001||2024-03-01|收到货款|1122|0|0|20000007|0|2|0|100.0||0||1|202400000001",
      "Vouchers|202403000005|1|1|2024-03-01|26000001||2024-03-01|收到货款|6601|0|10000005|0|0|1|0|35.5||0||0|",
      "Vouchers|202403000005|1|2|2024-03-01|26000001||2024-03-01|收到货款|1001|1|0|0|0|2|0|35.5||0||0|",
      "Vouchers|202403000006|1|1|2024-03-01|26000001||2024-03-01|收到货款|1001|1|0|0|0|2|0|500.0||0|202403000001|0|",
      "Vouchers|202403000006|1|2|2024-03-01|26000001||2024-03-01|收到货款|6001|10000002|10000005|20000007|30000501|1|0|500.0||0|202403000001|0|",
      "FinancialSheet|2024-01-01|1001|1|0|0|0|0|0|0|0|10000.0|0.0|0.0|10000.0|100100000001000000000000000000000000",
      "FinancialSheet|2024-01-01|1405|11|0|0|30000501|10|0|0|10|100.0|0.0|0.0|100.0|140500000011000000000000000030000501",
      "FinancialSheet|2024-01-01|4001|0|0|0|0|0|0|0|0|-10100.0|0.0|0.0|-10100.0|400100000000000000000000000000000000",
      "FinancialSheet|2024-03-01|1001|1|0|0|0|0|0|0|0|10000.0|600.0|595.5|10004.5|100100000001000000000000000000000000",
      "FinancialSheet|2024-03-01|6001|10000002|10000005|20000007|30000501|0|0|0|0|0.0|500.0|500.0|0.0|600110000002100000052000000730000501",
      "FinancialSheet|2024-03-01|1405|11|0|0|30000501|10|5|2|13|100.0|60.0|24.0|136.0|140500000011000000000000000030000501",
      "FinancialSheet|2024-03-01|1122|0|0|20000007|0|0|0|0|0|0.0|117.0|100.0|17.0|112200000000000000002000000700000000",
      "FinancialSheet|2024-03-01|6001|10000002|0|20000007|30000501|0|0|2|-2|0.0|0.0|117.0|-117.0|600110000002000000002000000730000501",
      "FinancialSheet|2024-03-01|6401|10000002|0|20000007|30000501|0|2|0|2|0.0|24.0|0.0|24.0|640110000002000000002000000730000501",
      "FinancialSheet|2024-03-01|6601|0|10000005|0|0|0|0|0|0|0.0|35.5|0.0|35.5|660100000000100000050000000000000000",
      "Receivables|2024-03-01|202400000001|20000007|0|0|收到货款|1|0|17.0",
      "MovAvgCosts|30000501|10.46",
      "InvtBills|202403000001001|0|0||1|0|0||1|11|30000501||5|60.0||0||0",
      "SystemPara|2024-03|6|2024|1",
  };
  EXPECT_EQ(rows, pinned);
}

// The reversal of a closed year's voucher runs on the server's first start and on a server
// stopped and started on its data folder, which opens its files without create.
class ClosedYearVoucherReversalTest : public VoucherSaveTest, public ::testing::WithParamInterface<bool> {};

// Reversal of a closed year's voucher: the archive's voucher is marked, the records the
// lines name are copied from the archive where the current year lacks them, a stock bill of
// that year goes back to the queue from the archive, and the reversing voucher posts in the
// current year; a second reversal is refused.
TEST_P(ClosedYearVoucherReversalTest, AVoucherOfAClosedYearIsReversedOnceOnly) {
  const int oldClerk = 10000077, oldBank = 55;
  const std::string oldBill = "202312000004001";
  MakeArchive("2023");
  WithArchive("2023", [&](store::Database& db) {
    db.Exec("insert into y2023.Members(MemberId,MemberName,Style,ParentId) values(?,'赵六',32,0)", oldClerk);
    db.Exec(
        "insert into y2023.SubAccounts(LedgerId,AccountId,AccountName,Flag) "
        "values(1002,?,'旧银行户',1)",
        oldBank);
    db.Exec(
        "insert into y2023.InvtBills(BillId,BusinessType,ActionType,SubId,InvtId,Amount,"
        "SumofMoney,ReverseId) values(?,1,1,11,?,2,24,'')",
        oldBill, kGoods);
    for (int line = 1; line <= 2; ++line) {
      db.Exec(
          "insert into y2023.Vouchers(VoucherId,TabId,LineId,AccDate,LedgerId,SubId,"
          "MemberId,ActionType,SumofMoney,IsReversed) values('202312000005',1,?,"
          "'2023-12-20',?,?,?,?,24,0)",
          line, line == 1 ? 1405 : 1002, line == 1 ? 11 : oldBank, line == 1 ? 0 : oldClerk,
          line == 1 ? kDebit : kCredit);
    }
  });
  if (GetParam()) server.Restart();
  const std::vector<VoucherLineFields> reversal = Voucher(
      {WireLine(kCredit, 1405, 11, 24.00, {.goods = kGoods, .amount = 2, .flag = wire::VFLAG_BILL, .bill = oldBill}),
       WireLine(kDebit, 1002, oldBank, 24.00, {.member = oldClerk})},
      "202312000005");

  const RawAnswer a = Save(reversal);
  ASSERT_EQ(a.status, 0) << a.Message();
  long long marked = -1;
  WithArchive("2023", [&](store::Database& db) {
    store::Statement s =
        db.Prepare("select count(*) from y2023.Vouchers where VoucherId='202312000005' and IsReversed=1");
    marked = s.Step() ? s.Int(0) : -1;
  });
  EXPECT_EQ(marked, 2);
  EXPECT_EQ(TextOf("select MemberName from Members where MemberId=" + std::to_string(oldClerk)), "赵六");
  EXPECT_EQ(TextOf("select AccountName from SubAccounts where LedgerId=1002 and AccountId=55"), "旧银行户");
  EXPECT_EQ(IntOf("select count(*) from AccInvtBills where BillId='" + oldBill + "'"), 1);
  EXPECT_EQ(IntOf("select count(*) from Vouchers where VoucherId='202403000001' and "
                  "ReverseId='202312000005'"),
            2);

  const RawAnswer again = Save(reversal);
  EXPECT_EQ(again.status, kSaveFailure);
  EXPECT_EQ(again.Message(), "目标凭证已经被冲正过，不能重复冲正操作！");
  EXPECT_EQ(IntOf("select count(*) from Vouchers"), 2);
}

INSTANTIATE_TEST_SUITE_P(, ClosedYearVoucherReversalTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "OnARestartedServer" : "OnTheFirstStart";
                         });

#undef FIELD

}  // namespace
}  // namespace velk::testing
