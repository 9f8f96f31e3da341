// Server notices in the opening-accounts client: while a ledger dialog waits in a selection
// dialog, the main dialog passes the notice of changed relations, goods or members on to
// that selection dialog, which shows the change at once: 120 to a relation dialog, 130 to a
// goods dialog, 101 and 120 to a member-or-relation dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "opening/opening_ids.h"
#include "opening/opening_platform_dlg.h"
#include "opening/ostrel_context.h"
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

// Which selection dialog is registered as open: "relation", "goods", "memberOrRelation" or "".
std::string OpenDialog() {
  const selectlib::OpenSelectionDialogs& open = Ostrel().openDialogs;
  return open.relation ? "relation" : open.goods ? "goods" : open.memberOrRelation ? "memberOrRelation" : "";
}

// A record made by another client while the user chooses in a ledger dialog's selection
// dialog: the notice of its kind reaches the open selection dialog through the main dialog,
// and the new record can be chosen at once; a notice of records the dialog does not show
// leaves it as it was.
TEST(PlatformNoticeTest, ANoticeRefreshesTheOpenSelectionDialog) {
  QApplication* app = ui::testing::App();
  (void)app;
  const struct {
    const char* ledger;  // its head line in the asset list
    int button;          // the "查" that opens the selection dialog
    const char* open;    // the selection dialog meanwhile
    std::function<void(testing::BooksBuilder&)> change;
    int otherNotice;  // not this dialog's
    int notice;
    QStringList path;  // of the new record in the popup
    int shown;         // where the ledger dialog shows the choice
    const char* chosen;
  } cases[] = {
      {"应收帐款",
       IDC_SELECT_KEY,
       "relation",
       [](auto& make) { make.AddRelation("新客户"); },
       wire::NOTICE_INVT,
       wire::NOTICE_BSRL,
       {"分类目录", "新客户"},
       IDC_CHOSEN_LIST,
       "新客户"},
      {"库存商品",
       IDC_SELECT_GOODS,
       "goods",
       [](auto& make) { make.AddGoods("新商品", "X1", "只"); },
       wire::NOTICE_BSRL,
       wire::NOTICE_INVT,
       {"商品分类目录", "新商品[X1][只]"},
       IDC_GOODS_NAME,
       "新商品"},
      {"其他应收款",
       IDC_SELECT_KEY,
       "memberOrRelation",
       [](auto& make) { make.AddMember("新成员"); },
       wire::NOTICE_INVT,
       wire::NOTICE_MEMBERS,
       {"企业成员目录", "新成员"},
       IDC_CHOSEN_LIST,
       "新成员"},
      {"其他应收款",
       IDC_SELECT_KEY,
       "memberOrRelation",
       [](auto& make) { make.AddRelation("新单位"); },
       wire::NOTICE_INVT,
       wire::NOTICE_BSRL,
       {"业务关系分类目录", "新单位"},
       IDC_CHOSEN_LIST,
       "新单位"},
  };
  testing::OpeningServer s;
  ui::testing::DialogDriver driver;
  COpeningPlatformDlg platform(nullptr);
  driver.OnNext<COpeningPlatformDlg>([&](DialogAt<COpeningPlatformDlg>& d) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.path.join("/").toStdString());
      const std::string leaf = c.path.last().toStdString();
      driver.OnNext<ui::CDialog>([&](DialogAt<ui::CDialog>& ledger) {
        OnNextPopup(driver, [&](PopupAt& popup) {
          EXPECT_EQ(popup.Dump().find(leaf), std::string::npos);
          EXPECT_EQ(OpenDialog(), c.open);
          c.change(s.make);
          ui::DeliverNotice(c.otherNotice);
          QCoreApplication::sendPostedEvents();
          EXPECT_EQ(popup.Dump().find(leaf), std::string::npos) << c.otherNotice;
          ui::DeliverNotice(c.notice);
          EXPECT_TRUE(ui::testing::WaitUntil([&] { return popup.Dump().find(leaf) != std::string::npos; }, 5000));
          EXPECT_TRUE(popup.SelectPath(c.path)) << popup.Dump();
          popup.Act(Press::Ok);
        });
        ledger.Click(c.button);
        EXPECT_EQ(c.shown == IDC_CHOSEN_LIST ? ledger.CellText(c.shown, 0, 0) : ledger.Text(c.shown), c.chosen);
        EXPECT_EQ(OpenDialog(), "");
        ledger.Click(ui::IDCANCEL);
      });
      int head = -1;
      for (int row = 0; row < d.RowCount(IDC_ASSET_LIST); ++row)
        if (d.CellText(IDC_ASSET_LIST, row, 0).contains(QString::fromUtf8(c.ledger))) head = row;
      ASSERT_GE(head, 0);
      d.DoubleClickRow(IDC_ASSET_LIST, head);
      EXPECT_TRUE(driver.AllDone());
    }
    d.Click(ui::IDCANCEL);
  });
  platform.DoModal();
  EXPECT_TRUE(driver.AllDone());
}

}  // namespace
}  // namespace velk::opening
