// The administration operations on a database object: the management password of a new
// database, adding employees (ids, styles, trimming, the notice, the refusals), the
// administrator group, passwords whose file may not stay, and database errors answered with
// their composed text.
#include "server/core/admin_operations.h"

#include <gtest/gtest.h>

#include "platform/clock/clock.h"
#include "platform/text/gbk.h"
#include "server/core/credential_store.h"
#include "server/core/tests/data_folder_fixture.h"
#include "server/testing/failing_syncs.h"
#include "wire/notices.h"

namespace velk::server {
namespace {

class AdminOperationsTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    clock::PinClock({2024, 5, 6, 7, 8, 9});
    Start();
    dba->SetNoticeSink([this](int code) { notices.push_back(code); });
  }
  void TearDown() override {
    clock::SetClockForTesting({});
    DataFolderTest::TearDown();
  }
  std::vector<_MEMBERNAME_REC> Members() {
    std::vector<_MEMBERNAME_REC> list;
    std::string message;
    ops().GetMemberList(list, message);
    EXPECT_EQ(message, "");
    return list;
  }
  AdminOperations ops() { return AdminOperations(*dba); }

  std::string message;
  std::vector<int> notices;
};

// A new database's management password is empty; a changed one holds across a restart.
TEST_F(AdminOperationsTest, TheManagementPasswordStartsEmptyAndChangesForGood) {
  EXPECT_EQ(ops().VerifyServerPassword("", message), 0);
  EXPECT_EQ(ops().VerifyServerPassword("x", message), -4);
  EXPECT_EQ(message, "口令验证失败！");
  ASSERT_EQ(ops().ChangeServerPassword("管理口令", message), 0);
  Start();
  EXPECT_EQ(ops().VerifyServerPassword("管理口令", message), 0);
  EXPECT_EQ(ops().VerifyServerPassword("", message), -4);
}

// A new employee gets the next member id of the year, Style 32 (female) or 33, ParentId 0,
// WorkState 0 and the creation time of the moment; the clients hear of it through 101.
TEST_F(AdminOperationsTest, AddEmployeeMakesAPersonWithTheNextIdAndPostsNotice101) {
  ASSERT_EQ(ops().AddEmployee("  周八\t\n", ADMIN_SEX_FEMALE, message), 0);
  ASSERT_EQ(ops().AddEmployee("O'Neil", 2, message), 0);
  EXPECT_EQ(notices, (std::vector<int>{wire::NOTICE_MEMBERS, wire::NOTICE_MEMBERS}));
  EXPECT_EQ(Text("select MemberName||'/'||MemberId||'/'||Style||'/'||ParentId||'/'||WorkState||'/'"
                 "||CreateTime from Members where MemberId=24000001"),
            "周八/24000001/32/0/0/2024-05-06 07:08:09");
  EXPECT_EQ(Int("select Style from Members where MemberName='O''Neil'"), 33);
  EXPECT_EQ(Int("select MemberId from Members where MemberName='O''Neil'"), 24000002);
}

TEST_F(AdminOperationsTest, AddEmployeeRefusesBlankAndTakenNamesAndAFullYear) {
  ASSERT_EQ(ops().AddEmployee("周八", 1, message), 0);
  notices.clear();
  EXPECT_EQ(ops().AddEmployee(" \r\n\t", 1, message), -101);
  EXPECT_EQ(message, "姓名不能为空!");
  EXPECT_EQ(ops().AddEmployee(" 周八 ", 2, message), -102);
  EXPECT_EQ(message, "姓名已存在!");
  db().Exec("update SystemPara set LastAllocMembYear='2024',LastAllocMembId=999999");
  EXPECT_EQ(ops().AddEmployee("吴九", 1, message), -103);
  EXPECT_EQ(message, "成员数量达到上限!");
  EXPECT_EQ(Members().size(), 1u);
  EXPECT_EQ(Int("select LastAllocMembId from SystemPara"), 999999);
  EXPECT_TRUE(notices.empty());
}

// Making a member an administrator twice leaves one row; a wrong id or name finds no one.
TEST_F(AdminOperationsTest, AdministratorsAreAddedOnceAndRemovedByIdAndName) {
  ASSERT_EQ(ops().AddEmployee("郑十", 1, message), 0);
  ASSERT_EQ(ops().AddEmployee("陈一", 1, message), 0);
  const auto members = Members();
  ASSERT_EQ(members.size(), 2u);
  for (const auto& m : members) {
    ASSERT_EQ(ops().AddAdministrator(m.MemberId, m.MemberName, message), 0);
    ASSERT_EQ(ops().AddAdministrator(m.MemberId, m.MemberName, message), 0);
  }
  EXPECT_EQ(Int("select count(*) from WGroupMembers where WGroupId=1"), 2);
  EXPECT_EQ(ops().AddAdministrator(members[0].MemberId, members[1].MemberName, message), -101);
  EXPECT_EQ(message, "没查找到该成员的信息！");
  EXPECT_EQ(ops().RemoveAdministrator(members[0].MemberId + 100, members[0].MemberName, message), -101);
  ASSERT_EQ(ops().RemoveAdministrator(members[0].MemberId, members[0].MemberName, message), 0);
  std::vector<_MEMBERNAME_REC> admins;
  ops().GetAdminList(admins, message);
  ASSERT_EQ(admins.size(), 1u);
  EXPECT_EQ(admins[0].MemberName, members[1].MemberName);
}

// Both lists go by name in GBK order, which puts the common characters in pinyin order, as
// every other list of names does; in UTF-8 order 郑 would come before 陈.
TEST_F(AdminOperationsTest, MembersAndAdministratorsAreListedInPinyinOrder) {
  ASSERT_EQ(ops().AddEmployee("郑十", 1, message), 0);
  ASSERT_EQ(ops().AddEmployee("陈一", 1, message), 0);
  const auto members = Members();
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].MemberName, "陈一");
  EXPECT_EQ(members[1].MemberName, "郑十");
  for (const auto& m : members) ASSERT_EQ(ops().AddAdministrator(m.MemberId, m.MemberName, message), 0);
  std::vector<_MEMBERNAME_REC> admins;
  ops().GetAdminList(admins, message);
  ASSERT_EQ(admins.size(), 2u);
  EXPECT_EQ(admins[0].MemberName, "陈一");
  EXPECT_EQ(admins[1].MemberName, "郑十");
}

TEST_F(AdminOperationsTest, SetsAnAdministratorsPasswordOnlyWhenItFits) {
  ASSERT_EQ(ops().AddEmployee("孙二", 1, message), 0);
  ASSERT_EQ(ops().SetAdminPassword("孙二", "十个汉字的密码一二三", message), 0);  // 20 GBK bytes
  EXPECT_EQ(dba->credentials().CheckPassword(db(), 1, "孙二", text::Utf8ToGbk("十个汉字的密码一二三")), 1);
  EXPECT_EQ(ops().SetAdminPassword("孙二", "十一个汉字的密码一二三", message), -4);
  EXPECT_EQ(message, "设置管理员密码失败！");
}

// A password whose credential file was put in place but whose folder then failed its sync
// holds now and after a start, and may be lost if the machine stops: the dialogs said it was
// set, and the person at the server had no reason to set it again. Each says that it may or
// may not be set, and setting it again is what makes it stay.
TEST_F(AdminOperationsTest, APasswordWhoseFileMayNotStayIsSaidToBeEither) {
  using velk::testing::SyncOf;
  ASSERT_EQ(ops().AddEmployee("孙二", 1, message), 0);
  velk::testing::FailTheNextSyncs(SyncOf::kCredentialFolder, 1);
  EXPECT_EQ(ops().SetAdminPassword("孙二", "新密码", message), -4);
  EXPECT_EQ(message, kAdminPasswordMayBeSetText);
  velk::testing::FailTheNextSyncs(SyncOf::kCredentialFolder, 1);
  EXPECT_EQ(ops().ChangeServerPassword("新口令", message), -4);
  EXPECT_EQ(message, kServerPasswordMayBeChangedText);
  EXPECT_EQ(velk::testing::SyncFailuresToCome(SyncOf::kCredentialFolder), 0);
  Start();
  EXPECT_EQ(dba->credentials().CheckPassword(db(), 1, "孙二", text::Utf8ToGbk("新密码")), 1);
  EXPECT_EQ(ops().VerifyServerPassword("新口令", message), 0);
}

// A database error is answered -2 with the composed text and leaves nothing half done.
TEST_F(AdminOperationsTest, ADatabaseErrorAnswersMinus2WithItsText) {
  db().Exec("drop table WGroupMembers");
  ASSERT_EQ(ops().AddEmployee("李雷", 1, message), 0);
  const auto members = Members();
  EXPECT_EQ(ops().AddAdministrator(members[0].MemberId, "李雷", message), -2);
  EXPECT_NE(message.find("< 数据访问错误:"), std::string::npos) << message;
  std::vector<_MEMBERNAME_REC> admins;
  message.clear();
  ops().GetAdminList(admins, message);
  EXPECT_TRUE(admins.empty());
  EXPECT_NE(message.find("WGroupMembers"), std::string::npos) << message;
}

}  // namespace
}  // namespace velk::server
