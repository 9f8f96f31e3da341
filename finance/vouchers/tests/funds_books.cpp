// See funds_books.h.
#include "funds_books.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "clientnet/login_requests.h"
#include "wire/codes.h"

namespace velk::finance::testing {
namespace {

clientui::ClientSession SignIn(velk::testing::EstablishedServer& server) {
  clientui::ClientSession session;
  clientnet::_NETSERVICE_PARA& para = session.para;
  clientnet::SetServerAddress(para, "127.0.0.1");
  para.RequestPort = server.server().requestPort();
  para.NotifyPort = server.server().notifyPort();
  para.TimeOut = 10;
  clientnet::SetParaText(para.Identity, "Quorvel");
  para.ClientKind = '5';
  clientnet::SetParaText(para.Version, "0.40");
  clientnet::SetParaText(para.UserName, velk::testing::kAdministrator);
  clientnet::SetParaText(para.Password, velk::testing::kAdministratorPassword);
  std::string timestamp;
  int memberId = 0;
  std::uint8_t style = 0;
  const clientnet::_NET_RESULT r =
      clientnet::RequestLogin(para, &session.sysDate, &session.finDate, &timestamp, &memberId, &style, nullptr);
  EXPECT_EQ(r.status, 1) << r.message;
  std::memcpy(para.Timestamp, timestamp.data(), std::min(timestamp.size(), sizeof para.Timestamp));
  para.MemberId = memberId;
  para.MemberStyle = style;
  return session;
}

// The key a line books on: the dimensions the server keeps for its ledger.
clientnet::_FINSHEETLINE KeyOf(int ledger, int sub, int member, int relation) {
  const int dims = wire::LedgerKeyDimensions(ledger);
  clientnet::_FINSHEETLINE key;
  key.LedgerId = ledger;
  key.SubId = wire::KeepsSubAccounts(ledger) ? sub : 0;
  key.MemberId = (dims & wire::KEYDIM_MEMBER) ? member : 0;
  key.BsRelationId = (dims & wire::KEYDIM_BSRL) ? relation : 0;
  return key;
}

}  // namespace

FundsBooks::FundsBooks()
    : cashier(m_server.make().AddMember("出纳丁", wire::STYLE_MEMBER_FEMALE)),
      bank2(m_server.make().AddSubAccount(wire::LEDGER_BANK, "一般户")),
      vat(m_server.make().AddSubAccount(wire::LEDGER_TAXES, "增值税")),
      m_session(SignIn(m_server)),
      m_installed(m_session) {}

double FundsBooks::Balance(int ledger, int sub, int member, int relation) {
  clientnet::_FINSHEETLINE line = KeyOf(ledger, sub, member, relation);
  line.CountDate = m_session.finDate;
  const clientnet::_NET_RESULT r = clientnet::RequestFinSheetLatest(m_session.para, "CUR", &line);
  EXPECT_GE(r.status, 0) << r.message;
  return line.CloseSum;
}

std::vector<double> FundsBooks::BalancesOf(const VoucherLines& lines) {
  std::vector<double> balances;
  for (const auto& l : lines) balances.push_back(Balance(l.LedgerId, l.SubId, l.MemberId, l.BsRelationId));
  return balances;
}

std::vector<clientnet::_RECEIVABLE_ITEM> FundsBooks::OpenItems(int relation) {
  std::vector<clientnet::_RECEIVABLE_ITEM> items;
  const clientnet::_NET_RESULT r = clientnet::RequestReceivableItems(m_session.para, "CUR", relation, &items);
  EXPECT_GE(r.status, 0) << r.message;
  return items;
}

}  // namespace velk::finance::testing
