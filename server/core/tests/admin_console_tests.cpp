// The commands of `kestrune admin` against a real server core: a fresh server gets a member
// who logs in, every command is guarded by the management password, secrets come from the
// input only, and malformed command lines change nothing.
#include "server/core/admin_console.h"

#include <gtest/gtest.h>

#include <sstream>

#include "server/core/admin_operations.h"
#include "server/testing/test_server.h"
#include "wire/requests.h"
#include "wire/system_records.h"

namespace velk {
namespace {

using testing::RawAnswer;
using testing::TestServer;

struct Outcome {
  int status;
  std::string out, err;
};

class AdminConsole : public ::testing::Test {
 protected:
  Outcome Admin(const std::vector<std::string>& args, const std::string& input = "\n") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = server::RunAdminConsole(server.dba(), args, in, out, err);
    return {status, out.str(), err.str()};
  }
  std::vector<std::string> Names(bool admins) {
    server::AdminOperations ops(server.dba());
    std::vector<server::_MEMBERNAME_REC> list;
    std::string message;
    admins ? ops.GetAdminList(list, message) : ops.GetMemberList(list, message);
    std::vector<std::string> names;
    for (const auto& m : list) names.push_back(m.MemberName);
    return names;
  }
  int IdOf(const std::string& name) {
    server::AdminOperations ops(server.dba());
    std::vector<server::_MEMBERNAME_REC> list;
    std::string message;
    ops.GetMemberList(list, message);
    for (const auto& m : list)
      if (m.MemberName == name) return m.MemberId;
    return 0;
  }

  TestServer server;
};

// The first administrator of a new set of books: three commands make a member who signs in
// as the opening-accounts client, while the business clients wait for the establishing.
TEST_F(AdminConsole, AddGrantAndSetPasswordMakeAMemberWhoLogsIn) {
  EXPECT_EQ(Admin({"add-employee", "王芳", "女"}).status, 0);
  EXPECT_EQ(Admin({"grant-admin", "王芳"}).status, 0);
  EXPECT_EQ(Admin({"set-password", "王芳"}, "\n芳pw2024\n").status, 0);

  server.userName = "王芳";
  server.password = "芳pw2024";
  const RawAnswer login = server.Request(wire::REQ_LOGIN, {}, '4');
  ASSERT_EQ(login.status, 1) << login.Message();
  EXPECT_EQ(login.body.size(), sizeof(wire::_LOGIN_ANSWER));
  EXPECT_EQ(text::FieldReader(login.body).Raw(offsetof(wire::_LOGIN_ANSWER, Style), 4), "32");
  const RawAnswer finance = server.Request(wire::REQ_LOGIN, {}, '5');
  EXPECT_EQ(finance.status, -1);
  EXPECT_EQ(finance.Message(), "系统还没有财务建帐，不能登录！");

  const Outcome list = Admin({"list"});
  EXPECT_EQ(list.status, 0);
  const std::size_t admins = list.out.find("系统管理员列表：");
  ASSERT_NE(admins, std::string::npos);
  EXPECT_LT(list.out.find("企业成员列表："), admins);
  EXPECT_NE(list.out.find("\t王芳\n", admins), std::string::npos) << list.out;
}

// A wrong management password refuses every command and changes nothing.
TEST_F(AdminConsole, AWrongManagementPasswordRefusesEveryCommand) {
  const std::vector<std::vector<std::string>> commands = {{"add-employee", "赵六", "男"}, {"grant-admin", "admin"},
                                                          {"revoke-admin", "admin"},      {"set-password", "admin"},
                                                          {"change-management-password"}, {"list"}};
  for (const auto& args : commands) {
    const Outcome r = Admin(args, "wrong\nnewpw\n");
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_EQ(r.err, "口令验证失败！\n") << args[0];
    EXPECT_TRUE(r.out.empty()) << args[0];
  }
  EXPECT_EQ(Names(false), std::vector<std::string>{"admin"});
  EXPECT_EQ(Names(true), std::vector<std::string>{"admin"});
  EXPECT_EQ(Admin({"list"}, "").status, 0);  // no input at all: the empty password
}

TEST_F(AdminConsole, ChangesTheManagementPasswordOnlyToOneThatFits) {
  const Outcome changed = Admin({"change-management-password"}, "\n新口令\n");
  EXPECT_EQ(changed.status, 0);
  EXPECT_EQ(changed.out, "服务器操作口令已更新！\n");
  EXPECT_EQ(Admin({"list"}, "\n").status, 1);
  EXPECT_EQ(Admin({"list"}, "新口令\r\n").status, 0);  // a line break from another system

  const Outcome tooLong = Admin({"change-management-password"}, "新口令\n" + std::string(21, 'x') + "\n");
  EXPECT_EQ(tooLong.status, 1);
  EXPECT_EQ(tooLong.err, "修改密码操作失败！\n");
  EXPECT_EQ(Admin({"list"}, "新口令\n").status, 0);
}

// The operations' own refusals reach the error stream with a non-zero status.
TEST_F(AdminConsole, ReportsEachRefusalWithItsMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string input, err;
  };
  const Case cases[] = {
      {{"add-employee", "admin", "女"}, "\n", "姓名已存在!\n"},
      {{"add-employee", " \t ", "男"}, "\n", "姓名不能为空!\n"},
      {{"grant-admin", "nobody"}, "\n", "没查找到该成员的信息！\n"},
      {{"revoke-admin", "nobody"}, "\n", "没查找到该成员的信息！\n"},
      {{"set-password", "nobody"}, "\npw\n", "没查找到该成员的信息！\n"},
      {{"set-password", "admin"}, "\n" + std::string(21, 'p') + "\n", "设置管理员密码失败！\n"},
  };
  for (const Case& c : cases) {
    const Outcome r = Admin(c.args, c.input);
    EXPECT_EQ(r.status, 1) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(r.err, c.err) << c.args[0] << " " << c.args[1];
  }
  // The refused password did not replace the working one.
  EXPECT_EQ(server.Login(), 1);
}

// Only administrators get a password from the console, as in the window's dialog; revoking
// takes a member out of the administrators.
TEST_F(AdminConsole, SetsPasswordsOfAdministratorsOnlyAndRevokes) {
  ASSERT_EQ(Admin({"add-employee", "钱七", "男"}).status, 0);
  EXPECT_EQ(Admin({"set-password", "钱七"}, "\npw\n").status, 1);
  ASSERT_EQ(Admin({"grant-admin", "钱七"}).status, 0);
  EXPECT_EQ(Admin({"grant-admin", "钱七"}).status, 0);  // already one: nothing changes
  EXPECT_EQ(Names(true), (std::vector<std::string>{"admin", "钱七"}));
  EXPECT_EQ(Admin({"revoke-admin", "钱七"}).status, 0);
  EXPECT_EQ(Names(true), std::vector<std::string>{"admin"});
}

// Each command says what it did in one line, and a member who is no administrator is told
// apart from one who does not exist: a set-password for an employee who is not one answered
// "没查找到该成员的信息！", and add-employee, grant-admin, revoke-admin and set-password said
// nothing when they succeeded. The commands run in this order on one set of books.
TEST_F(AdminConsole, EachCommandSaysWhatItDid) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out, err;  // "{id}" stands for the new employee's member id
  };
  const Case cases[] = {
      {{"add-employee", "王五", "男"}, "\n", 0, "员工[王五]已添加，成员号 {id}！\n", ""},
      {{"set-password", "王五"}, "\npw\n", 1, "", "该成员不是系统管理员！\n"},
      {{"revoke-admin", "王五"}, "\n", 1, "", "该成员不是系统管理员！\n"},
      {{"grant-admin", "王五"}, "\n", 0, "[王五]已设为系统管理员！\n", ""},
      {{"grant-admin", "王五"}, "\n", 0, "[王五]已是系统管理员，未作改动！\n", ""},
      {{"set-password", "王五"}, "\npw\n", 0, "系统管理员[王五]的密码已设置！\n", ""},
      {{"revoke-admin", "王五"}, "\n", 0, "[王五]已不再是系统管理员！\n", ""},
      {{"set-password", "赵六"}, "\npw\n", 1, "", "没查找到该成员的信息！\n"},
  };
  std::string id;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const Outcome r = Admin(c.args, c.input);
    if (id.empty()) id = std::to_string(IdOf("王五"));
    std::string out = c.out;
    if (const auto at = out.find("{id}"); at != std::string::npos) out.replace(at, 4, id);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_NE(id, "0");
}

// A name longer than the column holds is cut to 50 GBK bytes, never inside a character.
TEST_F(AdminConsole, CutsAnEmployeeNameToFiftyGbkBytes) {
  ASSERT_EQ(Admin({"add-employee", std::string(60, 'a'), "女"}).status, 0);
  ASSERT_EQ(Admin({"add-employee", std::string(49, 'b') + "张三", "女"}).status, 0);
  const auto names = Names(false);
  EXPECT_NE(std::find(names.begin(), names.end(), std::string(50, 'a')), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), std::string(49, 'b')), names.end());
}

// Malformed command lines are refused before any password is read or anything changes.
TEST_F(AdminConsole, MalformedCommandLinesShowTheUsage) {
  const std::vector<std::vector<std::string>> malformed = {{},
                                                           {"frobnicate"},
                                                           {"add-employee", "x"},
                                                           {"add-employee", "x", "other"},
                                                           {"grant-admin"},
                                                           {"list", "extra"},
                                                           {"set-password", "admin", "inline-secret"}};
  for (const auto& args : malformed) {
    const Outcome r = Admin(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("用法：kestrune admin <命令> [参数]\n", 0), 0u) << r.err;
  }
  const Outcome missing = Admin({"set-password", "admin"}, "\n");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(server.Login(), 1);
  EXPECT_EQ(Names(false), std::vector<std::string>{"admin"});
}

}  // namespace
}  // namespace velk
