// Server notices in the opening-accounts client: while a ledger dialog waits in a selection
// dialog, the main dialog passes the notice of changed relations, goods or members on to
// that selection dialog, which shows the change at once.
#include <gtest/gtest.h>

#include "opening/open_selections.h"
#include "opening/opening_ids.h"
#include "opening/opening_platform_dlg.h"
#include "opening_books.h"
#include "platform/ui/notice_event.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/testing/popup_driver.h"
#include "wire/codes.h"
#include "wire/notices.h"

namespace velk::opening {
namespace {

using selectlib::testing::OnNextPopup;
using selectlib::testing::PopupAt;
using selectlib::testing::Press;
using ui::testing::DialogAt;

// A relation made by another client while the user chooses one: notice 120 reaches the
// open relation dialog through the main dialog, and the new relation can be chosen.
TEST(PlatformNoticeTest, ANoticeRefreshesTheOpenSelectionDialog) {
  QApplication* app = ui::testing::App();
  (void)app;
  testing::OpeningServer s;
  ui::testing::DialogDriver driver;
  COpeningPlatformDlg platform(nullptr, s.para);
  driver.OnNext<COpeningPlatformDlg>([&](DialogAt<COpeningPlatformDlg>& d) {
    driver.OnNext<ui::CDialog>([&](DialogAt<ui::CDialog>& ledger) {
      OnNextPopup(driver, [&](PopupAt& popup) {
        EXPECT_EQ(popup.Dump().find("新客户"), std::string::npos);
        EXPECT_NE(OpenSelections().bsRl, nullptr);
        s.make.AddRelation("新客户");
        ui::DeliverNotice(wire::NOTICE_INVT);  // goods: not this dialog's
        ui::DeliverNotice(wire::NOTICE_BSRL);
        EXPECT_TRUE(ui::testing::WaitUntil([&] { return popup.Dump().find("新客户") != std::string::npos; }, 5000));
        EXPECT_TRUE(popup.SelectPath({"分类目录", "新客户"})) << popup.Dump();
        popup.Act(Press::Ok);
      });
      ledger.Click(IDC_SELECT_KEY);
      EXPECT_EQ(ledger.CellText(IDC_CHOSEN_LIST, 0, 0), "新客户");
      EXPECT_EQ(OpenSelections().bsRl, nullptr);
      ledger.Click(ui::IDCANCEL);
    });
    int head = -1;
    for (int row = 0; row < d.RowCount(IDC_ASSET_LIST); ++row)
      if (d.CellText(IDC_ASSET_LIST, row, 0).contains(QStringLiteral("应收帐款"))) head = row;
    ASSERT_GE(head, 0);
    d.DoubleClickRow(IDC_ASSET_LIST, head);
    d.Click(ui::IDCANCEL);
  });
  platform.DoModal();
  EXPECT_TRUE(driver.AllDone());
}

}  // namespace
}  // namespace velk::opening
