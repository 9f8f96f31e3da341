// The registry of open selection dialogs: each kind of dialog has its slot, filled only while
// its holder lives, and each tree notice reaches only the dialog of its tree.
#include <gtest/gtest.h>

#include "bills/shell/open_selection_dialogs.h"
#include "clientnet/net_service_para.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/lindqor.h"
#include "wire/notices.h"

namespace velk::bills {
namespace {

TEST(OpenSelectionDialogsTest, ANoticeReachesOnlyTheRegisteredDialogOfItsTree) {
  ui::testing::App();
  const clientnet::_NETSERVICE_PARA para = clientnet::EmptyNetServicePara();
  selectlib::CSelectMembRecDialog member(nullptr, "成员", para, "CUR", selectlib::SEL_ITEMS);
  selectlib::CSelectBsRlRecDialog relation(nullptr, "单位", para, "CUR", selectlib::SEL_ITEMS);
  OpenSelectionDialogs open;
  const int notices[] = {wire::NOTICE_MEMBERS, wire::NOTICE_BSRL, wire::NOTICE_INVT, wire::NOTICE_BILLS};
  for (int notice : notices) EXPECT_FALSE(RefreshOpenSelectionDialog(open, notice)) << notice;
  {
    const RegisteredSelection m(open, &member);
    EXPECT_EQ(open.member, &member);
    EXPECT_TRUE(RefreshOpenSelectionDialog(open, wire::NOTICE_MEMBERS));
    EXPECT_FALSE(RefreshOpenSelectionDialog(open, wire::NOTICE_BSRL));
    EXPECT_FALSE(RefreshOpenSelectionDialog(open, wire::NOTICE_INVT));
    const RegisteredSelection r(open, &relation);
    EXPECT_TRUE(RefreshOpenSelectionDialog(open, wire::NOTICE_BSRL));
    EXPECT_FALSE(RefreshOpenSelectionDialog(open, wire::NOTICE_BILLS));
  }
  EXPECT_EQ(open.member, nullptr);
  EXPECT_EQ(open.relation, nullptr);
  EXPECT_EQ(open.goods, nullptr);
}

}  // namespace
}  // namespace velk::bills
