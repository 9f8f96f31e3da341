// The answers of the queries that choose a subtree of members, relations or goods (and of
// the big tree lists beside them, and of the books and summaries that seek the voucher lines
// or the receivable items of one member, relation or goods), pinned byte for byte over the
// query books, on the current books and on a closed year named by the data-set selector.
// The way such a query chooses its rows may change; what it answers may not.
//
// The pinned answers live in tree_query_answers.golden beside this file, one line per
// case: the case, the status and the body in hex. VELK_WRITE_GOLDEN=1 writes the file anew
// from the running code instead of comparing (only ever from code whose answers are right).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock/test_time.h"
#include "server/services/tests/golden_answers.h"
#include "server/testing/query_books.h"
#include "wire/account_records.h"
#include "wire/bill_records.h"
#include "wire/bsrelation_records.h"
#include "wire/goods_money_records.h"
#include "wire/ledger_book_records.h"
#include "wire/receivable_records.h"
#include "wire/relation_balance_records.h"
#include "wire/requests.h"
#include "wire/statement_records.h"
#include "wire/trade_summary_records.h"

namespace velk::testing {
namespace {

using namespace wire;

constexpr const char* kGoldenPath = VELK_SOURCE_DIR "/server/services/tests/tree_query_answers.golden";

struct TreeQuery {
  std::string what;
  int requestNo;
  Body body;
};

Body StockSummary(int goods, int style) {
  using Q = _STOCKSUMMARY_QUERY;
  return Body(sizeof(Q))
      .Text(VELK_FIELD(Q, FromDate), "2024-01-01")
      .Text(VELK_FIELD(Q, ToDate), "2024-03-31")
      .Int(VELK_FIELD(Q, SubId), 0)
      .Int(VELK_FIELD(Q, InventoryId), goods)
      .Int(VELK_FIELD(Q, InvtStyle), style);
}

Body ConsignSummary(int relation, int relationStyle, int goods, int goodsStyle) {
  using Q = _CONSIGNSUMMARY_QUERY;
  return Body(sizeof(Q))
      .Text(VELK_FIELD(Q, FromDate), "2024-03-01")
      .Text(VELK_FIELD(Q, ToDate), "2024-03-31")
      .Int(VELK_FIELD(Q, BsRelationId), relation)
      .Int(VELK_FIELD(Q, SubId), 0)
      .Int(VELK_FIELD(Q, InventoryId), goods)
      .Int(VELK_FIELD(Q, BsRlStyle), relationStyle)
      .Int(VELK_FIELD(Q, InvtStyle), goodsStyle);
}

Body GoodsMoney(int goods, int style) {
  using B = _GOODS_MONEY_SUMMARY_BODY;
  return Body(sizeof(B))
      .Text(VELK_FIELD(B, Year), "CUR")
      .Text(VELK_FIELD(B, FromDate), "2024-01-01")
      .Text(VELK_FIELD(B, ToDate), "2024-03-31")
      .Int(VELK_FIELD(B, SubId), 0)
      .Int(VELK_FIELD(B, InventoryId), goods)
      .Int(VELK_FIELD(B, Style), style);
}

// The book kinds of 50584 and 50585: 1 a member, 2 a relation or a member in charge,
// 3 a relation, 4 goods.
Body Book(int kind, int style, int id, int ledger) {
  using B = _LEDGERBOOK_BODY;
  return Body(sizeof(B))
      .Text(VELK_FIELD(B, Year), "CUR")
      .Int(VELK_FIELD(B, Id), id)
      .Int(VELK_FIELD(B, Style), style)
      .Int(VELK_FIELD(B, Kind), kind)
      .Int(VELK_FIELD(B, LedgerId), ledger)
      .Int(VELK_FIELD(B, SubId), 0);
}

Body RelationBalances(int mode, int id) {
  using B = _BSRL_BALANCES_BODY;
  return Body(sizeof(B)).Text(VELK_FIELD(B, Year), "CUR").Int(VELK_FIELD(B, Mode), mode).Int(VELK_FIELD(B, Id), id);
}

Body Register(int member, int style) {
  using B = _REGISTER_LIST_BODY;
  return Body(sizeof(B))
      .Text(VELK_FIELD(B, Year), "CUR")
      .Int(VELK_FIELD(B, Mode), 1)
      .Int(VELK_FIELD(B, MemberId), member)
      .Int(VELK_FIELD(B, Style), style);
}

Body IncomeStatement(int member, int style) {
  using B = _INCOME_STATEMENT_BODY;
  return Body(sizeof(B))
      .Text(VELK_FIELD(B, Year), "CUR")
      .Text(VELK_FIELD(B, FromDate), "2024-01-01")
      .Text(VELK_FIELD(B, ToDate), "2024-03-31")
      .Int(VELK_FIELD(B, MemberId), member)
      .Int(VELK_FIELD(B, Style), style);
}

Body Trade(int id) {
  using B = _TRADE_SUMMARY_BODY;
  return Body(sizeof(B))
      .Text(VELK_FIELD(B, Year), "CUR")
      .Text(VELK_FIELD(B, FromDate), "2024-01-01")
      .Text(VELK_FIELD(B, ToDate), "2024-12-31")
      .Int(VELK_FIELD(B, Id), id);
}

Body ReceivableOf(int id) { return Body(sizeof(_RECEIVABLE_ID_BODY)).Int(VELK_FIELD(_RECEIVABLE_ID_BODY, Id), id); }

Body IdBody(int id) { return Body(sizeof(_ID_BODY)).Int(VELK_FIELD(_ID_BODY, Id), id); }

std::vector<TreeQuery> Queries() {
  constexpr int kDir = STYLE_DIRECTORY, kLeaf = STYLE_INVT;
  return {
      {"stock summary, goods directory", REQ_STOCK_SUMMARY, StockSummary(kWireDir, kDir)},
      {"stock summary, one goods record", REQ_STOCK_SUMMARY, StockSummary(kSwitch, kLeaf)},
      {"stock summary, every goods record", REQ_STOCK_SUMMARY, StockSummary(0, kDir)},
      {"consigned in, relation directory", REQ_CONSIGN_IN_SUMMARY, ConsignSummary(kEastDir, kDir, 0, kDir)},
      {"consigned in, one relation", REQ_CONSIGN_IN_SUMMARY, ConsignSummary(kSupplier, 32, kSwitch, kLeaf)},
      {"consigned in, every relation", REQ_CONSIGN_IN_SUMMARY, ConsignSummary(0, kDir, 0, kDir)},
      {"consigned out, member in charge", REQ_CONSIGN_OUT_SUMMARY,
       ConsignSummary(kClerkA, STYLE_CHARGE_PERSON, kWireDir, kDir)},
      {"consigned out, relation directory", REQ_CONSIGN_OUT_SUMMARY, ConsignSummary(kEastDir, kDir, kWireDir, kDir)},
      {"consigned out, every relation", REQ_CONSIGN_OUT_SUMMARY, ConsignSummary(0, kDir, 0, kDir)},
      {"goods money, goods directory", REQ_GOODS_MONEY_SUMMARY, GoodsMoney(kWireDir, kDir)},
      {"goods money, one goods record", REQ_GOODS_MONEY_SUMMARY, GoodsMoney(kCable, kLeaf)},
      {"goods money, every goods record", REQ_GOODS_MONEY_SUMMARY, GoodsMoney(0, kDir)},
      {"summary book, member directory", REQ_LEDGER_SUMMARY_BOOK, Book(1, kDir, kSalesDept, 6601)},
      {"summary book, relation directory", REQ_LEDGER_SUMMARY_BOOK, Book(3, kDir, kEastDir, 1122)},
      {"summary book, goods directory", REQ_LEDGER_SUMMARY_BOOK, Book(4, kDir, kWireDir, 1405)},
      {"detail book, member directory", REQ_LEDGER_DETAIL_BOOK, Book(1, kDir, kSalesDept, 6601)},
      {"detail book, relation directory", REQ_LEDGER_DETAIL_BOOK, Book(3, kDir, kEastDir, 1122)},
      {"detail book, relations at the top", REQ_LEDGER_DETAIL_BOOK, Book(3, kDir, 0, 1122)},
      {"detail book, goods directory", REQ_LEDGER_DETAIL_BOOK, Book(4, kDir, kWireDir, 1405)},
      {"detail book, member in charge", REQ_LEDGER_DETAIL_BOOK, Book(2, STYLE_CHARGE_PERSON, kClerkA, 1122)},
      {"detail book, one goods record", REQ_LEDGER_DETAIL_BOOK, Book(4, kLeaf, kWire, 1405)},
      {"detail book, one member", REQ_LEDGER_DETAIL_BOOK, Book(1, 33, kClerkA, 6601)},
      {"detail book, lines without a member", REQ_LEDGER_DETAIL_BOOK, Book(1, 33, 0, 1001)},
      {"detail book, one relation", REQ_LEDGER_DETAIL_BOOK, Book(3, 32, kCustomer, 1122)},
      {"summary book, one relation", REQ_LEDGER_SUMMARY_BOOK, Book(3, 32, kCustomer, 1122)},
      {"a relation's current accounts", REQ_BSRL_ACCOUNT_DETAIL,
       Body(sizeof(_BSRL_ACCOUNT_DETAIL_BODY)).Int(VELK_FIELD(_BSRL_ACCOUNT_DETAIL_BODY, BsRelationId), kCustomer)},
      {"a customer's sales by goods", REQ_BSRL_SALES_BY_GOODS, Trade(kCustomer)},
      {"a customer's sales lines", REQ_BSRL_SALES_LINES, Trade(kCustomer)},
      {"a supplier's purchases by goods", REQ_BSRL_PURCHASES_BY_GOODS, Trade(kSupplier)},
      {"a supplier's purchase lines", REQ_BSRL_PURCHASE_LINES, Trade(kSupplier)},
      {"a member's sales by goods", REQ_MEMBER_SALES_BY_GOODS, Trade(kClerkB)},
      {"a member's sales lines", REQ_MEMBER_SALES_LINES, Trade(kClerkA)},
      {"a member's customers", REQ_MEMBER_CUSTOMER_SUMMARY, Trade(kClerkA)},
      {"a relation's receivable items", REQ_RECEIVABLE_ITEMS, ReceivableOf(kCustomer)},
      {"the receivable items without a relation", REQ_RECEIVABLE_ITEMS, ReceivableOf(0)},
      {"a member's receivable items", REQ_MEMBER_RECEIVABLE_ITEMS, ReceivableOf(kClerkA)},
      {"the receivable items without a member", REQ_MEMBER_RECEIVABLE_ITEMS, ReceivableOf(0)},
      {"a member's receivable sum", REQ_MEMBER_RECEIVABLE_SUM, ReceivableOf(kClerkA)},
      {"relation balances, relation directory", REQ_BSRL_BALANCES, RelationBalances(1, kEastDir)},
      {"relation balances, every relation", REQ_BSRL_BALANCES, RelationBalances(1, 0)},
      {"relation balances, member in charge", REQ_BSRL_BALANCES, RelationBalances(2, kClerkA)},
      {"asset register, member directory", REQ_ASSET_LIST, Register(kSalesDept, kDir)},
      {"deferred register, member directory", REQ_DEFERRED_LIST, Register(kSalesDept, kDir)},
      {"deferred register, one member", REQ_DEFERRED_LIST, Register(kClerkC, 33)},
      {"income statement, member directory", REQ_INCOME_STATEMENT, IncomeStatement(kSalesDept, kDir)},
      {"income statement, one member", REQ_INCOME_STATEMENT, IncomeStatement(kClerkB, 32)},
      {"relation list", REQ_BSRL_DETAIL_LIST, Body(0)},
      {"relations of a member in charge", REQ_BSRL_OF_CHARGE_LIST, IdBody(kClerkA)},
      {"members in charge", REQ_BSRL_CHARGE_LIST, Body(0)},
      {"goods list", REQ_INVT_LIST, Body(0)},
  };
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The query books of the first quarter, their goods moved, beside a closed year 2023 that
// holds the same trees and sheets and vouchers of its own; a member directory, a relation
// directory and a goods directory in both. The clock stands still from the start of the
// test on, so that every query's clock step finds its second stored.
class TreeQueryAnswersTest : public QueryBooksTest {
 protected:
  void SetUp() override {
    clock::PinClock(clock::Now());
    QueryBooksTest::SetUp();
    PostQuarter();
    MoveQuarterGoods();
    CloseYear2023(
        {{"2023-06-01", {Line(kDebit, 1001, 1, 200.00), Line(kCredit, 4001, 0, 200.00)}},
         {"2023-07-01", {Line(kDebit, 6601, kTravel, 75.00, {.member = kClerkB}), Line(kCredit, 1001, 1, 75.00)}}});
    WithArchive("2023", [](store::Database& db) {
      for (const char* table : {"InvtSheet", "ConsignSheet"})
        db.Exec(std::string("insert into y2023.") + table + " select * from main." + table);
    });
    ASSERT_EQ(server.Login(), 1);
  }
  void TearDown() override { clock::SetClockForTesting({}); }

  // "<status> <hex body>" of the query on the data set.
  std::string Answer(const TreeQuery& q, const std::string& dataSet) {
    const RawAnswer a = Ask(q.requestNo, q.body, dataSet);
    EXPECT_TRUE(a.ok) << q.what;
    return AnswerLine(a.status, a.body);
  }

  static std::string CaseName(const TreeQuery& q, const std::string& dataSet) {
    return std::to_string(q.requestNo) + " " + q.what + " @" + dataSet;
  }
};

const std::vector<std::string> kDataSets = {"CUR", "2023"};

// A query that chose its rows by writing marks could not run beside the writers; choosing
// them another way must not change a byte of any answer, on the current books or on a
// closed year's archive.
TEST_F(TreeQueryAnswersTest, EveryTreeQueryAnswersTheBytesPinnedBeforeItsRowsWereChosenAnotherWay) {
  const std::vector<TreeQuery> queries = Queries();
  if (WritingGolden()) {
    std::ofstream out(kGoldenPath);
    for (const std::string& dataSet : kDataSets)
      for (const TreeQuery& q : queries) out << CaseName(q, dataSet) << '\t' << Answer(q, dataSet) << '\n';
    GTEST_SKIP() << "wrote " << kGoldenPath;
  }
  const std::map<std::string, std::string> pinned = ReadGolden(kGoldenPath);
  ASSERT_EQ(pinned.size(), queries.size() * kDataSets.size()) << kGoldenPath;
  for (const std::string& dataSet : kDataSets) {
    for (const TreeQuery& q : queries) {
      const std::string name = CaseName(q, dataSet);
      const auto found = pinned.find(name);
      ASSERT_NE(found, pinned.end()) << name;
      EXPECT_EQ(Answer(q, dataSet), found->second) << name;
    }
  }
}

// With a closed year's selector the queries ran on that year's archive and committed their
// marks into it: an archive must stay as the year-end left it, byte for byte.
TEST_F(TreeQueryAnswersTest, QueriesOnAClosedYearLeaveItsArchiveAsTheYearEndLeftIt) {
  const std::string archive = server.dba().ArchivePath("2023");
  const std::string before = FileBytes(archive);
  ASSERT_FALSE(before.empty());
  for (const TreeQuery& q : Queries()) {
    Answer(q, "2023");
    EXPECT_TRUE(FileBytes(archive) == before) << q.what << " changed the archive";
  }
}

// The tree queries wrote their marks, so they could not run on a read snapshot and waited
// for the writers' lock: at 64 clients most workers were seen waiting on it, the saves
// behind them. Each one is answered while a write holds the lock.
TEST_F(TreeQueryAnswersTest, EveryTreeQueryOnTheCurrentBooksIsAnsweredWhileAWriteHoldsTheLock) {
  const std::vector<TreeQuery> queries = Queries();
  Answer(queries.front(), "CUR");  // the clock step stores the pinned second
  const auto held = server.dba().LockDatabase();
  for (const TreeQuery& q : queries) {
    wire::RequestHeaderFields f = server.Header(q.requestNo);
    f.dataSet = "CUR";
    f.bodyLength = static_cast<long long>(q.body.bytes().size());
    const RawAnswer a = RawRequest(server.requestPort(), f, q.body.bytes(), 2000);
    EXPECT_TRUE(a.ok) << q.what << " waited for the lock";
    EXPECT_GE(a.status, 0) << q.what << " was refused instead of answered";
  }
}

}  // namespace
}  // namespace velk::testing
