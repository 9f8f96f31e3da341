// The member requests where they differ from the other trees (kinds of record, leaf names
// shared by members and units, the body's parent and target by id, name and Style), and
// the employees' communication accounts, over the request protocol.
#include "server/services/tests/tree_clients.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

using wire::_EMPLCOMM_ADD_BODY;
using wire::_EMPLCOMM_DELETE_BODY;
using wire::_EMPLCOMM_LIST_BODY;
using wire::_EMPLCOMM_ROW;

const TreeRow kTop{};

class MembersTest : public ::testing::Test {
 protected:
  TreeRow Create(int style, const TreeRow& parent = kTop) {
    return members.Created(
        server, [&] { return server.Request(wire::REQ_MEMBER_CREATE, MemberClient::CreateBody(style, parent)); });
  }
  RawAnswer Rename(const TreeRow& rec, const std::string& name) {
    return members.Rename(server, members.Get(server, rec.id), name);
  }

  TestServer server;
  MemberClient members;
};

// Members (32, 33) and units (34) are leaves and share one name scope: a member created
// while a unit bears "新成员(1)" takes the next number; directories count on their own.
TEST_F(MembersTest, MembersAndUnitsShareTheLeafDefaultNames) {
  const TreeRow unit = Create(wire::STYLE_UNIT);
  EXPECT_EQ(unit.name, "新建单位(1)");
  EXPECT_EQ(unit.style, wire::STYLE_UNIT);
  ASSERT_EQ(Rename(unit, "新成员(1)").status, 0);

  const TreeRow member = Create(wire::STYLE_MEMBER_FEMALE);
  EXPECT_EQ(member.name, "新成员(2)");
  EXPECT_EQ(member.style, wire::STYLE_MEMBER_FEMALE);
  EXPECT_EQ(Create(wire::STYLE_DIRECTORY).name, "新目录(1)");

  EXPECT_EQ(Scalar(server,
                   "select count(*) from Members where MemberId=? and WorkState=0 and "
                   "LastEditName='admin' and CreateTime=LastEditTime and length(CreateTime)=19",
                   member.id),
            1);
}

// Only the four kinds the server knows are created; anything else changes nothing.
TEST_F(MembersTest, CreatingAnUnknownKindOfRecordIsRefused) {
  const std::vector<TreeRow> before = members.All(server);
  for (int style : {0, 2, 31, 35}) {
    SCOPED_TRACE(style);
    ExpectRefused(server, server.Request(wire::REQ_MEMBER_CREATE, MemberClient::CreateBody(style, kTop)), -1010101,
                  "请求创建的记录类型错误！");
  }
  EXPECT_EQ(members.All(server), before);
}

// The parent is found by id, name and the Style the body gives; a stale name is refused.
TEST_F(MembersTest, AParentThatDoesNotMatchIsRefused) {
  TreeRow dir = Create(wire::STYLE_DIRECTORY);
  dir.name = "别的名字";
  server.ClearNotices();
  ExpectRefused(server, server.Request(wire::REQ_MEMBER_CREATE, MemberClient::CreateBody(wire::STYLE_MEMBER, dir)),
                -1010102, "没有找到指定所属目录！");
}

// A rename finds the record by id, name and Style; directories and leaves are separate
// scopes, so a directory may bear a member's name but two leaves may not share one.
TEST_F(MembersTest, RenameScopesAreDirectoriesAndLeavesApart) {
  const TreeRow dir = Create(wire::STYLE_DIRECTORY);
  const TreeRow member = Create(wire::STYLE_MEMBER);
  const TreeRow unit = Create(wire::STYLE_UNIT);
  ASSERT_EQ(Rename(member, "销售部").status, 0);
  server.ClearNotices();

  ExpectChanged(server, Rename(dir, "销售部"), wire::NOTICE_MEMBERS);
  ExpectRefused(server, Rename(unit, "销售部"), -1011102, "该名称的记录已经存在！");

  TreeRow stale = members.Get(server, unit.id);
  stale.name = "旧名";
  ExpectRefused(server, members.Rename(server, stale, "新名"), -1011101, "未找到指定的记录！");
  EXPECT_EQ(members.Get(server, unit.id).name, "新建单位(1)");
}

// The move's target is checked by id, name and Style; items by id and name.
TEST_F(MembersTest, AMoveNeedsTheTargetsCurrentName) {
  const TreeRow dir = Create(wire::STYLE_DIRECTORY);
  const TreeRow member = Create(wire::STYLE_MEMBER);
  TreeRow stale = dir;
  stale.name = "旧名";
  server.ClearNotices();
  ExpectRefused(server, members.Move(server, stale, {member}), -1012101, "没有找到目标目录！");

  TreeRow wrongItem = member;
  wrongItem.name = "别人";
  ExpectChanged(server, members.Move(server, dir, {wrongItem}), wire::NOTICE_MEMBERS);
  EXPECT_EQ(members.Get(server, member.id).parentId, 0);
  ExpectChanged(server, members.Move(server, dir, {member}), wire::NOTICE_MEMBERS);
  EXPECT_EQ(members.Get(server, member.id).parentId, dir.id);
}

// 10143 lists every record, directories of every level first.
TEST_F(MembersTest, TheFullListPutsEveryDirectoryFirst) {
  const TreeRow dir = Create(wire::STYLE_DIRECTORY);
  Create(wire::STYLE_MEMBER, dir);
  Create(wire::STYLE_DIRECTORY, members.Get(server, dir.id));
  const std::vector<TreeRow> all = members.All(server);
  ASSERT_GE(all.size(), 4u);  // with the signed-in administrator
  EXPECT_LT(all[0].style, wire::STYLE_LEAF_MIN);
  EXPECT_LT(all[1].style, wire::STYLE_LEAF_MIN);
  for (std::size_t i = 2; i < all.size(); ++i) EXPECT_GE(all[i].style, wire::STYLE_LEAF_MIN);
}

// ---- employee communication accounts (10131, 10132, 10151) ----

class EmplCommTest : public ::testing::Test {
 protected:
  void SetUp() override { Exec(server, "insert into Employees(EmployeeId,EmployeeName) values(7,'王五')"); }

  static Body AddBody(int mode, const std::string& modeName, const std::string& account,
                      const std::string& employee = "王五") {
    using B = _EMPLCOMM_ADD_BODY;
    Body b(sizeof(B));
    b.Int(VELK_FIELD(B, EmployeeId), 7).Text(VELK_FIELD(B, EmployeeName), employee);
    b.Int(VELK_FIELD(B, CommModeId), mode).Text(VELK_FIELD(B, CommModeName), modeName);
    return b.Text(VELK_FIELD(B, Account), account).Tail("备注'一'");
  }
  RawAnswer Add(int mode, const std::string& modeName, const std::string& account) {
    return server.Request(wire::REQ_EMPL_COMM_ADD, AddBody(mode, modeName, account));
  }
  std::vector<text::FieldReader> List() {
    using B = _EMPLCOMM_LIST_BODY;
    last = server.Request(wire::REQ_EMPL_COMM_LIST,
                          Body(sizeof(B)).Int(VELK_FIELD(B, EmployeeId), 7).Text(VELK_FIELD(B, EmployeeName), "王五"));
    return Rows(last, sizeof(_EMPLCOMM_ROW));
  }

  TestServer server;
  RawAnswer last;
};

// An added account answers its new AccountId; the list gives the 143-byte rows in the
// order of the modes, quotes in the remark intact.
TEST_F(EmplCommTest, AddedAccountsAreListedInTheOrderOfTheirModes) {
  const RawAnswer email = Add(5, "电子邮件", "wang@example.com");
  ASSERT_EQ(email.status, 1) << email.Message();
  ASSERT_EQ(email.body.size(), 12u);
  EXPECT_EQ(server.Notices(), std::vector<int>{wire::NOTICE_EMPLCOMM});
  ASSERT_EQ(Add(2, "手机", "13800000000").status, 1);

  const std::vector<text::FieldReader> rows = List();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Field(rows[0], VELK_FIELD(_EMPLCOMM_ROW, CommModeName)), "手机");
  EXPECT_EQ(Field(rows[1], VELK_FIELD(_EMPLCOMM_ROW, Account)), "wang@example.com");
  EXPECT_EQ(IntField(rows[1], VELK_FIELD(_EMPLCOMM_ROW, AccountId)), text::FieldReader(email.body).Int(0, 12));
  EXPECT_EQ(Field(rows[1], VELK_FIELD(_EMPLCOMM_ROW, Remark)), "备注'一'");
}

// The failures of 10131 carry no message and change nothing; the same employee and mode
// with a second account text is no duplicate.
TEST_F(EmplCommTest, AccountFailuresAnswerEmptyBodies) {
  ASSERT_EQ(Add(2, "手机", "13800000000").status, 1);
  ASSERT_EQ(Add(2, "手机", "13900000000").status, 1);
  server.ClearNotices();
  struct Case {
    Body body;
    int status;
  };
  const Case cases[] = {
      {AddBody(2, "手机", "   "), -1010501},
      {AddBody(2, "手机", "1").CutTo(sizeof(_EMPLCOMM_ADD_BODY) - 1), -1010501},
      {AddBody(2, "手机", "1", "别人"), -1010502},
      {AddBody(2, "传真", "1"), -1010503},
      {AddBody(2, "手机", " 13800000000 "), -1010504},
  };
  for (const Case& c : cases) {
    const RawAnswer a = server.Request(wire::REQ_EMPL_COMM_ADD, c.body);
    EXPECT_EQ(a.status, c.status);
    EXPECT_TRUE(a.body.empty());
  }
  EXPECT_TRUE(server.Notices().empty());
  EXPECT_EQ(List().size(), 2u);
}

// 10132 deletes only the row its ids and names all match, and answers 0 either way.
TEST_F(EmplCommTest, DeletingNeedsEveryNameToMatch) {
  const RawAnswer added = Add(2, "手机", "13800000000");
  const long long id = text::FieldReader(added.body).Int(0, 12);
  auto body = [&](const std::string& employee) {
    using B = _EMPLCOMM_DELETE_BODY;
    Body b(sizeof(B));
    b.Int(VELK_FIELD(B, EmployeeId), 7).Text(VELK_FIELD(B, EmployeeName), employee);
    b.Int(VELK_FIELD(B, CommModeId), 2).Text(VELK_FIELD(B, CommModeName), "手机");
    return b.Int(VELK_FIELD(B, AccountId), id).Text(VELK_FIELD(B, Account), "13800000000");
  };
  server.ClearNotices();
  ExpectChanged(server, server.Request(wire::REQ_EMPL_COMM_DELETE, body("别人")), wire::NOTICE_EMPLCOMM);
  EXPECT_EQ(List().size(), 1u);
  ExpectChanged(server, server.Request(wire::REQ_EMPL_COMM_DELETE, body("王五")), wire::NOTICE_EMPLCOMM);
  EXPECT_EQ(List().size(), 0u);
  EXPECT_EQ(last.status, 0);
  EXPECT_TRUE(last.body.empty());
}

}  // namespace
}  // namespace velk::testing
