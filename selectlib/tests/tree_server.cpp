// The test server with its trees; see tree_server.h.
#include "tree_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "clientnet/request_call.h"
#include "wire/bsrelation_records.h"
#include "wire/codes.h"
#include "wire/goods_records.h"
#include "wire/requests.h"
#include "wire/tree_records.h"

namespace velk::selectlib::testing {
namespace {

using clientnet::RecordWriter;

// A body followed by the editor's user name, as the editing requests end.
template <class Body>
std::vector<char> WithEditor(const RecordWriter<Body>& body, const std::string& user) {
  // The request body is copied first and the editor's name is then appended with a terminating
  // NUL. A 5-character name therefore adds 6 bytes after the body.
  std::vector<char> bytes = body.bytes();
  bytes.insert(bytes.end(), user.begin(), user.end());
  bytes.push_back('\0');
  return bytes;
}

// The check passes only when the answer arrived (ok) and its status is zero or more. It uses
// EXPECT rather than ASSERT, so the setup goes on after a failed request. On failure it prints the
// request code, the status and the server's message.
void Expect(const velk::testing::RawAnswer& a, int requestNo) {
  EXPECT_TRUE(a.ok && a.status >= 0) << requestNo << ": " << a.status << " " << a.Message();
}

}  // namespace

// Members are built in declaration order: server, then admin, then make. So admin can already read
// the server's port and credentials, and make can be given a constructed admin.
TreeServer::TreeServer() : admin(server.requestPort(), server.userName, server.password, '4'), make(admin) {
  EXPECT_EQ(admin.Login(), 1) << admin.lastMessage();
  // The connection record starts empty, then gets the same server, ports and credentials that
  // admin signed in with.
  para = clientnet::EmptyNetServicePara();
  clientnet::SetServerAddress(para, "127.0.0.1");
  para.RequestPort = server.requestPort();
  para.NotifyPort = server.notifyPort();
  para.TimeOut = 10;
  clientnet::SetParaText(para.Identity, "Tessar");
  para.ClientKind = '2';
  clientnet::SetParaText(para.Version, "0.40");
  clientnet::SetParaText(para.UserName, admin.userName());
  clientnet::SetParaText(para.Password, admin.password());
  // At most sizeof Timestamp bytes are copied. A longer timestamp is cut off, and a shorter one
  // leaves the remaining bytes as EmptyNetServicePara left them.
  const std::string& ts = admin.timestamp();
  std::memcpy(para.Timestamp, ts.data(), std::min(ts.size(), sizeof para.Timestamp));

  // Directories are made before the records inside them, because each record takes its directory's
  // returned id as its parent.
  ids.salesDir = make.AddMemberDirectory("销售部");
  ids.financeDir = make.AddMemberDirectory("财务部");
  ids.zhang = make.AddMember("张三", wire::STYLE_MEMBER_FEMALE, ids.salesDir);
  ids.li = make.AddMember("李四", wire::STYLE_MEMBER, ids.salesDir);
  ids.unit = make.AddMember("华东分公司", wire::STYLE_UNIT, ids.financeDir);

  ids.customerDir = make.AddRelationDirectory("客户");
  ids.jia = make.AddRelation("甲公司", ids.zhang, ids.customerDir);
  // This relation is made with neither a member in charge nor a directory.
  ids.yi = make.AddRelation("乙商行");
  ids.bing = make.AddRelation("丙工厂", ids.li, ids.customerDir);
  // The record is filled as the server should end up keeping it. UpdateRelation then sends the
  // detail fields that the builder leaves empty.
  jia.Id = ids.jia, jia.Name = "甲公司", jia.Style = wire::STYLE_BSRL, jia.ParentId = ids.customerDir;
  jia.ChargeStyle = wire::STYLE_MEMBER_FEMALE, jia.ChargeId = ids.zhang, jia.ChargeName = "张三";
  jia.CardId = "000123", jia.Address = "上海市南京路1号", jia.Postcode = "200001", jia.Remark = "老客户，月结";
  UpdateRelation(jia);

  ids.applianceDir = make.AddGoodsDirectory("电器");
  ids.tv = make.AddGoods("电视机", "TV-55", "台", ids.applianceDir);
  ids.screw = make.AddGoods("螺丝", "M6", "盒");
  // As with jia: every field is set, and the update supplies bar code, maker and description.
  tv.Id = ids.tv, tv.Name = "电视机", tv.Style = wire::STYLE_INVT, tv.ParentId = ids.applianceDir;
  tv.Model = "TV-55", tv.Unit = "台", tv.BarCode = "6901234567890", tv.Maker = "华星电子", tv.Descript = "55英寸液晶";
  UpdateGoods(tv);
  // Notices raised by the setup requests are dropped, so a test sees only the notices its own
  // requests cause.
  server.ClearNotices();
}

void TreeServer::UpdateRelation(const _SAS_BSRELATIONDETAIL& r) {
  using U = wire::_BSRL_UPDATE_BODY;
  // Fields are written by member pointer into the update body. ChargeStyle and ChargeName are not
  // sent; the body carries only ChargeId.
  RecordWriter<U> update;
  update.Int(&U::BsRelationId, r.Id)
      .Text(&U::BsRelationName, r.Name)
      .Int(&U::Style, r.Style)
      .Int(&U::ParentId, r.ParentId)
      .Int(&U::ChargeId, r.ChargeId)
      .Text(&U::CardId, r.CardId)
      .Text(&U::Address, r.Address)
      .Text(&U::postcode, r.Postcode)
      .Text(&U::Remark, r.Remark);
  Expect(admin.Request(wire::REQ_BSRL_UPDATE, WithEditor(update, admin.userName())), wire::REQ_BSRL_UPDATE);
}

void TreeServer::UpdateGoods(const _SAS_INVENTORYREC& g) {
  using U = wire::_INVT_UPDATE_BODY;
  RecordWriter<U> update;
  update.Int(&U::InventoryId, g.Id)
      .Text(&U::InventoryName, g.Name)
      .Int(&U::Style, g.Style)
      .Int(&U::ParentId, g.ParentId)
      .Text(&U::Model, g.Model)
      .Text(&U::Unit, g.Unit)
      .Text(&U::Descript, g.Descript)
      .Text(&U::BarCode, g.BarCode)
      .Text(&U::Maker, g.Maker);
  Expect(admin.Request(wire::REQ_INVT_UPDATE, WithEditor(update, admin.userName())), wire::REQ_INVT_UPDATE);
}

// Only Style is written. The name field stays empty, so the server gives the record its default
// name.
void TreeServer::CreateDefaultMember() {
  using B = wire::_TREE_CREATE_BODY;
  RecordWriter<B> create;
  create.Int(&B::Style, wire::STYLE_MEMBER);
  Expect(admin.Request(wire::REQ_MEMBER_CREATE, WithEditor(create, admin.userName())), wire::REQ_MEMBER_CREATE);
}

void TreeServer::CreateDefaultRelation() {
  using B = wire::_TREE_CREATE_BODY;
  RecordWriter<B> create;
  // Again Style is the only field set before the request goes out with the editor's name.
  create.Int(&B::Style, wire::STYLE_BSRL);
  Expect(admin.Request(wire::REQ_BSRL_DIR_CREATE, WithEditor(create, admin.userName())), wire::REQ_BSRL_DIR_CREATE);
}

}  // namespace velk::selectlib::testing
