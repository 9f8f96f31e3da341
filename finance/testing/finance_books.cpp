// See finance_books.h.
#include "finance/testing/finance_books.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include "clientnet/account_requests.h"
#include "clientnet/fin_year_requests.h"
#include "clientnet/login_requests.h"
#include "clientnet/voucher_query_requests.h"
#include "finance/testing/finance_sign_in.h"
#include "wire/codes.h"

namespace velk::finance::testing {

// Uses EXPECT rather than ASSERT because the function returns a value; on an unparsable date the
// test is marked failed and the partly filled time is still returned.
clock::DateTime MorningOf(const std::string& date) {
  clock::DateTime at;
  EXPECT_TRUE(clock::ParseDate(date, at)) << date;
  at.hour = 9;
  return at;
}

FinanceBooks::FinanceBooks(const std::string& establishDate, velk::testing::TestServer::ExtraHandlers extra)
    : m_established(MorningOf(establishDate), std::move(extra)) {
  // Signs in after the books are established, so the session's dates are those of the establish
  // date.
  SignIn();
}

void FinanceBooks::SignIn() {
  m_session = SignInFinanceClient(server().requestPort(), server().notifyPort());
  // An ASSERT failure here returns only from SignIn, so the constructor still completes. Callers
  // should check HasFatalFailure.
  ASSERT_FALSE(m_session.finDate.empty());
}

void FinanceBooks::MoveClockTo(const clock::DateTime& at) { clock::PinClock(at); }

void FinanceBooks::NextFinDay() {
  clock::DateTime fin;
  ASSERT_TRUE(clock::ParseDate(m_session.finDate, fin)) << m_session.finDate;
  const clock::DateTime next = clock::AddDays(fin, 1);
  // The clock is moved only when it stands before the new day. For financial date 2024-01-31 and
  // clock 2024-01-31 09:00, it goes to 2024-02-01 09:00; a clock already past is left alone.
  if (clock::CompareDateTime(clock::Now(), next) < 0) MoveClockTo(MorningOf(clock::FormatDate(next)));
  std::string timestamp;
  // The request overwrites the session's system and financial dates through the pointers, and
  // returns the timestamp the session must use next.
  const clientnet::_NET_RESULT r = clientnet::RequestNextFinDay(m_session.para, m_session.para.MemberId,
                                                                &m_session.sysDate, &m_session.finDate, &timestamp);
  ASSERT_GE(r.status, 0) << m_session.finDate << ": " << r.message;
  clientnet::SetTimestamp(m_session.para, timestamp);
  // The builder's session carries the day before's timestamp.
  ASSERT_EQ(m_established.admin().Login(), 1) << m_established.admin().lastMessage();
}

void FinanceBooks::WalkFinDayTo(const std::string& date) {
  // The dates are "YYYY-MM-DD" strings, so string order equals date order.
  while (m_session.finDate < date) {
    const std::string before = m_session.finDate;
    NextFinDay();
    // Stops on a fatal failure, because an ASSERT inside NextFinDay returns only from it. Stops
    // too when the date did not advance, which would otherwise loop forever.
    if (::testing::Test::HasFatalFailure() || m_session.finDate == before) return;
  }
}

clientnet::_VOUCHERLINE FinanceBooks::Line(int tab, int lineNo, int ledger, int sub, int side, double money,
                                           const std::string& summary) {
  const clientnet::_NETSERVICE_PARA& para = m_session.para;
  // TabId is narrowed to eight bits, so sub-numbers above 255 wrap.
  clientnet::_VOUCHERLINE l{.TabId = static_cast<std::uint8_t>(tab),
                            .LineId = lineNo,
                            .MakerId = para.MemberId,
                            .MakerStyle = para.MemberStyle,
                            .MakerName = clientnet::ParaText(para.UserName),
                            .ServiceDate = m_session.finDate,
                            .Descript = summary};
  l.LedgerId = ledger;
  std::vector<clientnet::_LEDGER_ITEM> ledgers;
  // Fetches the whole current ledger list on every call. LedgerName stays empty when the ledger is
  // not in it.
  clientnet::RequestLedgerList(para, "CUR", 0, &ledgers);
  for (const clientnet::_LEDGER_ITEM& item : ledgers)
    if (item.LedgerId == ledger) l.LedgerName = item.LedgerName;
  l.SubId = sub;
  std::vector<clientnet::_SUBACCOUNT_ITEM> subs;
  // Sub-account 0 skips the request, leaving SubName empty.
  if (sub != 0) clientnet::RequestSubAccList(para, "CUR", ledger, &subs);
  for (const clientnet::_SUBACCOUNT_ITEM& item : subs)
    if (item.AccountId == sub) l.SubName = item.AccountName;
  l.ActionType = side;
  l.SumofMoney = money;
  return l;
}

VoucherLines FinanceBooks::CashToBank(double money, const std::string& summary) {
  // Both lines sit in sub-number 1 with equal money, so the voucher balances.
  return {Line(1, 1, wire::LEDGER_BANK, ids().bank, wire::ACTION_DEBIT, money, summary),
          Line(1, 2, wire::LEDGER_CASH, ids().cash, wire::ACTION_CREDIT, money, summary)};
}

clientnet::_NET_RESULT FinanceBooks::Post(const VoucherLines& lines) {
  return clientnet::RequestVoucherSave(m_session.para, &lines);
}

std::string FinanceBooks::LastVoucherId(const std::string& month, const std::string& dataSet) {
  int serial = 0;
  clientnet::RequestVoucherLastId(m_session.para, dataSet, month, &serial);
  char id[16];
  // The year is the first four characters and the month the characters from index 5. "2024-01"
  // with serial 3 gives "202401000003"; a failed request leaves serial 0.
  std::snprintf(id, sizeof id, "%.4s%.2s%06d", month.c_str(), month.size() > 5 ? month.c_str() + 5 : "00", serial);
  return id;
}

VoucherLines FinanceBooks::Query(const std::string& voucherId, const std::string& dataSet) {
  VoucherLines lines;
  clientnet::RequestVoucherQuery(m_session.para, dataSet, voucherId, &lines);
  return lines;
}

std::string FinanceBooks::MakeVerifiedPurchase(int quantity, const std::string& money) {
  const std::vector<std::string> rows = make().MakeAndVerifyBill(
      {.type = wire::BT_PURCHASE,
       .relation = ids().supplier,
       .handler = ids().handler,
       .paymentMode = wire::PAY_CASH,
       .descript = "进货",
       .rows = {velk::testing::BillLine(wire::ACT_IN, ids().area1, ids().goods1, quantity, money)}},
      ids().keeper);
  // Returns an empty string when the builder returned no rows.
  return rows.empty() ? std::string() : rows.front();
}

}  // namespace velk::finance::testing
