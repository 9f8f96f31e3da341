// The warehouse client's verified-bill page against the real server core (in-process,
// standard books, clock pinned at 2024-03-04), the keeper signed in: only the current storage
// area's rows, no red-ink menu, a query at every change of the maker scope, its own place in
// velk.ini, and the member picker held where the sheet refreshes it on 101.
#include <gtest/gtest.h>

#include "billcommon/active_page_setting.h"
#include "billcommon/testing/verified_bills.h"
#include "billcommon/verified_bill_page.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/property_sheet.h"
#include "selectlib/testing/popup_driver.h"
#include "warehouse/app/verified_bill_page.h"
#include "warehouse/pages/dravel_settings.h"
#include "warehouse/pages/tests/keeper_fixture.h"
#include "wire/codes.h"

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

}  // namespace
}  // namespace velk::warehouse
