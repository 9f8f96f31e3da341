// The request functions against the real server core, in-process on free loopback ports
// with a temporary data folder: what one request writes, another reads back. The server
// serves every request: an answer -99 ("无此功能号！", a handler dropped from the
// registration) fails the test through ASSERT_SERVED.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "clientnet/account_requests.h"
#include "clientnet/bsrl_detail_requests.h"
#include "clientnet/fin_year_requests.h"
#include "clientnet/finsheet_requests.h"
#include "clientnet/ledger_book_requests.h"
#include "clientnet/login_requests.h"
#include "clientnet/net_transact.h"
#include "clientnet/statement_requests.h"
#include "clientnet/stock_requests.h"
#include "clientnet/trade_statistics_requests.h"
#include "clientnet/voucher_line.h"
#include "clientnet/voucher_query_requests.h"
#include "platform/clock/clock.h"
#include "platform/text/field.h"
#include "scripted_server.h"
#include "server/testing/test_server.h"
#include "wire/codes.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::clientnet {
namespace {

// Ends the test as failed when the server answered "no such function".
#define ASSERT_SERVED(result)                                                               \
  do {                                                                                      \
    const _NET_RESULT served = (result);                                                    \
    ASSERT_NE(served.status, wire::RESULT_NO_FUNCTION) << "not served: " << served.message; \
  } while (0)

void AssertServedOnNoFunction() {
  _NET_RESULT r;
  r.status = wire::RESULT_NO_FUNCTION;
  r.message = "无此功能号！";
  ASSERT_SERVED(r);
}

// These tests once skipped on -99, so a handler missing from the server's registration
// passed unnoticed: the answer must fail the test.
TEST(RealServerCheckTest, ANoSuchFunctionAnswerFailsTheTest) {
  EXPECT_FATAL_FAILURE(AssertServedOnNoFunction(), "not served: 无此功能号！");
}

class RealServerTest : public ::testing::Test {
 protected:
  velk::testing::TestServer server;
  _NETSERVICE_PARA para = SignedInPara();

  // The connection record as the login fills it for the test server's signed-in user.
  _NETSERVICE_PARA SignedInPara() const {
    _NETSERVICE_PARA p = scripted::LoopbackPara(server.requestPort(), 10);
    SetParaText(p.UserName, server.userName);
    SetParaText(p.Password, server.password);
    SetTimestamp(p, server.timestamp);
    return p;
  }

  // The number of the last voucher saved: the voucher number carries the financial date's
  // year and month, so the months around today's date are asked with 50541.
  std::string FindVoucherNumber() {
    const int thisYear = clock::Now().year;
    std::string found;
    for (int year = thisYear - 1; year <= thisYear + 1; ++year) {
      for (int month = 1; month <= 12; ++month) {
        char ym[8], id[16];
        std::snprintf(ym, sizeof ym, "%04d-%02d", year, month);
        int serial = 0;
        if (RequestVoucherLastId(para, "CUR", ym, &serial).status > 0) {
          std::snprintf(id, sizeof id, "%04d%02d%06d", year, month, serial);
          found = id;
        }
      }
    }
    return found;
  }

  // The member id of a member or directory named `name` (request 10143: 79-byte records,
  // MemberId at 0 and MemberName at 12), or 0.
  int MemberIdOf(const std::string& name) {
    const velk::testing::RawAnswer a = server.Request(wire::REQ_MEMBER_LIST);
    const text::FieldReader body(a.body);
    for (int i = 0; a.ok && i < a.status; ++i) {
      const text::FieldReader rec = body.Sub(79 * static_cast<std::size_t>(i), 79);
      if (rec.Text(12, 51) == name) return static_cast<int>(rec.Int(0, 12));
    }
    return 0;
  }

  // Creates a sub-account of a ledger (request 50101) and returns its id, or 0.
  int CreateSubAccount(int ledgerId, const std::string& name) {
    std::vector<char> body = scripted::Layout(181, {{0, std::to_string(ledgerId)}, {5, name}});
    const std::vector<char> editor = scripted::GbkMessage(server.userName);
    body.insert(body.end(), editor.begin(), editor.end());
    if (server.Request(wire::REQ_SUBACC_CREATE, body).status < 0) return 0;
    std::vector<_SUBACCOUNT_ITEM> accounts;
    RequestSubAccList(para, "CUR", ledgerId, &accounts);
    for (const auto& a : accounts) {
      if (a.AccountName == name) return a.AccountId;
    }
    return 0;
  }
};

// A wrong password is refused by the server before anything else; its message reaches the
// caller and the caller's array stays as it was.
TEST_F(RealServerTest, WrongPasswordComesBackWithTheServersMessage) {
  SetParaText(para.Password, "not-the-password");
  std::vector<_YEAR_ITEM> years;
  const _NET_RESULT r = RequestYearList(para, &years);
  EXPECT_EQ(r.status, wire::RESULT_BAD_PASSWORD);
  EXPECT_EQ(r.message, wire::MSG_BAD_PASSWORD);
  EXPECT_TRUE(years.empty());
}

// Every client signs in with SignIn, at its login and on 998: the whole answer must go into
// the record (a record left with the old day's timestamp is refused at its next request, one
// left with another notification port hears no notice), and a refused sign-in must leave the
// record and the dates as they were.
TEST_F(RealServerTest, ASignInPutsTheAnswerIntoTheRecordAndARefusedOneLeavesItAsItWas) {
  server.MarkAccountsEstablished();
  std::memcpy(para.Timestamp, "2000010120000101", sizeof para.Timestamp);
  para.MemberId = 0;
  para.MemberStyle = 0;
  para.NotifyPort = 1;
  std::string sysDate = "none", finDate = "none";

  _NETSERVICE_PARA refused = para;
  SetParaText(refused.Password, "not-the-password");
  const _NETSERVICE_PARA before = refused;
  EXPECT_EQ(SignIn(refused, &sysDate, &finDate).status, wire::RESULT_BAD_PASSWORD);
  EXPECT_EQ(std::memcmp(&refused, &before, sizeof before), 0);
  EXPECT_EQ(sysDate + finDate, "nonenone");

  ASSERT_EQ(SignIn(para, &sysDate, &finDate).status, 1);
  EXPECT_EQ(sysDate.size(), 10u);
  EXPECT_EQ(finDate.size(), 10u);
  EXPECT_EQ(para.NotifyPort, server.notifyPort());
  EXPECT_GT(para.MemberId, 0);
  EXPECT_GE(para.MemberStyle, 32);
  // The next request passes the timestamp check (this server has no years to list).
  EXPECT_EQ(RequestYearList(para, nullptr).status, -9024101);
}

// A session from an old financial date is refused with the message that asks for a login.
TEST_F(RealServerTest, StaleTimestampAsksForANewLogin) {
  std::memcpy(para.Timestamp, "2000010120000101", sizeof para.Timestamp);
  const _NET_RESULT r = RequestYearList(para, nullptr);
  EXPECT_EQ(r.status, wire::RESULT_STALE_TIMESTAMP);
  EXPECT_EQ(r.message, wire::MSG_STALE_TIMESTAMP);
}

// Every request function must get an answer from the server: a header the server refuses
// or a body it cannot read would show up here as a local failure instead.
TEST_F(RealServerTest, EveryRequestFunctionGetsAnAnswer) {
  const std::string from = "2024-01-01", to = "2024-01-31";
  const std::vector<std::pair<const char*, std::function<_NET_RESULT()>>> calls = {
      {"90241", [&] { return RequestYearList(para, nullptr); }},
      {"90242", [&] { return RequestYearCheck(para, "2024", nullptr); }},
      {"20244", [&] { return RequestBsRlDetail(para, "CUR", 1, nullptr); }},
      {"32181", [&] { return RequestStockBillDetail(para, "CUR", 1, nullptr); }},
      {"32183", [&] { return RequestStockSummary(para, "CUR", 0, 1, 0, from, to, nullptr); }},
      {"32184", [&] { return RequestConsignInSummary(para, "CUR", 1, 0, 0, 1, 0, from, to, nullptr); }},
      {"32185", [&] { return RequestConsignOutSummary(para, "CUR", 1, 0, 0, 1, 0, from, to, nullptr); }},
      {"50112", [&] { return RequestAssetUpdate(para, 0, 0, 0, 0); }},
      {"50113", [&] { return RequestDeferredUpdate(para, 0, 0, 0); }},
      {"50141", [&] { return RequestLedgerList(para, "CUR", 0, nullptr); }},
      {"50142", [&] { return RequestSubAccList(para, "CUR", wire::LEDGER_CASH, nullptr); }},
      {"50143", [&] { return RequestIdTree(para, "CUR", wire::LEDGER_CASH, 0, 1, nullptr); }},
      {"50161", [&] { return RequestAssetList(para, "CUR", 1, 0, 1, nullptr); }},
      {"50162", [&] { return RequestDeferredList(para, "CUR", 1, 0, 1, nullptr); }},
      {"50541", [&] { return RequestVoucherLastId(para, "CUR", "2024-01", nullptr); }},
      {"50542", [&] { return RequestVoucherQuery(para, "CUR", "202401000001", nullptr); }},
      {"50543", [&] { return RequestBsRlSalesByGoods(para, "CUR", from, to, 0, nullptr); }},
      {"50544", [&] { return RequestBsRlSalesLines(para, "CUR", from, to, 0, nullptr); }},
      {"50545", [&] { return RequestBsRlPurchasesByGoods(para, "CUR", from, to, 0, nullptr); }},
      {"50546", [&] { return RequestBsRlPurchaseLines(para, "CUR", from, to, 0, nullptr); }},
      {"50547", [&] { return RequestMemberSalesByGoods(para, "CUR", from, to, 0, nullptr); }},
      {"50548", [&] { return RequestMemberSalesLines(para, "CUR", from, to, 0, nullptr); }},
      {"50549", [&] { return RequestMemberCustomerSummary(para, "CUR", from, to, 0, nullptr); }},
      {"50561", [&] { return RequestExpenseDetail(para, from, to, nullptr); }},
      {"50571",
       [&] {
         _FINSHEETLINE l;
         return RequestFinSheetSums(para, "CUR", from, to, &l);
       }},
      {"50572", [&] { return RequestExpenseSubAccSums(para, "CUR", from, to, 0, nullptr); }},
      {"50573", [&] { return RequestBsRlBalances(para, "CUR", 1, 0, nullptr); }},
      {"50581", [&] { return RequestGoodsCost(para, "CUR", 0, 0, nullptr); }},
      {"50583",
       [&] {
         _FINSHEETLINE l;
         l.CountDate = to;
         return RequestFinSheetLatest(para, "CUR", &l);
       }},
      {"50584", [&] { return RequestLedgerSummaryBook(para, "CUR", _ACCBOOK_NODE{}, nullptr, nullptr); }},
      {"50585", [&] { return RequestLedgerDetailBook(para, "CUR", _ACCBOOK_NODE{}, nullptr, nullptr, nullptr); }},
      {"50586", [&] { return RequestReceivableItems(para, "CUR", 0, nullptr); }},
      {"50587", [&] { return RequestBsRlAccountDetail(para, 0, nullptr, nullptr, nullptr); }},
      {"50588", [&] { return RequestMemberReceivableSum(para, "CUR", 0, nullptr); }},
      {"50589", [&] { return RequestMemberReceivableItems(para, "CUR", 0, nullptr); }},
      {"50591", [&] { return RequestBalanceSheet(para, "CUR", to, nullptr); }},
      {"50593", [&] { return RequestIncomeStatement(para, "CUR", from, to, 0, 1, nullptr); }},
      {"50594", [&] { return RequestOverdueReceivables(para, "CUR", 30, 0, nullptr); }},
      {"50595", [&] { return RequestGoodsMoneySummary(para, "CUR", 0, 1, 0, from, to, nullptr); }},
  };
  const std::vector<std::string> local = {MSG_CONNECT_FAILED, MSG_NO_RESPONSE, MSG_SEND_FAILED, MSG_ANSWER_TIMEOUT};
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    const _NET_RESULT r = call();
    for (const std::string& m : local) EXPECT_NE(r.message, m);
    EXPECT_NE(r.status, wire::RESULT_BAD_PASSWORD);
    EXPECT_NE(r.status, wire::RESULT_STALE_TIMESTAMP);
    if (r.status == wire::RESULT_NO_FUNCTION) {
      EXPECT_EQ(r.message, wire::MSG_NO_FUNCTION);
    }
    EXPECT_GT(r.time.year, 2000);
  }
}

// Before the accounts are established the year table is empty, and the server says so.
TEST_F(RealServerTest, YearListOfAFreshDatabaseReportsTheEmptyYearTable) {
  std::vector<_YEAR_ITEM> years;
  const _NET_RESULT r = RequestYearList(para, &years);
  ASSERT_SERVED(r);
  EXPECT_EQ(r.status, -9024101);
  EXPECT_EQ(r.message, "年度表记录数为空！");
  EXPECT_TRUE(years.empty());
}

// A handler's own failure travels as a normal answer; the caller's record stays as it was.
TEST_F(RealServerTest, UnknownBusinessRelationComesBackAsTheServersFailure) {
  _SAS_BSRELATIONDETAIL detail;
  detail.Name = "unchanged";
  const _NET_RESULT r = RequestBsRlDetail(para, "CUR", 99999999, &detail);
  ASSERT_SERVED(r);
  EXPECT_LT(r.status, 0);
  EXPECT_EQ(r.message, "未找到指定的记录！");
  EXPECT_EQ(detail.Name, "unchanged");
}

// The ledgers that a new database comes with reach the client by name.
TEST_F(RealServerTest, LedgerListHoldsTheChartOfAccounts) {
  std::vector<_LEDGER_ITEM> ledgers;
  const _NET_RESULT r = RequestLedgerList(para, "CUR", 0, &ledgers);
  ASSERT_SERVED(r);
  ASSERT_GT(r.status, 0);
  bool fixedAssets = false;
  for (const auto& l : ledgers) fixedAssets |= l.LedgerId == wire::LEDGER_FIXED_ASSET && l.LedgerName == "固定资产";
  EXPECT_TRUE(fixedAssets);
}

// What one request creates, the list request reads back under the year text "CUR".
TEST_F(RealServerTest, CreatedSubAccountIsListedUnderItsLedger) {
  ASSERT_SERVED(RequestSubAccList(para, "CUR", wire::LEDGER_CASH, nullptr));
  const int id = CreateSubAccount(wire::LEDGER_CASH, "备用金");
  ASSERT_GT(id, 0);
  std::vector<_SUBACCOUNT_ITEM> accounts;
  RequestSubAccList(para, "CUR", wire::LEDGER_CASH, &accounts);
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].LedgerId, wire::LEDGER_CASH);
  EXPECT_EQ(accounts[0].AccountId, id);
  EXPECT_EQ(accounts[0].AccountName, "备用金");
}

// A voucher saved with 50501 comes back line by line from 50542, under the number that
// 50541 reports for its month.
TEST_F(RealServerTest, SavedVoucherIsReadBackLineByLine) {
  ASSERT_SERVED(RequestVoucherQuery(para, "CUR", "202401000001", nullptr));
  const int cash = CreateSubAccount(wire::LEDGER_CASH, "备用金");
  ASSERT_GT(cash, 0);
  const std::string day = "2024-01-15";
  const std::vector<_VOUCHERLINE> lines = {
      MakeVoucherLine(1, 1, para.MemberId, 32, "", day, "", "股东投入", wire::LEDGER_CASH, "", cash, "", 0, "", 0, 0,
                      "", 0, "", "", "", 1, 0, 1234.5, "现金", "", 0, ""),
      MakeVoucherLine(1, 2, para.MemberId, 32, "", day, "", "股东投入", wire::LEDGER_PAID_IN_CAPITAL, "", 0, "", 0, "",
                      0, 0, "", 0, "", "", "", 2, 0, 1234.5, "", "", 0, ""),
  };
  const _NET_RESULT saved = RequestVoucherSave(para, &lines);
  ASSERT_SERVED(saved);
  ASSERT_GE(saved.status, 0) << saved.message;

  std::vector<_VOUCHERLINE> back;
  const std::string id = FindVoucherNumber();
  ASSERT_EQ(id.size(), 12u);
  EXPECT_EQ(id.substr(6), "000001");
  EXPECT_EQ(RequestVoucherQuery(para, "CUR", id, &back).status, 2);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].LineId, 1);
  EXPECT_EQ(back[0].LedgerId, wire::LEDGER_CASH);
  EXPECT_EQ(back[0].SubId, cash);
  EXPECT_EQ(back[0].SubName, "备用金");
  EXPECT_EQ(back[0].ActionType, 1);
  EXPECT_DOUBLE_EQ(back[0].SumofMoney, 1234.5);
  EXPECT_EQ(back[0].Descript, "股东投入");
  EXPECT_EQ(back[0].Remark, "现金");
  EXPECT_EQ(back[1].LedgerId, wire::LEDGER_PAID_IN_CAPITAL);
  EXPECT_EQ(back[1].ActionType, 2);
  EXPECT_EQ(back[0].VoucherId, id);
  EXPECT_EQ(back[1].VoucherId, id);
}

// The fixed-asset and deferred-item registers follow the posted vouchers: a voucher line
// flagged for the register creates the holding of its sub-account and member.
TEST_F(RealServerTest, PostedHoldingsAreListedInTheRegisters) {
  ASSERT_SERVED(RequestAssetList(para, "CUR", 1, 0, 1, nullptr));
  ASSERT_SERVED(RequestDeferredList(para, "CUR", 1, 0, 1, nullptr));
  const int owner = MemberIdOf(server.userName);
  const int cash = CreateSubAccount(wire::LEDGER_CASH, "备用金");
  const int computer = CreateSubAccount(wire::LEDGER_FIXED_ASSET, "办公电脑");
  const int rent = CreateSubAccount(wire::LEDGER_DEFERRED, "预付房租");
  ASSERT_GT(owner, 0);
  ASSERT_GT(cash, 0);
  ASSERT_GT(computer, 0);
  ASSERT_GT(rent, 0);
  const std::string day = "2024-01-15";
  auto line = [&](int lineId, int ledger, int sub, int member, int action, int amount, double money, int flag) {
    return MakeVoucherLine(1, lineId, owner, 32, "", day, "", "购置", ledger, "", sub, "", member, "", 0, 0, "", 0, "",
                           "", "", action, amount, money, "", "", static_cast<std::uint8_t>(flag), "");
  };
  const std::vector<_VOUCHERLINE> lines = {
      line(1, wire::LEDGER_FIXED_ASSET, computer, owner, 1, 2, 6000, VFLAG_ASSET),
      line(2, wire::LEDGER_DEFERRED, rent, owner, 1, 0, 1200, VFLAG_DEFERRED),
      line(3, wire::LEDGER_CASH, cash, 0, 2, 0, 7200, 0),
  };
  const _NET_RESULT saved = RequestVoucherSave(para, &lines);
  ASSERT_GE(saved.status, 0) << saved.message;

  std::vector<_FIXEDASSETREC> assets;
  EXPECT_EQ(RequestAssetList(para, "CUR", 1, 0, 1, &assets).status, 1);
  ASSERT_EQ(assets.size(), 1u);
  EXPECT_EQ(assets[0].AccountId, computer);
  EXPECT_EQ(assets[0].AccountName, "办公电脑");
  EXPECT_EQ(assets[0].MemberId, owner);
  EXPECT_EQ(assets[0].MemberName, server.userName);
  EXPECT_EQ(assets[0].Amount, 2);
  EXPECT_DOUBLE_EQ(assets[0].SumofMoney, 6000);

  std::vector<_DEFERREDITEMREC> deferred;
  EXPECT_EQ(RequestDeferredList(para, "CUR", 1, 0, 1, &deferred).status, 1);
  ASSERT_EQ(deferred.size(), 1u);
  EXPECT_EQ(deferred[0].AccountId, rent);
  EXPECT_EQ(deferred[0].MemberId, owner);
  EXPECT_DOUBLE_EQ(deferred[0].SumofMoney, 1200);

  // List kind 0 gives the register's sub-accounts only.
  std::vector<_FIXEDASSETREC> accounts;
  RequestAssetList(para, "CUR", 0, 0, 1, &accounts);
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].AccountId, computer);
  EXPECT_EQ(accounts[0].AccountName, "办公电脑");
}

// Restores the system clock when a test that pinned it ends.
struct PinnedClock {
  explicit PinnedClock(const clock::DateTime& at) { clock::PinClock(at); }
  ~PinnedClock() { clock::SetClockForTesting({}); }
};

// The financial day may only move up to the server's clock, so the clock is put two days
// ahead first. The answer's new timestamp must then carry the session: the old one names
// the old financial date and is refused.
TEST_F(RealServerTest, NextFinancialDayRenewsTheSessionFromItsAnswer) {
  const int member = MemberIdOf(server.userName);
  ASSERT_GT(member, 0);
  PinnedClock pinned(clock::AddDays(clock::Now(), 2));
  std::string systemDate, finDate, stamp;
  const _NET_RESULT r = RequestNextFinDay(para, member, &systemDate, &finDate, &stamp);
  ASSERT_SERVED(r);
  ASSERT_EQ(r.status, 1) << r.message;
  clock::DateTime day;
  EXPECT_TRUE(clock::ParseDate(systemDate, day)) << systemDate;
  EXPECT_TRUE(clock::ParseDate(finDate, day)) << finDate;
  ASSERT_EQ(stamp.size(), 16u);

  EXPECT_EQ(RequestLedgerList(para, "CUR", 0, nullptr).status, wire::RESULT_STALE_TIMESTAMP);
  SetParaText(para.Timestamp, stamp);
  EXPECT_GT(RequestLedgerList(para, "CUR", 0, nullptr).status, 0);
}

}  // namespace
}  // namespace velk::clientnet
