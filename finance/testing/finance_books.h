// The books every finance test works on: server/testing's EstablishedServer (the real server
// core on a pinned clock, the administrator "admin"/"pw", the standard books made and the
// accounts established through the real requests), seen through a finance client's session
// as its login fills it. Vouchers are posted (50501), bills made (31101) and verified (32101),
// and the financial day advanced (99998) by the real requests, the clock moved with the days.
//
//   FinanceBooks books;                        // established on 2024-01-02
//   clientui::testing::InstalledProgram installed(books.session(), "Quorvel");
//   ASSERT_EQ(books.Post(books.CashToBank(100.00)).status, 0);
//   books.WalkFinDayTo("2024-02-01");          // month-end settled on the way
//
// What the books hold: standard_books.h (ids in ids(): cash 现金柜, bank 基本户, area1 一号库,
// goods1 螺丝钉, relation 华东商贸, supplier 北方工厂, handler 经办甲, keeper 保管丙, ...).
// The clock stands at 09:00 of the financial date unless a test moves it.
#pragma once

#include <string>
#include <vector>

#include "clientnet/net_result.h"
#include "clientnet/ui/client_startup.h"
#include "clientnet/voucher_line.h"
#include "platform/clock/clock.h"
#include "server/testing/established_server.h"

namespace velk::finance::testing {

using VoucherLines = std::vector<clientnet::_VOUCHERLINE>;

inline constexpr const char* kAdminName = velk::testing::kAdministrator;
inline constexpr const char* kAdminPassword = velk::testing::kAdministratorPassword;

class FinanceBooks {
 public:
  // Establishes the standard books on that date, the clock pinned at 09:00 of it. `extra`:
  // handlers of the test's own before the server's (a stand-in failing one request).
  explicit FinanceBooks(const std::string& establishDate = "2024-01-02",
                        velk::testing::TestServer::ExtraHandlers extra = {});
  FinanceBooks(const FinanceBooks&) = delete;
  FinanceBooks& operator=(const FinanceBooks&) = delete;

  velk::testing::TestServer& server() { return m_established.server(); }
  velk::testing::EstablishedServer& established() { return m_established; }
  // The ids of the standard books' records.
  const velk::testing::StandardBooks& ids() const { return m_established.books(); }
  // Base records, bills and vouchers through the real requests (books_builder.h).
  velk::testing::BooksBuilder& make() { return m_established.make(); }
  // The finance client's session, as the login dialog fills it.
  clientui::ClientSession& session() { return m_session; }
  // Signs the session in again (91001): a new timestamp and the server's dates.
  void SignIn();

  // ---- days ----
  // Pins the clock there; the server's next request stores it (and posts 998 on a new day).
  // After a new day the sessions' timestamps hold for that one request: SignIn afterwards.
  void MoveClockTo(const clock::DateTime& at);
  // Advances the financial day by one (99998 with the session), the clock first moved to
  // 09:00 of the new day when it is behind; the session takes the answer's timestamp and
  // dates, and make()'s session signs in again. Fails the test when the server refuses.
  void NextFinDay();
  // Advances day by day to that date (month-ends and year-ends settled on the way).
  void WalkFinDayTo(const std::string& date);

  // ---- vouchers ----
  // A line as a voucher dialog makes it: maker the signed-in user, business date the
  // financial date, the ledger's and the sub-account's names filled.
  clientnet::_VOUCHERLINE Line(int tab, int lineNo, int ledger, int sub, int side, double money,
                               const std::string& summary = "测试凭证");
  // A balanced voucher of one sub-number: bank debit, cash credit.
  VoucherLines CashToBank(double money, const std::string& summary = "现金存入银行");
  // Posts the lines (50501) with the session.
  clientnet::_NET_RESULT Post(const VoucherLines& lines);
  // The id of the latest voucher of a month "YYYY-MM" (50541); dataSet "CUR" or a closed year.
  std::string LastVoucherId(const std::string& month, const std::string& dataSet = "CUR");
  // The lines of a posted voucher (50542).
  VoucherLines Query(const std::string& voucherId, const std::string& dataSet = "CUR");

  // ---- bills ----
  // A purchase of `quantity` goods1 into area1 from the supplier, made (31101) and verified
  // by the keeper (32101); the verified row's id (12-character number and row "001").
  std::string MakeVerifiedPurchase(int quantity, const std::string& money);

 private:
  velk::testing::EstablishedServer m_established;
  clientui::ClientSession m_session;
};

// 09:00 of a date "YYYY-MM-DD".
clock::DateTime MorningOf(const std::string& date);

}  // namespace velk::finance::testing
