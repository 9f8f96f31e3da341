// The business-relation requests where they differ from the other trees: the member in
// charge, one name scope for the whole table, the update with its detail fields, and the
// detail lists, over the request protocol.
#include <optional>

#include "server/services/tests/tree_clients.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

using wire::_BSRL_DETAIL_ROW;
using wire::_BSRL_SET_CHARGE_BODY;
using wire::_BSRL_UPDATE_BODY;
using wire::_ID_STYLE_ITEM;

const TreeRow kTop{};

class BsRelationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    admin = {static_cast<int>(Scalar(server, "select MemberId from Members where MemberName='admin'")), "admin",
             static_cast<int>(Scalar(server, "select Style from Members where MemberName='admin'")), 0};
  }
  static Body CreateBody(const TreeRow& charge) {
    using B = wire::_BSRL_CREATE_BODY;
    return Body(sizeof(B)).Int(VELK_FIELD(B, ChargeId), charge.id).Text(VELK_FIELD(B, MemberName), charge.name).Tail();
  }
  TreeRow CreateUnder(const TreeRow& charge) {
    return relations.Created(server, [&] { return server.Request(wire::REQ_BSRL_CREATE, CreateBody(charge)); });
  }
  static Body SetChargeBody(int chargeId, const std::vector<TreeRow>& items, long long count) {
    using B = _BSRL_SET_CHARGE_BODY;
    Body b(sizeof(B));
    b.Int(VELK_FIELD(B, ChargeId), chargeId).Int(VELK_FIELD(B, ItemCount), count);
    b.Text(VELK_FIELD(B, LastEditName), kEditor);
    for (const TreeRow& r : items)
      b.Append(Body(sizeof(_ID_STYLE_ITEM))
                   .Int(VELK_FIELD(_ID_STYLE_ITEM, Id), r.id)
                   .Int(VELK_FIELD(_ID_STYLE_ITEM, Style), r.style));
    return b;
  }
  static Body UpdateBody(const TreeRow& rec, const std::string& name, int chargeId) {
    using B = _BSRL_UPDATE_BODY;
    Body b(sizeof(B));
    b.Int(VELK_FIELD(B, BsRelationId), rec.id).Text(VELK_FIELD(B, BsRelationName), name);
    b.Int(VELK_FIELD(B, Style), rec.style).Int(VELK_FIELD(B, ParentId), rec.parentId);
    b.Int(VELK_FIELD(B, ChargeId), chargeId).Text(VELK_FIELD(B, CardId), "C-01");
    b.Text(VELK_FIELD(B, Address), "北京市'东城区'").Text(VELK_FIELD(B, postcode), "100010");
    return b.Text(VELK_FIELD(B, Remark), std::string(700, 'r')).Tail();
  }
  RawAnswer Detail(int id) { return server.Request(wire::REQ_BSRL_DETAIL, Body(12).Int({0, 12}, id)); }
  // The charge Style of the relation in 20243, or nothing when it is not listed.
  std::optional<long long> ListedChargeStyle(int id) {
    const RawAnswer a = relations.AllList(server);
    for (const text::FieldReader& r : Rows(a, sizeof(_BSRL_DETAIL_ROW)))
      if (IntField(r, VELK_FIELD(_BSRL_DETAIL_ROW, BsRelationId)) == id)
        return IntField(r, VELK_FIELD(_BSRL_DETAIL_ROW, ChargeStyle));
    return std::nullopt;
  }
  int ChargeOf(int id) {
    return static_cast<int>(Scalar(server, "select ChargeId from BsRelations where BsRelationId=?", id));
  }

  TestServer server;
  BsRlClient relations;
  TreeRow admin;
};

// 20101 makes a relation at the top level under its member in charge, numbered over
// every record of the table; the member must be a member or unit of that name.
TEST_F(BsRelationsTest, CreatingUnderAMemberInChargeStartsAtTheTopLevel) {
  const TreeRow dir = relations.NewNamedDir(server, kTop, "业务关系(1)");
  const TreeRow r = CreateUnder(admin);
  EXPECT_EQ(r.name, "业务关系(2)");
  EXPECT_EQ(r.style, wire::STYLE_BSRL);
  EXPECT_EQ(r.parentId, 0);
  EXPECT_EQ(ChargeOf(r.id), admin.id);
  EXPECT_NE(dir.id, r.id);

  TreeRow stale = admin;
  stale.name = "别人";
  server.ClearNotices();
  ExpectRefused(server, server.Request(wire::REQ_BSRL_CREATE, CreateBody(stale)), -2010101, "分管记录不存在！");
}

// Setting the member in charge touches relations only: directory items are passed over,
// also when the body calls a directory a relation; a count of 0 or an unknown member is
// refused.
TEST_F(BsRelationsTest, SettingTheMemberInChargeSkipsDirectories) {
  const TreeRow dir = relations.NewDir(server);
  const TreeRow rel = relations.NewLeaf(server, dir, "客户甲");
  TreeRow dirClaimedRelation = dir;
  dirClaimedRelation.style = wire::STYLE_BSRL;
  server.ClearNotices();

  ExpectChanged(server,
                server.Request(wire::REQ_BSRL_SET_CHARGE, SetChargeBody(admin.id, {dirClaimedRelation, rel}, 2)),
                wire::NOTICE_BSRL);
  EXPECT_EQ(ChargeOf(rel.id), admin.id);
  EXPECT_EQ(ChargeOf(dir.id), 0);

  ExpectRefused(server, server.Request(wire::REQ_BSRL_SET_CHARGE, SetChargeBody(admin.id, {}, 0)), -2012102,
                "业务关系记录数为空！");
  ExpectRefused(server, server.Request(wire::REQ_BSRL_SET_CHARGE, SetChargeBody(99999999, {rel}, 1)), -2012101,
                "未找到指定分管的记录！");
  ExpectRefused(server, server.Request(wire::REQ_BSRL_SET_CHARGE, SetChargeBody(0, {rel}, 2)), -2012101,
                "未找到指定分管的记录！");
  ExpectChanged(server, server.Request(wire::REQ_BSRL_SET_CHARGE, SetChargeBody(0, {rel}, 1)), wire::NOTICE_BSRL);
  EXPECT_EQ(ChargeOf(rel.id), 0);
}

// One name scope for the whole table: a relation cannot take a directory's name; an empty
// name is refused.
TEST_F(BsRelationsTest, ARelationCannotTakeADirectorysName) {
  relations.NewNamedDir(server, kTop, "华北区");
  const TreeRow rel = relations.NewLeaf(server, kTop, "客户甲");
  server.ClearNotices();
  ExpectRefused(server, relations.Rename(server, rel, "华北区"), -2021103, "该名称的记录已经存在！");
  ExpectRefused(server, relations.Rename(server, rel, "  "), -2021102, "名称不能为空！");
  ExpectRefused(server, server.Request(wire::REQ_BSRL_UPDATE, UpdateBody(rel, "华北区", 0)), -2021203,
                "该名称的记录已经存在！");
}

// The update writes the detail fields (each cut to its width), and the detail answers them;
// a member in charge that does not exist is refused.
TEST_F(BsRelationsTest, TheUpdateWritesTheDetailFields) {
  const TreeRow rel = relations.NewLeaf(server, kTop, "客户甲");
  server.ClearNotices();
  ExpectRefused(server, server.Request(wire::REQ_BSRL_UPDATE, UpdateBody(rel, "客户乙", 99999999)), -2021204,
                "指定的负责人或负责单位不存在！");
  ExpectChanged(server, server.Request(wire::REQ_BSRL_UPDATE, UpdateBody(rel, " 客户乙 ", admin.id)),
                wire::NOTICE_BSRL);

  const RawAnswer detail = Detail(rel.id);
  ASSERT_EQ(detail.status, 1);
  const std::vector<text::FieldReader> rows = Rows(detail, sizeof(_BSRL_DETAIL_ROW));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_BSRL_DETAIL_ROW, BsRelationName)), "客户乙");
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_BSRL_DETAIL_ROW, ChargeName)), "admin");
  EXPECT_EQ(IntField(rows[0], VELK_FIELD(_BSRL_DETAIL_ROW, ChargeStyle)), admin.style);
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_BSRL_DETAIL_ROW, Address)), "北京市'东城区'");
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_BSRL_DETAIL_ROW, postcode)), "100010");
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_BSRL_DETAIL_ROW, Remark)), std::string(600, 'r'));
}

// Without a member in charge a relation reads Style 0 for the charge in the list and 1 in
// the detail; once its member is gone it drops out of both.
TEST_F(BsRelationsTest, DetailListsFollowTheMemberInCharge) {
  const TreeRow none = relations.NewLeaf(server, kTop, "客户甲");
  const TreeRow charged = CreateUnder(admin);
  ASSERT_EQ(ListedChargeStyle(none.id), 0);
  const RawAnswer detail = Detail(none.id);
  ASSERT_EQ(detail.status, 1);
  EXPECT_EQ(IntField(text::FieldReader(detail.body), VELK_FIELD(_BSRL_DETAIL_ROW, ChargeStyle)), 1);

  Exec(server, "update BsRelations set ChargeId=99999999 where BsRelationId=?", charged.id);
  server.ClearNotices();
  EXPECT_EQ(ListedChargeStyle(charged.id), std::nullopt);
  ExpectRefused(server, Detail(charged.id), -2024401, "未找到指定的记录！");
}

// 20141 lists the members in charge of any relation, 20142 the relations of one of them.
TEST_F(BsRelationsTest, ChargeListsNameMembersAndTheirRelations) {
  CreateUnder(admin);
  CreateUnder(admin);
  const RawAnswer members = server.Request(wire::REQ_BSRL_CHARGE_LIST);
  const std::vector<text::FieldReader> rows = Rows(members, sizeof(wire::_CHARGE_ROW));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Field(rows[0], VELK_FIELD(wire::_CHARGE_ROW, MemberName)), "admin");

  const RawAnswer ofAdmin = server.Request(wire::REQ_BSRL_OF_CHARGE_LIST, Body(12).Int({0, 12}, admin.id));
  const std::vector<text::FieldReader> rels = Rows(ofAdmin, sizeof(wire::_BSRL_OF_CHARGE_ROW));
  ASSERT_EQ(rels.size(), 2u);
  EXPECT_EQ(Field(rels[0], VELK_FIELD(wire::_BSRL_OF_CHARGE_ROW, BsRelationName)), "业务关系(1)");
  EXPECT_EQ(Field(rels[1], VELK_FIELD(wire::_BSRL_OF_CHARGE_ROW, BsRelationName)), "业务关系(2)");
}

}  // namespace
}  // namespace velk::testing
