// The finance queries' tests against the real server with the first quarter's books
// (server/testing/query_books.h: openings, two sales on account, a payment, a purchase,
// member expenses, all posted through 50501; financial date 2024-03-15), signed in as the
// finance client, the session installed for dialogs opened without the frame.
//
// A test may fail one request: FailingQueryBooksTest puts a stand-in before the real
// handlers of 50572, 50573, 50583, 50585, 50587, 50594 and 90241 (and of the statements and
// statistics: 50561, 50591, 50593, 50595, 32183, 32184 and 32185, on the current year's
// books) that answers -7 with kFailText while Fail(n) names its request (for 50583 only on
// the ledger Fail names), and passes on to the real handler otherwise.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "clientnet/ui/testing/installed_program.h"
#include "finance/testing/finance_sign_in.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/testing/query_books.h"

namespace velk::finance::testing {

// Ids of the query books, for the tests' texts.
using velk::testing::kClerkA;        // 王五, in charge of 长河商行
using velk::testing::kClerkB;        // 李四
using velk::testing::kCustomer;      // 长河商行: opening receivable 3000, sale 500 on 03-02, paid 300
using velk::testing::kEastCustomer;  // 东方公司: sale 160 on 03-15
using velk::testing::kSupplier;      // 北方工厂: opening payable 2000, purchase 210 on 03-08

inline constexpr const char* kFailText = "测试：此请求被拒绝！";

class QueryBooksClientTest : public velk::testing::QueryBooksTest {
 protected:
  using QueryBooksTest::QueryBooksTest;

  void SetUp() override {
    ui::testing::App();
    QueryBooksTest::SetUp();
    PostQuarter();
    server.MarkAccountsEstablished();
    m_session = SignInFinanceClient(server.requestPort(), server.notifyPort());
    ASSERT_FALSE(m_session.finDate.empty());
    m_installed = std::make_unique<clientui::testing::InstalledProgram>(m_session, "Quorvel");
  }
  void TearDown() override { m_installed.reset(); }

  // Open sales besides the quarter's, all on 2024-03-15 for 长河商行 (王五 in charge): an
  // in-transit goods sale of 3 开关 for 45.00 (an open goods sale item), an operating income
  // of 100.00 with its cost of 40.00, and a second sale of 2 铜线 for 300.00 at cost 20.00.
  void PostMoreSales() {
    using velk::testing::kCredit;
    using velk::testing::kDebit;
    using velk::testing::WireLine;
    const velk::testing::LineParts partner{.relation = kCustomer};
    PostOn("2024-03-15", {WireLine(kDebit, 1122, 0, 45.00, {.member = kClerkA, .relation = kCustomer}),
                          WireLine(kCredit, 6001, wire::SUBACC_GOODS_TRANSIT, 45.00,
                                   {.member = kClerkA,
                                    .relation = kCustomer,
                                    .goods = velk::testing::kSwitch,
                                    .amount = 3,
                                    .flag = wire::VFLAG_RECV})});
    PostOn(
        "2024-03-15",
        {WireLine(kDebit, 1122, 0, 100.00, partner), WireLine(kCredit, 6001, wire::SUBACC_OPERATING, 100.00, partner),
         WireLine(kDebit, 6401, wire::SUBACC_OPERATING, 40.00, partner), WireLine(kCredit, 1001, 1, 40.00)});
    PostSale("2024-03-15", kClerkA, kCustomer, velk::testing::kWire, velk::testing::kStore1, 2, 300.00, 20.00);
  }

  // How many requests of that number the server received since the last Clear.
  int Asked(int requestNo) {
    int n = 0;
    for (const std::string& line : server.MonitorLines())
      if (line.find(std::to_string(requestNo)) != std::string::npos) ++n;
    return n;
  }

  clientui::ClientSession m_session;

 private:
  std::unique_ptr<clientui::testing::InstalledProgram> m_installed;
};

// The request the stand-in fails (0: none) and, for 50583, the ledger it fails on.
inline std::atomic<int> g_failRequest{0};
inline std::atomic<int> g_failLedger{0};

void AddFailingHandlers(server::HandlerTable& table);

class FailingQueryBooksTest : public QueryBooksClientTest {
 protected:
  FailingQueryBooksTest() : QueryBooksClientTest(AddFailingHandlers) {}
  void TearDown() override {
    Fail(0);
    QueryBooksClientTest::TearDown();
  }
  static void Fail(int requestNo, int ledger = 0) {
    g_failLedger = ledger;
    g_failRequest = requestNo;
  }
};

}  // namespace velk::finance::testing
