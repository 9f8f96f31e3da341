// The test server with its trees; see tree_server.h.
#include "tree_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "clientnet/request_call.h"
#include "wire/bsrelation_records.h"
#include "wire/codes.h"
#include "wire/goods_records.h"
#include "wire/member_records.h"
#include "wire/requests.h"
#include "wire/tree_records.h"

namespace velk::selectlib::testing {
namespace {

using clientnet::RecordWriter;

// A body followed by the editor's user name, as the editing requests end.
template <class Body>
std::vector<char> WithEditor(const RecordWriter<Body>& body, const std::string& user) {
  std::vector<char> bytes = body.bytes();
  bytes.insert(bytes.end(), user.begin(), user.end());
  bytes.push_back('\0');
  return bytes;
}

}  // namespace

TreeServer::TreeServer() {
  para = clientnet::EmptyNetServicePara();
  clientnet::SetServerAddress(para, "127.0.0.1");
  para.RequestPort = server.requestPort();
  para.NotifyPort = server.notifyPort();
  para.TimeOut = 10;
  clientnet::SetParaText(para.Identity, "Tessar");
  para.ClientKind = '2';
  clientnet::SetParaText(para.Version, "0.40");
  clientnet::SetParaText(para.UserName, server.userName);
  clientnet::SetParaText(para.Password, server.password);
  std::memcpy(para.Timestamp, server.timestamp.data(), std::min(server.timestamp.size(), sizeof para.Timestamp));

  ids.salesDir = CreateMember(wire::STYLE_DIRECTORY, 0, "销售部");
  ids.financeDir = CreateMember(wire::STYLE_DIRECTORY, 0, "财务部");
  ids.zhang = CreateMember(wire::STYLE_MEMBER_FEMALE, ids.salesDir, "张三");
  ids.li = CreateMember(wire::STYLE_MEMBER, ids.salesDir, "李四");
  ids.unit = CreateMember(wire::STYLE_UNIT, ids.financeDir, "华东分公司");
  ids.customerDir = CreateRelation(wire::STYLE_DIRECTORY, 0, "客户");
  ids.jia = CreateRelation(wire::STYLE_BSRL, ids.customerDir, "甲公司", ids.zhang, "000123", "上海市南京路1号", "200001",
                           "老客户，月结");
  ids.yi = CreateRelation(wire::STYLE_BSRL, 0, "乙商行");
  ids.bing = CreateRelation(wire::STYLE_BSRL, ids.customerDir, "丙工厂", ids.li);
  ids.applianceDir = CreateGoodsDir(0, "电器");
  ids.tv = CreateGoods(ids.applianceDir, "电视机", "TV-55", "台", "6901234567890", "华星电子", "55英寸液晶");
  ids.screw = CreateGoods(0, "螺丝", "M6", "盒");
  server.ClearNotices();
}

int TreeServer::Send(int requestNo, std::vector<char> body) {
  const velk::testing::RawAnswer a = server.Request(requestNo, body);
  EXPECT_TRUE(a.ok && a.status >= 0) << requestNo << ": " << a.status << " " << a.Message();
  return a.ok ? a.status : -1;
}

std::vector<int> TreeServer::Ids(int listRequest) {
  std::vector<char> body;
  if (listRequest == wire::REQ_INVT_LIST) body.assign(sizeof(wire::_INVT_LIST_BODY), '\0');
  const velk::testing::RawAnswer a = server.Request(listRequest, body);
  const std::size_t width = listRequest == wire::REQ_MEMBER_LIST     ? sizeof(wire::_TREE_LIST_ROW)
                            : listRequest == wire::REQ_INVT_LIST     ? sizeof(wire::_INVT_DETAIL_ROW)
                                                                      : sizeof(wire::_BSRL_DETAIL_ROW);
  std::vector<int> ids;
  const text::FieldReader all(a.body);
  for (int i = 0; a.ok && i < a.status; ++i) ids.push_back(static_cast<int>(all.Int(i * width, 12)));
  return ids;
}

int TreeServer::NewId(int listRequest, const std::vector<int>& before) {
  for (int id : Ids(listRequest))
    if (std::find(before.begin(), before.end(), id) == before.end()) return id;
  ADD_FAILURE() << "no new record in the answer of " << listRequest;
  return 0;
}

int TreeServer::CreateMember(int style, int parentId, const std::string& name) {
  const std::vector<int> before = Ids(wire::REQ_MEMBER_LIST);
  using B = wire::_TREE_CREATE_BODY;
  RecordWriter<B> create;
  create.Int(&B::Style, style).Int(&B::ParentId, parentId).Int(&B::ParentStyle, wire::STYLE_DIRECTORY);
  if (parentId != 0) create.Text(&B::ParentName, m_memberNames[parentId]);  // the parent is checked by name too
  Send(wire::REQ_MEMBER_CREATE, WithEditor(create, server.userName));
  const int id = NewId(wire::REQ_MEMBER_LIST, before);

  // The new record has the server's default name; 10111 names it by id, old name and Style.
  const std::string defaultName = style == wire::STYLE_DIRECTORY ? "新目录(1)"
                                  : style == wire::STYLE_UNIT    ? "新建单位(1)"
                                                                 : "新成员(1)";
  using R = wire::_MEMBER_RENAME_BODY;
  RecordWriter<R> rename;
  rename.Int(&R::MemberId, id).Text(&R::MemberName, defaultName).Int(&R::Style, style).Text(&R::NewName, name);
  Send(wire::REQ_MEMBER_RENAME, WithEditor(rename, server.userName));
  m_memberNames[id] = name;
  return id;
}

int TreeServer::CreateDefaultMember() {
  using B = wire::_TREE_CREATE_BODY;
  RecordWriter<B> create;
  create.Int(&B::Style, wire::STYLE_MEMBER);
  return Send(wire::REQ_MEMBER_CREATE, WithEditor(create, server.userName));
}

int TreeServer::CreateRelation(int style, int parentId, const std::string& name, int chargeId,
                               const std::string& cardId, const std::string& address, const std::string& postcode,
                               const std::string& remark) {
  const std::vector<int> before = Ids(wire::REQ_BSRL_DETAIL_LIST);
  using B = wire::_TREE_CREATE_BODY;
  RecordWriter<B> create;
  create.Int(&B::Style, style);  // at the top: the update below puts it in its directory
  Send(wire::REQ_BSRL_DIR_CREATE, WithEditor(create, server.userName));
  const int id = NewId(wire::REQ_BSRL_DETAIL_LIST, before);

  using U = wire::_BSRL_UPDATE_BODY;
  RecordWriter<U> update;
  update.Int(&U::BsRelationId, id)
      .Text(&U::BsRelationName, name)
      .Int(&U::Style, style)
      .Int(&U::ParentId, parentId)
      .Int(&U::ChargeId, chargeId)
      .Text(&U::CardId, cardId)
      .Text(&U::Address, address)
      .Text(&U::postcode, postcode)
      .Text(&U::Remark, remark);
  Send(wire::REQ_BSRL_UPDATE, WithEditor(update, server.userName));
  return id;
}

int TreeServer::CreateDefaultRelation() {
  using B = wire::_TREE_CREATE_BODY;
  RecordWriter<B> create;
  create.Int(&B::Style, wire::STYLE_BSRL);
  return Send(wire::REQ_BSRL_DIR_CREATE, WithEditor(create, server.userName));
}

int TreeServer::CreateGoodsDir(int parentId, const std::string& name) {
  const std::vector<int> before = Ids(wire::REQ_INVT_LIST);
  using B = wire::_INVT_DIR_CREATE_BODY;
  RecordWriter<B> create;
  create.Int(&B::ParentId, parentId);
  Send(wire::REQ_INVT_DIR_CREATE, WithEditor(create, server.userName));
  const int id = NewId(wire::REQ_INVT_LIST, before);

  using R = wire::_INVT_DIR_RENAME_BODY;
  RecordWriter<R> rename;
  rename.Int(&R::InventoryId, id).Text(&R::NewName, name);
  Send(wire::REQ_INVT_DIR_RENAME, WithEditor(rename, server.userName));
  return id;
}

int TreeServer::CreateGoods(int parentId, const std::string& name, const std::string& model, const std::string& unit,
                            const std::string& barCode, const std::string& maker, const std::string& descript) {
  const std::vector<int> before = Ids(wire::REQ_INVT_LIST);
  using B = wire::_INVT_CREATE_BODY;
  RecordWriter<B> create;
  create.Int(&B::ParentId, parentId)
      .Text(&B::InventoryName, name)
      .Text(&B::Model, model)
      .Text(&B::Unit, unit)
      .Text(&B::Barcode, barCode)
      .Text(&B::Maker, maker)
      .Text(&B::Descript, descript);
  Send(wire::REQ_INVT_CREATE, WithEditor(create, server.userName));
  return NewId(wire::REQ_INVT_LIST, before);
}

}  // namespace velk::selectlib::testing
