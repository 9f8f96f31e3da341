// The library's requests against the real server core, with stand-in handlers where an
// answer must be odd: the body 30143 sends, a short answer, an empty one, a refusal. The
// records of the real handlers are read field by field in the library's own tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "clientnet/net_service_para.h"
#include "selectlib/select_requests.h"
#include "server/core/handler_table.h"
#include "server/testing/test_server.h"
#include "wire/requests.h"
#include "wire/tree_records.h"

namespace velk::selectlib {
namespace {

std::vector<char> g_lastBody;  // what the stand-in of 30143 received

// 10143 announcing three members but sending two and a half.
int ShortMemberList(server::RequestContext& ctx) {
  for (int i = 0; i < 2; ++i) {
    text::FieldWriter row = ctx.reply.AddRecord(sizeof(wire::_TREE_LIST_ROW));
    row.Int(0, 12, 11 + i);
    row.Text(12, 51, i == 0 ? "张三" : "李四");
    row.Int(63, 4, 32 + i);
    row.Int(67, 12, 5);
  }
  ctx.reply.AddRecord(40);
  return 3;
}

// 30143 with an empty list; keeps the body it was sent.
int EmptyGoodsList(server::RequestContext& ctx) {
  g_lastBody.assign(ctx.body.data(), ctx.body.data() + ctx.body.size());
  return 0;
}

clientnet::_NETSERVICE_PARA ParaFor(const velk::testing::TestServer& server) {
  clientnet::_NETSERVICE_PARA p = clientnet::EmptyNetServicePara();
  clientnet::SetServerAddress(p, "127.0.0.1");
  p.RequestPort = server.requestPort();
  p.TimeOut = 10;
  p.ClientKind = '2';
  clientnet::SetParaText(p.UserName, server.userName);
  clientnet::SetParaText(p.Password, server.password);
  std::memcpy(p.Timestamp, server.timestamp.data(), std::min(server.timestamp.size(), sizeof p.Timestamp));
  return p;
}

// The status is the number of records actually read: a short answer gives only its whole
// records (the tree is built from them, never from bytes that did not come).
TEST(SelectRequestsTest, AShortAnswerGivesItsWholeRecordsOnly) {
  velk::testing::TestServer server({}, [](server::HandlerTable& t) { t.Add(wire::REQ_MEMBER_LIST, ShortMemberList); });
  std::vector<_SAS_MEMBERREC> members{{1, "已有", 1, 0}};
  const _NET_RESULT r = RequestMemberList(ParaFor(server), "CUR", &members);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.message, "");
  ASSERT_EQ(members.size(), 3u);  // appended to what the caller held
  EXPECT_EQ(members[1].Name, "张三");
  EXPECT_EQ(members[2].Id, 12);
  EXPECT_EQ(members[2].Style, 33);
  EXPECT_EQ(members[2].ParentId, 5);
}

// The goods list asks for directories first and then by name with a four-byte body; an
// empty list appends nothing and carries no message.
TEST(SelectRequestsTest, TheGoodsListSendsItsSortSelectorInFourBytes) {
  velk::testing::TestServer server({}, [](server::HandlerTable& t) { t.Add(wire::REQ_INVT_LIST, EmptyGoodsList); });
  std::vector<_SAS_INVENTORYREC> goods;
  const _NET_RESULT r = RequestInvtList(ParaFor(server), "CUR", kInvtListByName, &goods);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.message, "");
  EXPECT_TRUE(goods.empty());
  EXPECT_EQ(g_lastBody, (std::vector<char>{'2', '\0', '\0', '\0'}));
}

// A refused request comes back with the server's message and adds nothing.
TEST(SelectRequestsTest, ARefusalComesBackWithTheServersMessageAndAddsNothing) {
  velk::testing::TestServer server;
  clientnet::_NETSERVICE_PARA wrong = ParaFor(server);
  clientnet::SetParaText(wrong.Password, "wrong");
  std::vector<_SAS_BSRELATIONDETAIL> relations;
  const _NET_RESULT refused = RequestBsRlDetailList(wrong, "CUR", &relations);
  EXPECT_EQ(refused.status, -4);
  EXPECT_EQ(refused.message, "密码不正确！");
  EXPECT_TRUE(relations.empty());
}

}  // namespace
}  // namespace velk::selectlib
