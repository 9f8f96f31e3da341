// What the opening-accounts client's tests start from: a server whose accounts are not yet
// established, holding the base records that opening balances refer to, made by the real
// requests (members, business relations, goods, storage areas, sub-accounts of 1001,
// 1002, 1472 and 1601), and ostrel's session signed in ('4'), installed as the program's
// context for the server's life.
//
//   OpeningServer s;                         // in-process, records made
//   CCashSubAccDlg dlg(nullptr);
//   ... s.Rows(1001) ...
#pragma once

#include <string>
#include <vector>

#include "clientnet/net_service_para.h"
#include "clientnet/opening_requests.h"
#include "clientnet/ui/testing/installed_program.h"
#include "server/testing/books_builder.h"
#include "server/testing/test_server.h"

namespace velk::opening::testing {

using velk::testing::BooksBuilder;
using velk::testing::ServerSession;
using velk::testing::TestServer;

struct OpeningRecords {
  int salesDept = 0;  // member directory "销售部"
  int handler = 0;    // "经办甲" in 销售部
  int cashier = 0;    // "出纳乙" at the top level
  int eastDir = 0;    // business-relation directory "华东客户"
  int relation = 0;   // "华东商贸" in 华东客户
  int supplier = 0;   // "北方工厂" at the top level
  int hardware = 0;   // goods directory "五金"
  int goods1 = 0;     // "螺丝钉" M4 盒 in 五金
  int goods2 = 0;     // "开关" 86型 个 at the top level
  int area1 = 0;      // storage area "一号库"
  int area2 = 0;      // storage area "二号库"
  int cash = 0;       // "现金柜" under 1001
  int bank = 0;       // "基本户" under 1002
  int rent = 0;       // "预付房租" under 1472
  int truck = 0;      // "货车" under 1601
};

// Makes the records through the session (signed in as '4'); a refusal fails the test.
OpeningRecords MakeOpeningRecords(BooksBuilder& make);

// The connection record ostrel holds after signing in as the session's user.
clientnet::_NETSERVICE_PARA OstrelPara(const ServerSession& session, std::uint16_t notifyPort);

// The opening rows of a ledger as the server lists them.
std::vector<clientnet::_OPENING_ROW> ListedRows(const clientnet::_NETSERVICE_PARA& para, int ledger);

// The popup paths of the records (selectlib/testing/popup_driver.h).
inline const char* const kMemberRoot = "企业成员目录";

class OpeningServer {
 public:
  explicit OpeningServer(TestServer::ExtraHandlers extra = {});
  std::vector<clientnet::_OPENING_ROW> Rows(int ledger) const { return ListedRows(session.para, ledger); }
  // The requests of a number the server received so far (its request monitor).
  int Received(int requestNo);

  TestServer server;
  ServerSession admin;
  BooksBuilder make;
  OpeningRecords ids;
  clientui::ClientSession session;
  clientui::testing::InstalledProgram program{session, "Ostrel"};
};

}  // namespace velk::opening::testing
