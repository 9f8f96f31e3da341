// See finance_books.h.
#include "finance/testing/finance_books.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "clientnet/account_requests.h"
#include "clientnet/fin_year_requests.h"
#include "clientnet/login_requests.h"
#include "clientnet/stock_requests.h"
#include "clientnet/voucher_query_requests.h"
#include "platform/text/field.h"
#include "server/testing/books_builder.h"
#include "wire/bill_records.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::finance::testing {
namespace {

using velk::testing::OpeningEntry;
using velk::testing::RawAnswer;

struct SubAccount {
  int ledger;
  int id;
  const char* name;
};
const SubAccount kSubAccounts[] = {
    {wire::LEDGER_CASH, kCashBox, "现金柜"},         {wire::LEDGER_BANK, kBankAccount, "基本户"},
    {wire::LEDGER_STOCK, kArea, "一号库"},           {wire::LEDGER_CONSIGNED_OUT, kArea, "一号库"},
    {wire::LEDGER_CONSIGNED_IN, kArea, "一号库"},
};

std::string SubName(int ledger, int id) {
  for (const SubAccount& s : kSubAccounts)
    if (s.ledger == ledger && s.id == id) return s.name;
  return {};
}

std::string LedgerName(const clientnet::_NETSERVICE_PARA& para, int ledger) {
  static std::vector<clientnet::_LEDGER_ITEM> ledgers;
  if (ledgers.empty()) clientnet::RequestLedgerList(para, "CUR", 0, &ledgers);
  for (const clientnet::_LEDGER_ITEM& l : ledgers)
    if (l.LedgerId == ledger) return l.LedgerName;
  return {};
}

}  // namespace

clock::DateTime MorningOf(const std::string& date) {
  clock::DateTime at;
  EXPECT_TRUE(clock::ParseDate(date, at)) << date;
  at.hour = 9;
  return at;
}

FinanceBooks::FinanceBooks(const std::string& establishDate) {
  clock::PinClock(MorningOf(establishDate));
  m_server = std::make_unique<velk::testing::TestServer>();
  AddBaseRecords();
  Establish(establishDate);
  SignIn();
}

FinanceBooks::~FinanceBooks() {
  m_server.reset();
  clock::SetClockForTesting({});
}

// The records a voucher or a bill names, put in as the base-record screens would leave
// them.
void FinanceBooks::AddBaseRecords() {
  std::lock_guard<std::mutex> lock(m_server->dba().m_csDatabase);
  store::Database& db = m_server->dba().current();
  db.Exec("insert into Members(MemberId,MemberName,Style,ParentId) values(?,?,?,0)", kHandler, "经办甲",
          wire::STYLE_MEMBER);
  db.Exec("insert into BsRelations(BsRelationId,BsRelationName,Style,ParentId,ChargeId) values(?,?,?,0,0)", kPartner,
          "华东商贸", wire::STYLE_BSRL);
  db.Exec("insert into Inventories(InventoryId,InventoryName,Style,ParentId,Model,Unit) values(?,?,?,0,?,?)", kGoods,
          "螺丝钉", wire::STYLE_INVT, "M4", "盒");
  for (const SubAccount& s : kSubAccounts)
    db.Exec("insert into SubAccounts(LedgerId,AccountId,AccountName,Remark,Flag) values(?,?,?,'',1)", s.ledger, s.id,
            s.name);
}

void FinanceBooks::Establish(const std::string& date) {
  velk::testing::ServerSession opening(m_server->requestPort(), kAdminName, kAdminPassword, '4');
  ASSERT_EQ(opening.Login(), 1) << opening.lastMessage();
  const OpeningEntry entries[] = {
      {wire::LEDGER_CASH, kCashBox, 0, 0, 0, "10000.00"},
      {wire::LEDGER_BANK, kBankAccount, 0, 0, 0, "50000.00"},
      {wire::LEDGER_STOCK, kArea, 0, 0, kGoods, "100.00", 10},
      {wire::LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "60100.00"},
  };
  for (const OpeningEntry& e : entries) {
    const RawAnswer a = velk::testing::AddOpeningOn(opening, e);
    ASSERT_EQ(a.status, 0) << e.ledger << ": " << a.Message();
  }
  const RawAnswer a = velk::testing::EstablishAccountsOn(opening, date);
  ASSERT_EQ(a.status, 0) << a.Message();
}

void FinanceBooks::SignIn() {
  clientnet::_NETSERVICE_PARA para = clientnet::EmptyNetServicePara();
  clientnet::SetServerAddress(para, "127.0.0.1");
  para.RequestPort = m_server->requestPort();
  para.NotifyPort = m_server->notifyPort();
  para.TimeOut = 10;
  clientnet::SetParaText(para.Identity, "Quorvel");
  para.ClientKind = '5';
  clientnet::SetParaText(para.Version, "0.40");
  clientnet::SetParaText(para.UserName, kAdminName);
  clientnet::SetParaText(para.Password, kAdminPassword);
  std::string timestamp;
  int memberId = 0;
  std::uint8_t style = 0;
  const clientnet::_NET_RESULT r = clientnet::RequestLogin(para, &m_session.sysDate, &m_session.finDate, &timestamp,
                                                           &memberId, &style, nullptr);
  ASSERT_EQ(r.status, 1) << r.message;
  std::memcpy(para.Timestamp, timestamp.data(), std::min(timestamp.size(), sizeof para.Timestamp));
  para.MemberId = memberId;
  para.MemberStyle = style;
  m_session.para = para;
}

void FinanceBooks::MoveClockTo(const clock::DateTime& at) { clock::PinClock(at); }

void FinanceBooks::NextFinDay() {
  clock::DateTime fin;
  ASSERT_TRUE(clock::ParseDate(m_session.finDate, fin)) << m_session.finDate;
  const clock::DateTime next = clock::AddDays(fin, 1);
  if (clock::CompareDateTime(clock::Now(), next) < 0) MoveClockTo(MorningOf(clock::FormatDate(next)));
  std::string timestamp;
  const clientnet::_NET_RESULT r = clientnet::RequestNextFinDay(m_session.para, m_session.para.MemberId,
                                                                &m_session.sysDate, &m_session.finDate, &timestamp);
  ASSERT_GE(r.status, 0) << m_session.finDate << ": " << r.message;
  std::memset(m_session.para.Timestamp, 0, sizeof m_session.para.Timestamp);
  std::memcpy(m_session.para.Timestamp, timestamp.data(),
              std::min(timestamp.size(), sizeof m_session.para.Timestamp));
}

void FinanceBooks::WalkFinDayTo(const std::string& date) {
  while (m_session.finDate < date) {
    const std::string before = m_session.finDate;
    NextFinDay();
    if (::testing::Test::HasFatalFailure() || m_session.finDate == before) return;
  }
}

clientnet::_VOUCHERLINE FinanceBooks::Line(int tab, int lineNo, int ledger, int sub, int side, double money,
                                           const std::string& summary) const {
  const clientnet::_NETSERVICE_PARA& para = m_session.para;
  clientnet::_VOUCHERLINE l{.TabId = static_cast<std::uint8_t>(tab),
                            .LineId = lineNo,
                            .MakerId = para.MemberId,
                            .MakerStyle = para.MemberStyle,
                            .MakerName = clientnet::ParaText(para.UserName),
                            .ServiceDate = m_session.finDate,
                            .Descript = summary};
  l.LedgerId = ledger;
  l.LedgerName = LedgerName(para, ledger);
  l.SubId = sub;
  l.SubName = SubName(ledger, sub);
  l.ActionType = side;
  l.SumofMoney = money;
  return l;
}

VoucherLines FinanceBooks::CashToBank(double money, const std::string& summary) const {
  return {Line(1, 1, wire::LEDGER_BANK, kBankAccount, wire::ACTION_DEBIT, money, summary),
          Line(1, 2, wire::LEDGER_CASH, kCashBox, wire::ACTION_CREDIT, money, summary)};
}

clientnet::_NET_RESULT FinanceBooks::Post(const VoucherLines& lines) {
  return clientnet::RequestVoucherSave(m_session.para, &lines);
}

VoucherLines FinanceBooks::Query(const std::string& voucherId, const std::string& dataSet) {
  VoucherLines lines;
  clientnet::RequestVoucherQuery(m_session.para, dataSet, voucherId, &lines);
  return lines;
}

std::string FinanceBooks::MakeVerifiedPurchase(int quantity, const std::string& money) {
  wire::BillMakeHead head;
  head.OpId = kHandler;
  head.BusinessType = wire::BT_PURCHASE;
  head.BsRlId = kPartner;
  head.PaymentMode = wire::PAY_CASH;
  head.Descript = "进货";
  wire::BillMakeRow row;
  row.ActionType = 1;
  row.SubId = kArea;
  row.InvtId = kGoods;
  row.Amount = quantity;
  row.SumofMoney = money;
  velk::testing::ServerSession bills(m_server->requestPort(), kAdminName, kAdminPassword, '2');
  EXPECT_EQ(bills.Login(), 1) << bills.lastMessage();
  const RawAnswer made = bills.Request(wire::REQ_BILL_MAKE, wire::MakeBillMakeBody(head, {row}).value());
  EXPECT_EQ(made.status, 0) << made.Message();

  // The pending rows of purchases: the newest is this bill's.
  std::vector<char> query(sizeof(wire::_BILLLIST_QUERY), '\0');
  text::FieldWriter(query).Int(offsetof(wire::_BILLLIST_QUERY, BusinessType), sizeof(wire::_BILLLIST_QUERY::BusinessType),
                               wire::BT_PURCHASE);
  const RawAnswer pending = bills.Request(wire::REQ_BILL_LIST, query);
  std::string pendingId;
  for (std::size_t at = 0; at + sizeof(wire::_BILLLIST_ROW) <= pending.body.size(); at += sizeof(wire::_BILLLIST_ROW)) {
    const std::string id = text::FieldReader(pending.body).Text(at + offsetof(wire::_BILLLIST_ROW, BillId),
                                                                sizeof(wire::_BILLLIST_ROW::BillId));
    pendingId = std::max(pendingId, id);
  }
  EXPECT_FALSE(pendingId.empty()) << pending.Message();

  velk::testing::ServerSession keeper(m_server->requestPort(), kAdminName, kAdminPassword, '3');
  EXPECT_EQ(keeper.Login(), 1) << keeper.lastMessage();
  const RawAnswer verified = keeper.Request(wire::REQ_BILL_VERIFY, wire::MakeBillVerifyBody(kHandler, {pendingId}));
  EXPECT_EQ(verified.status, 0) << verified.Message();

  std::vector<clientnet::_SAS_STOCKBILLREC> waiting;
  clientnet::RequestStockBillDetail(m_session.para, "CUR", wire::BT_PURCHASE, &waiting);
  std::string newest;
  for (const clientnet::_SAS_STOCKBILLREC& l : waiting) newest = std::max(newest, l.BillId);
  return newest;
}

}  // namespace velk::finance::testing
