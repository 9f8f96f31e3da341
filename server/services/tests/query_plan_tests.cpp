// The books, sheets and lists read a year that grows to hundreds of thousands of voucher
// lines: every statement they run on the year's large tables must seek by an index, never
// read the whole table. The statements are caught as the server runs them for real
// requests (SQLite's statement trace on the server's connection), then each one's plan is
// asked with EXPLAIN QUERY PLAN on the same connection.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "server/testing/query_books.h"
#include "wire/ledger_book_records.h"
#include "wire/receivable_records.h"
#include "wire/requests.h"
#include "wire/statement_records.h"
#include "wire/trade_summary_records.h"
#include "wire/voucher_line.h"

namespace velk::testing {
namespace {

// The tables that grow with the year's work.
const std::regex kLargeTable(
    R"(\b(?:\w+\.)?(Vouchers|FinancialSheet|InvtDetail|InvtSheet|ConsignSheet|Receivables|InvcBills|InvtBills|AccInvtBills)\b(?:\s+(?:as\s+)?(\w+))?)",
    std::regex::icase);

// Every statement text the connection runs while it is watched.
class StatementTrace {
 public:
  explicit StatementTrace(sqlite3* db) : db_(db) {
    sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &StatementTrace::Seen, this);
  }
  ~StatementTrace() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }

  std::set<std::string> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::move(texts_);
  }

 private:
  static int Seen(unsigned, void* self, void* stmt, void*) {
    auto* trace = static_cast<StatementTrace*>(self);
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
    std::lock_guard<std::mutex> lock(trace->mutex_);
    if (sql) trace->texts_.insert(sql);
    return 0;
  }

  sqlite3* db_;
  std::mutex mutex_;
  std::set<std::string> texts_;
};

// The names a statement reads a large table by: the table's own and its aliases.
std::set<std::string> LargeTableNames(const std::string& sql) {
  std::set<std::string> names;
  for (std::sregex_iterator m(sql.begin(), sql.end(), kLargeTable), end; m != end; ++m) {
    names.insert((*m)[1]);
    const std::string alias = (*m)[2];
    static const std::set<std::string> kWords = {"where", "set", "select", "order", "group",
                                                 "join",  "on",  "left",   "union", "limit"};
    std::string lower = alias;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!alias.empty() && !kWords.count(lower)) names.insert(alias);
  }
  return names;
}

// "SCAN Vouchers", "SCAN TABLE Vouchers AS V", "SCAN V USING INDEX ..." all read the whole
// table or index.
bool ScansOneOf(const std::string& planLine, const std::set<std::string>& names) {
  static const std::regex kScan(R"(^SCAN (?:TABLE )?(\w+)(?: AS (\w+))?)");
  std::smatch m;
  if (!std::regex_search(planLine, m, kScan)) return false;
  return names.count(m[1]) || (m[2].matched && names.count(m[2]));
}

struct PlannedRequest {
  const char* what;
  int requestNo;
  Body body;
  const char* seek = nullptr;  // a seek one of its plans must make, where it matters which
};

class QueryPlanTest : public QueryBooksTest {
 protected:
  void SetUp() override {
    QueryBooksTest::SetUp();
    PostQuarter();
  }

  static Body Book(int kind, int style, int id, int ledger, int sub) {
    using B = wire::_LEDGERBOOK_BODY;
    Body b(sizeof(B));
    b.Text(VELK_FIELD(B, Year), "CUR")
        .Int(VELK_FIELD(B, Id), id)
        .Text(VELK_FIELD(B, Name), "节点")
        .Int(VELK_FIELD(B, Style), style)
        .Int(VELK_FIELD(B, Kind), kind)
        .Int(VELK_FIELD(B, LedgerId), ledger)
        .Int(VELK_FIELD(B, SubId), sub);
    return b;
  }

  static Body Trade(int id) {
    using B = wire::_TRADE_SUMMARY_BODY;
    Body b(sizeof(B));
    b.Text(VELK_FIELD(B, Year), "CUR")
        .Text(VELK_FIELD(B, FromDate), "2024-01-01")
        .Text(VELK_FIELD(B, ToDate), "2024-12-31")
        .Int(VELK_FIELD(B, Id), id);
    return b;
  }

  static Body Relation(int id) {
    Body b(sizeof(wire::_BSRL_ACCOUNT_DETAIL_BODY));
    b.Int(VELK_FIELD(wire::_BSRL_ACCOUNT_DETAIL_BODY, BsRelationId), id);
    return b;
  }

  static Body Receivable(int id) {
    Body b(sizeof(wire::_RECEIVABLE_ID_BODY));
    b.Int(VELK_FIELD(wire::_RECEIVABLE_ID_BODY, Id), id);
    return b;
  }

  // A sale from a store at cost: its stock line walks the goods' latest rows in every store
  // for the moving-average cost.
  static Body SaleFromAStore() {
    const std::vector<char> bytes =
        wire::MakeVoucherBody(
            Voucher({WireLine(kDebit, 6401, wire::SUBACC_GOODS_SALES, 40.00, {.goods = kWire, .amount = 1}),
                     WireLine(kCredit, 1405, kStore1, 40.00, {.goods = kWire, .amount = 1})}))
            .value();
    Body b(bytes.size());
    b.Raw({0, bytes.size()}, {bytes.data(), bytes.size()});
    return b;
  }

  static Body BalanceSheet() {
    using B = wire::_BALANCE_SHEET_BODY;
    Body b(sizeof(B));
    b.Text(VELK_FIELD(B, Year), "CUR").Text(VELK_FIELD(B, Date), "2024-03-31");
    return b;
  }

  // The plan lines of every statement the request ran that read a large table whole, and
  // the request's own seek when no plan makes it.
  std::vector<std::string> Faults(const PlannedRequest& r) {
    std::set<std::string> texts;
    {
      // The trace watches the writers' connection: with the snapshot readers shut, a query
      // takes the serial road there and runs the statements it would run on a reader.
      const auto readersShut = server.dba().ShutSnapshotReaders();
      StatementTrace trace(server.dba().current().handle());
      const RawAnswer a = Ask(r.requestNo, r.body);
      EXPECT_TRUE(a.ok && a.status >= 0) << a.Message();
      texts = trace.Take();
    }
    std::vector<std::string> reads;
    bool sought = r.seek == nullptr;
    int planned = 0;
    WithDb([&](store::Database& db) {
      for (const std::string& sql : texts) {
        const std::set<std::string> names = LargeTableNames(sql);
        if (names.empty() || sql.rfind("PRAGMA", 0) == 0) continue;
        ++planned;
        store::Statement plan = db.Prepare("EXPLAIN QUERY PLAN " + sql);
        while (plan.Step()) {
          const std::string line = plan.Text(plan.ColumnCount() - 1);
          if (ScansOneOf(line, names)) reads.push_back(line + "  in  " + sql);
          if (r.seek && line.find(r.seek) != std::string::npos) sought = true;
        }
      }
    });
    if (!sought) reads.push_back(std::string("no plan seeks by ") + r.seek);
    // A request whose statements ran on another connection leaves nothing to judge: that
    // must not pass for a request whose every plan seeks.
    if (planned == 0) reads.push_back("no statement on the year's tables ran where the trace watches");
    return reads;
  }
};

// Before, the detail book of a member on a sub-account it rarely uses took the member's
// index without the sub-account and walked all the member's lines of the ledger (18,894
// lines for 60 in a large year), and the summary book of one key on one sub-account walked
// the whole sub-account for the order of its dates. The books, sheets and summaries below
// must each find their rows by an index, and where the key is narrow, by all of it.
TEST_F(QueryPlanTest, EveryBookSheetAndSummarySeeksTheYearsTablesByAnIndex) {
  using namespace wire;
  const PlannedRequest requests[] = {
      {"a whole ledger", REQ_LEDGER_DETAIL_BOOK, Book(0, 0, 0, 1001, 0)},
      {"one member on one sub-account", REQ_LEDGER_DETAIL_BOOK, Book(1, 33, kClerkA, 6601, kTravel),
       "ixVouchersMember (MemberId=? AND LedgerId=? AND SubId=?)"},
      {"a member directory", REQ_LEDGER_DETAIL_BOOK, Book(1, 1, kSalesDept, 6601, 0),
       "ixVouchersMember (MemberId=? AND LedgerId=?)"},
      {"one customer", REQ_LEDGER_DETAIL_BOOK, Book(2, 32, kCustomer, 1122, 0),
       "ixVouchersRelation (BsRelationId=? AND LedgerId=?)"},
      {"the customers in a member's charge", REQ_LEDGER_DETAIL_BOOK, Book(2, 2, kClerkB, 1122, 0),
       "ixVouchersRelation (BsRelationId=? AND LedgerId=?)"},
      {"a customer directory", REQ_LEDGER_DETAIL_BOOK, Book(3, 1, kEastDir, 1122, 0),
       "ixVouchersRelation (BsRelationId=? AND LedgerId=?)"},
      {"one goods in one store", REQ_LEDGER_DETAIL_BOOK, Book(4, 32, kWire, 1405, kStore1),
       "ixVouchersGoods (InventoryId=? AND LedgerId=? AND SubId=?)"},
      {"a goods directory", REQ_LEDGER_DETAIL_BOOK, Book(4, 1, kWireDir, 1405, 0),
       "ixVouchersGoods (InventoryId=? AND LedgerId=?)"},
      {"the member-expense sub-accounts", REQ_LEDGER_DETAIL_BOOK, Book(5, 3, 0, 6601, 3)},
      {"summary of one member on one sub-account", REQ_LEDGER_SUMMARY_BOOK, Book(1, 33, kClerkA, 6601, kTravel),
       "ixFinancialSheetMember (MemberId=? AND LedgerId=? AND SubId=?)"},
      {"summary of one customer", REQ_LEDGER_SUMMARY_BOOK, Book(2, 32, kCustomer, 1122, 0)},
      {"summary of one goods in one store", REQ_LEDGER_SUMMARY_BOOK, Book(4, 32, kWire, 1405, kStore1),
       "ixFinancialSheetGoods (InventoryId=? AND LedgerId=? AND SubId=?)"},
      {"summary of a goods directory", REQ_LEDGER_SUMMARY_BOOK, Book(4, 1, kWireDir, 1405, 0)},
      {"a relation's current accounts", REQ_BSRL_ACCOUNT_DETAIL, Relation(kCustomer),
       "ixVouchersRelation (BsRelationId=? AND LedgerId=?)"},
      {"a customer's sales by goods", REQ_BSRL_SALES_BY_GOODS, Trade(kCustomer)},
      {"a customer's sales lines", REQ_BSRL_SALES_LINES, Trade(kCustomer),
       "ixVouchersRelation (BsRelationId=? AND LedgerId=? AND SubId=?)"},
      {"a member's sales by goods", REQ_MEMBER_SALES_BY_GOODS, Trade(kClerkB)},
      {"a member's sales lines", REQ_MEMBER_SALES_LINES, Trade(kClerkA),
       "ixVouchersMember (MemberId=? AND LedgerId=? AND SubId=?)"},
      {"a supplier's purchases by goods", REQ_BSRL_PURCHASES_BY_GOODS, Trade(kSupplier)},
      {"a supplier's purchase lines", REQ_BSRL_PURCHASE_LINES, Trade(kSupplier),
       "ixVouchersRelation (BsRelationId=? AND LedgerId=?)"},
      {"a member's customers", REQ_MEMBER_CUSTOMER_SUMMARY, Trade(kClerkA)},
      {"a relation's receivable items", REQ_RECEIVABLE_ITEMS, Receivable(kCustomer),
       "ixReceivablesRelation (BsRelationId=?)"},
      {"a member's receivable items", REQ_MEMBER_RECEIVABLE_ITEMS, Receivable(kClerkA),
       "ixReceivablesMember (MemberId=?)"},
      {"a member's receivable sum", REQ_MEMBER_RECEIVABLE_SUM, Receivable(kClerkA), "ixReceivablesMember (MemberId=?)"},
      {"the balance sheet", REQ_BALANCE_SHEET, BalanceSheet()},
      {"a sale from a store", REQ_VOUCHER_SAVE, SaleFromAStore(),
       "ixFinancialSheetGoods (InventoryId=? AND LedgerId=? AND SubId<?)"},
  };
  for (const PlannedRequest& r : requests) {
    SCOPED_TRACE(r.what);
    for (const std::string& fault : Faults(r)) ADD_FAILURE() << fault;
  }
}

}  // namespace
}  // namespace velk::testing
