// The warehouse client's verified-bill page against the real server core (in-process,
// standard books, clock pinned at 2024-03-04), the keeper signed in: only the current storage
// area's rows, no red-ink menu, a query at every change of the maker scope, its own place in
// velk.ini, and the member picker held where the sheet refreshes it on 101.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <set>

#include "billcommon/active_page_setting.h"
#include "billcommon/testing/verified_bills.h"
#include "billcommon/verified_bill_page.h"
#include "clientnet/net_transact.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/notice_event.h"
#include "platform/ui/property_sheet.h"
#include "selectlib/testing/popup_driver.h"
#include "server/testing/holding_proxy.h"
#include "warehouse/app/verified_bill_page.h"
#include "warehouse/pages/dravel_settings.h"
#include "warehouse/pages/tests/keeper_fixture.h"
#include "wire/codes.h"
#include "wire/notices.h"
#include "wire/requests.h"

namespace velk::warehouse {
namespace {

using namespace billcommon;

class WarehouseVerifiedPageTest : public testing::KeeperInAreaOneTest {
 protected:
  void SetUp() override { billcommon::testing::MakeVerifiedBillsOfThreeTypes(server, wire::PAY_ON_ACCOUNT); }
};

std::vector<int> TypesOf(const CVerifiedBillPage& page) {
  std::vector<int> types;
  for (const auto& r : page.Rows()) types.push_back(r.BusinessType);
  return types;
}

// The page a warehouse keeper sees lists his area's rows only (an area switched takes effect
// at the next query), offers no red ink, queries at every scope change and writes "7" under
// [Dravel]; the member picker it opens is held where the sheet refreshes it on 101.
TEST_F(WarehouseVerifiedPageTest, ThePageListsTheKeepersAreaOnlyWithoutTheRedInkMenu) {
  context.storageAreaId = b.area2;
  ui::CPropertySheet sheet(QStringLiteral("库管平台"), nullptr, 0);
  auto* page = static_cast<CVerifiedBillPage*>(MakeVerifiedBillPage().release());
  sheet.AddPage(page);
  sheet.AddPage(new ui::CPropertyPage(QStringLiteral("其他")));
  sheet.resize(1200, 700);
  sheet.show();
  ui::testing::Controls c(page);
  EXPECT_EQ(TypesOf(*page), (std::vector<int>{3, 3, 9}));
  EXPECT_EQ(ini::IniFile(program.SettingsFile()).GetString(kDravelSection, kActivePageKey), "7");
  EXPECT_NE(c.Get<QWidget>(IDC_INVT_LIST)->contextMenuPolicy(), Qt::CustomContextMenu);

  context.storageAreaId = b.area1;  // the sheet selects the page again after a switch
  sheet.SetActivePage(0);
  EXPECT_EQ(TypesOf(*page), (std::vector<int>{1, 1, 9}));
  c.Choose(IDC_INVT_SCOPE, 1);  // queries at once: no maker chosen, nothing listed
  EXPECT_EQ(c.RowCount(IDC_INVT_LIST), 0);
  c.Choose(IDC_INVT_SCOPE, 0);
  EXPECT_EQ(c.RowCount(IDC_INVT_LIST), 3);

  selectlib::testing::OnNextPopup(driver, [&](selectlib::testing::PopupAt& p) {
    EXPECT_NE(context.openDialogs.member, nullptr);
    p.Act(selectlib::testing::Press::Cancel);
  });
  c.Choose(IDC_INVT_SCOPE, 1);
  c.Click(IDC_INVT_PICK_MAKER);
  EXPECT_TRUE(driver.AllDone());
  EXPECT_EQ(context.openDialogs.member, nullptr);
  EXPECT_EQ(driver.Messages().Count(), 0);
}

// A query that failed left the page as if it were the books: the same list's rows stood
// without a word beside the failure's box, and another list's empty rows read as nothing
// verified. The failure is said once, the server silent or refusing, and the list is marked
// unread until a query reads it: the same list keeps its rows (verified rows never go, but
// newer ones may be missing), another list has none.
TEST_F(WarehouseVerifiedPageTest, AQueryThatFailsMarksTheListUnreadUntilItIsReadAgain) {
  velk::testing::HoldingProxy proxy(server.server().requestPort());
  keeper.para.RequestPort = proxy.port();
  keeper.para.TimeOut = 1;
  ui::CPropertySheet sheet(QStringLiteral("库管平台"), nullptr, 0);
  auto* page = static_cast<CVerifiedBillPage*>(MakeVerifiedBillPage().release());
  sheet.AddPage(page);
  sheet.show();
  ui::testing::Controls c(page);
  auto* list = c.Get<clientui::CListCtrlEx>(IDC_INVT_LIST);
  ASSERT_EQ(c.RowCount(IDC_INVT_LIST), 3);
  std::set<int> listRequests;
  for (int n = wire::REQ_STOCKBILL_LIST; n <= wire::REQ_STOCKBILL_LIST_LAST; ++n) listRequests.insert(n);
  struct Failure {
    const char* name;
    std::function<void()> arm;
    const char* said;
  };
  const Failure failures[] = {
      {"server silent", [&] { proxy.Freeze(true); }, clientnet::MSG_NO_RESPONSE},
      {"refused", [&] { proxy.RefuseRequestsOf(listRequests); }, velk::testing::HoldingProxy::kRefusalText},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    driver.Messages().Clear();
    f.arm();
    ui::DeliverNotice(wire::NOTICE_INVT);
    QCoreApplication::sendPostedEvents(nullptr, ui::NoticeEvent::EventType());
    EXPECT_EQ(c.RowCount(IDC_INVT_LIST), 3);
    EXPECT_EQ(list->UnreadText(), QString::fromUtf8(clientui::kStaleListText) + QString::fromUtf8(f.said));
    if (&f == &failures[0]) c.SaveScreenshot("verified_page_not_read_again");
    c.Choose(IDC_INVT_TYPE, 1);
    EXPECT_EQ(c.RowCount(IDC_INVT_LIST), 0);
    EXPECT_EQ(list->UnreadText(), QString::fromUtf8(clientui::kUnreadListText) + QString::fromUtf8(f.said));
    EXPECT_EQ(driver.Messages().Texts(), (QStringList{QString::fromUtf8(f.said), QString::fromUtf8(f.said)}));
    proxy.Freeze(false);
    proxy.RefuseRequestsOf({});
    c.Choose(IDC_INVT_TYPE, 0);
    EXPECT_EQ(c.RowCount(IDC_INVT_LIST), 3);
    EXPECT_FALSE(list->IsUnread());
  }
}

}  // namespace
}  // namespace velk::warehouse
