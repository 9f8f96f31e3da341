// The registry of open selection dialogs: each kind of dialog has its slot, filled only while
// its holder lives, and each tree notice reaches every open dialog of its tree and no other.
#include <gtest/gtest.h>

#include "clientnet/net_service_para.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/lindqor.h"
#include "selectlib/open_selection_dialogs.h"
#include "wire/notices.h"

namespace velk::selectlib {
namespace {

TEST(OpenSelectionDialogsTest, ANoticeReachesTheRegisteredDialogsOfItsTreeOnly) {
  ui::testing::App();
  const clientnet::_NETSERVICE_PARA para = clientnet::EmptyNetServicePara();
  CSelectMembRecDialog member(nullptr, "成员", para, "CUR", SEL_ITEMS);
  CSelectBsRlRecDialog relation(nullptr, "单位", para, "CUR", SEL_ITEMS);
  CSelectInvtRecDialog goods(nullptr, "商品", para, "CUR", SEL_ITEMS);
  CSelectMbBrRecDialog memberOrRelation(nullptr, "成员或单位", para, "CUR", SEL_ITEMS);
  OpenSelectionDialogs open;
  const int notices[] = {wire::NOTICE_MEMBERS, wire::NOTICE_BSRL, wire::NOTICE_INVT, wire::NOTICE_BILLS};
  for (int notice : notices) EXPECT_FALSE(RefreshOpenSelectionDialogs(open, {notice})) << notice;
  {
    const RegisteredSelection m(open, &member);
    EXPECT_EQ(open.member, &member);
    EXPECT_TRUE(RefreshOpenSelectionDialogs(open, {wire::NOTICE_MEMBERS}));
    EXPECT_FALSE(RefreshOpenSelectionDialogs(open, {wire::NOTICE_BSRL}));
    EXPECT_FALSE(RefreshOpenSelectionDialogs(open, {wire::NOTICE_INVT}));
    const RegisteredSelection r(open, &relation);
    EXPECT_TRUE(RefreshOpenSelectionDialogs(open, {wire::NOTICE_BSRL}));
    EXPECT_FALSE(RefreshOpenSelectionDialogs(open, {wire::NOTICE_BILLS}));
  }
  {
    const RegisteredSelection g(open, &goods);
    EXPECT_EQ(open.goods, &goods);
    EXPECT_TRUE(RefreshOpenSelectionDialogs(open, {wire::NOTICE_INVT}));
    EXPECT_FALSE(RefreshOpenSelectionDialogs(open, {wire::NOTICE_MEMBERS}));
  }
  {
    // A dialog of members and relations both reloads on either notice.
    const RegisteredSelection mr(open, &memberOrRelation);
    EXPECT_EQ(open.memberOrRelation, &memberOrRelation);
    EXPECT_TRUE(RefreshOpenSelectionDialogs(open, {wire::NOTICE_MEMBERS}));
    EXPECT_TRUE(RefreshOpenSelectionDialogs(open, {wire::NOTICE_BSRL}));
    EXPECT_FALSE(RefreshOpenSelectionDialogs(open, {wire::NOTICE_INVT}));
  }
  EXPECT_EQ(open.member, nullptr);
  EXPECT_EQ(open.relation, nullptr);
  EXPECT_EQ(open.goods, nullptr);
  EXPECT_EQ(open.memberOrRelation, nullptr);
}

}  // namespace
}  // namespace velk::selectlib
