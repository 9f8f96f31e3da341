// See opening_books.h.
#include "opening_books.h"

#include <gtest/gtest.h>

#include "clientnet/login_requests.h"
#include "wire/codes.h"

namespace velk::opening::testing {

// Records are made in this order because later ones take earlier ids: the handler goes into
// salesDept, the relation takes the handler and eastDir, and goods1 goes into hardware. Records
// made without a directory sit at the top level.
OpeningRecords MakeOpeningRecords(BooksBuilder& make) {
  OpeningRecords r;
  r.salesDept = make.AddMemberDirectory("销售部");
  r.handler = make.AddMember("经办甲", wire::STYLE_MEMBER, r.salesDept);
  r.cashier = make.AddMember("出纳乙", wire::STYLE_MEMBER_FEMALE);
  r.eastDir = make.AddRelationDirectory("华东客户");
  r.relation = make.AddRelation("华东商贸", r.handler, r.eastDir);
  r.supplier = make.AddRelation("北方工厂");
  r.hardware = make.AddGoodsDirectory("五金");
  r.goods1 = make.AddGoods("螺丝钉", "M4", "盒", r.hardware);
  r.goods2 = make.AddGoods("开关", "86型", "个");
  r.area1 = make.AddStorageArea("一号库");
  r.area2 = make.AddStorageArea("二号库");
  r.cash = make.AddSubAccount(wire::LEDGER_CASH, "现金柜");
  r.bank = make.AddSubAccount(wire::LEDGER_BANK, "基本户");
  r.rent = make.AddSubAccount(wire::LEDGER_DEFERRED, "预付房租");
  r.truck = make.AddSubAccount(wire::LEDGER_FIXED_ASSET, "货车");
  return r;
}

// Starts from the empty record and fills in the loopback address, the session's request port, the
// given notify port, a timeout of 10, client kind '4', and the session's member, credentials and
// timestamp.
clientnet::_NETSERVICE_PARA OstrelPara(const ServerSession& session, std::uint16_t notifyPort) {
  clientnet::_NETSERVICE_PARA para = clientnet::EmptyNetServicePara();
  clientnet::SetServerAddress(para, "127.0.0.1");
  para.RequestPort = session.requestPort();
  para.NotifyPort = notifyPort;
  para.TimeOut = 10;
  clientnet::SetParaText(para.Identity, "Ostrel");
  para.ClientKind = '4';
  clientnet::SetParaText(para.Version, "0.40");
  para.MemberId = session.memberId();
  clientnet::SetParaText(para.UserName, session.userName());
  clientnet::SetParaText(para.Password, session.password());
  clientnet::SetTimestamp(para, session.timestamp());
  return para;
}

// Lists the "CUR" rows of one ledger. A negative status fails the test with the ledger and the
// server's message but still returns whatever rows came, possibly none.
std::vector<clientnet::_OPENING_ROW> ListedRows(const clientnet::_NETSERVICE_PARA& para, int ledger) {
  std::vector<clientnet::_OPENING_ROW> rows;
  const clientnet::_NET_RESULT r = clientnet::RequestOpeningList(para, "CUR", ledger, &rows);
  EXPECT_GE(r.status, 0) << ledger << ": " << r.message;
  return rows;
}

// The order of the members matters: server comes first so admin can take its request port, and
// make builds through admin. A failed login is reported, but the records and the session's para
// are still made.
OpeningServer::OpeningServer(TestServer::ExtraHandlers extra)
    : server({}, std::move(extra)), admin(server.requestPort(), "admin", "pw", '4'), make(admin) {
  EXPECT_EQ(admin.Login(), 1) << admin.lastMessage();
  ids = MakeOpeningRecords(make);
  session.para = OstrelPara(admin, server.notifyPort());
}

int OpeningServer::Received(int requestNo) {
  // The monitor shows each zero byte of the header as "|": the request number field
  // follows the zero that ends the data-set selector and ends with a zero of its own.
  const std::string number = "|" + std::to_string(requestNo) + "|";
  // Counts monitor lines, not occurrences, so a line that holds the number twice counts once.
  int n = 0;
  for (const std::string& line : server.MonitorLines())
    if (line.find(number) != std::string::npos) ++n;
  return n;
}

}  // namespace velk::opening::testing
