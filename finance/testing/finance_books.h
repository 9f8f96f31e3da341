// The books every finance test works on: a real server core (TestServer) on a pinned clock,
// the administrator "admin" (password "pw") signed in, base records for the vouchers to
// name, opening balances entered and the accounts established through the real requests
// (50201, 50202), and a finance client's session as its login fills it. Vouchers are posted
// (50501), bills made (31101) and verified (32101), and the financial day advanced (99998)
// by the real requests, the clock moved with the days.
//
//   FinanceBooks books;                        // established on 2024-01-02
//   ScopedFinSession installed(books.session());
//   ASSERT_EQ(books.Post(books.CashToBank(100.00)).status, 0);
//   books.WalkFinDayTo("2024-02-01");          // month-end settled on the way
//
// The opening: cash 10000.00 (现金柜), bank 50000.00 (基本户), 10 螺丝钉 worth 100.00 in
// 一号库, paid-in capital 60100.00. The clock stands at 09:00 of the financial date unless a
// test moves it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "clientnet/net_result.h"
#include "clientnet/ui/client_startup.h"
#include "clientnet/voucher_line.h"
#include "platform/clock/clock.h"
#include "server/testing/server_session.h"
#include "server/testing/test_server.h"

namespace velk::finance::testing {

using VoucherLines = std::vector<clientnet::_VOUCHERLINE>;

// Base records of the books.
inline constexpr int kHandler = 24000011;    // "经办甲", member style 33
inline constexpr int kPartner = 24100001;    // "华东商贸"
inline constexpr int kArea = 24200001;       // "一号库", a storage area (1405, 1261, 1271)
inline constexpr int kGoods = 24300001;      // "螺丝钉" M4 盒
inline constexpr int kCashBox = 24400001;    // "现金柜" under 1001
inline constexpr int kBankAccount = 24400002;  // "基本户" under 1002
inline constexpr const char* kAdminName = "admin";
inline constexpr const char* kAdminPassword = "pw";

class FinanceBooks {
 public:
  // Establishes the books on that date, the clock pinned at 09:00 of it.
  explicit FinanceBooks(const std::string& establishDate = "2024-01-02");
  ~FinanceBooks();  // the server goes, the clock is the system's again
  FinanceBooks(const FinanceBooks&) = delete;
  FinanceBooks& operator=(const FinanceBooks&) = delete;

  velk::testing::TestServer& server() { return *m_server; }
  // The finance client's session, as the login dialog fills it.
  clientui::ClientSession& session() { return m_session; }
  // Signs the session in again (91001): a new timestamp and the server's dates.
  void SignIn();

  // ---- days ----
  // Pins the clock there; the server's next request stores it (and posts 998 on a new day).
  void MoveClockTo(const clock::DateTime& at);
  // Advances the financial day by one (99998 with the session), the clock first moved to
  // 09:00 of the new day when it is behind; the session takes the answer's timestamp and
  // dates. Fails the test when the server refuses.
  void NextFinDay();
  // Advances day by day to that date (month-ends and year-ends settled on the way).
  void WalkFinDayTo(const std::string& date);

  // ---- vouchers ----
  // A line as a voucher dialog makes it: maker the signed-in user, business date the
  // financial date, the names of ledger and sub-account filled.
  clientnet::_VOUCHERLINE Line(int tab, int lineNo, int ledger, int sub, int side, double money,
                               const std::string& summary = "测试凭证") const;
  // A balanced voucher of one sub-number: bank debit, cash credit.
  VoucherLines CashToBank(double money, const std::string& summary = "现金存入银行") const;
  // Posts the lines (50501) with the session.
  clientnet::_NET_RESULT Post(const VoucherLines& lines);
  // The lines of a posted voucher (50542); dataSet "CUR" or a closed year.
  VoucherLines Query(const std::string& voucherId, const std::string& dataSet = "CUR");

  // ---- bills ----
  // Makes a purchase of kGoods into kArea from kPartner (31101) and verifies it (32101);
  // returns the verified row's id (12-character bill number and row number "001").
  std::string MakeVerifiedPurchase(int quantity, const std::string& money);

 private:
  void AddBaseRecords();
  void Establish(const std::string& date);

  std::unique_ptr<velk::testing::TestServer> m_server;
  clientui::ClientSession m_session;
};

// 09:00 of a date "YYYY-MM-DD".
clock::DateTime MorningOf(const std::string& date);

}  // namespace velk::finance::testing
