// The seven pending-bill pages on a property sheet against the real server core (in-process,
// standard books, clock pinned at 2024-03-04), the warehouse client signed in and working in
// 一号库: what a page lists and counts, the maker scope, the rows a double-click hands to the
// verification dialog (a bill from any of its lines, one row in "单行审核模式"), notices that
// refill only the page shown but recount every page's tab, no storage area chosen, and a
// refused list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include <memory>
#include <string>
#include <vector>

#include "clientnet/ui/list_ctrl_ex.h"
#include "keeper_fixture.h"
#include "platform/ui/notice_event.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/testing/popup_driver.h"
#include "server/testing/established_server.h"
#include "warehouse/pages/dravel_settings.h"
#include "warehouse/pages/pending_bill_pages.h"
#include "warehouse/verify/verify_bill_dlg.h"
#include "wire/notices.h"

namespace velk::warehouse {
namespace {

using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using velk::testing::BillLine;
using SheetAt = DialogAt<ui::CPropertySheet>;

using ui::Q;

// The seven pages on a sheet of their own, as the warehouse client's sheet holds them.
class PendingSheet : public ui::CPropertySheet {
 public:
  explicit PendingSheet(int start = 0) : ui::CPropertySheet(Q("库管平台"), nullptr, start) {
    AddPendingBillPages(*this);
  }
  CPendingBillPage* Page(int i) const { return dynamic_cast<CPendingBillPage*>(GetPage(i)); }
};

class PendingPageTest : public testing::KeeperInAreaOneTest {
 protected:
  std::vector<std::string> Bill(velk::testing::BillPlan bill) {
    bill.handler = b.handler;
    return server.make().MakeBill(bill);
  }
  // Runs the sheet from its start page with `act` on it.
  void Run(PendingSheet& sheet, std::function<void(SheetAt&)> act) {
    driver.OnNext<ui::CPropertySheet>([&](SheetAt& s) {
      act(s);
      s->EndDialog(0);
    });
    sheet.DoModal();
    EXPECT_TRUE(driver.AllDone());
  }
  // The verification dialog that the double-click opens: the ids it holds, then left.
  void ExpectHandedOver(const ui::testing::Controls& page, int line, const std::vector<std::string>& ids) {
    driver.OnNext<CVerifyBillDlg>([ids](DialogAt<CVerifyBillDlg>& d) {
      std::vector<std::string> held;
      for (const auto& r : d->Rows()) held.push_back(r.BillId);
      EXPECT_EQ(held, ids);
      d.Click(IDC_VERIFY_EXIT);
    });
    page.DoubleClickRow(IDC_PENDING_LIST, line);
    EXPECT_TRUE(driver.AllDone());
  }
};

// The purchase page lists the area's rows of types 1 and 7, counts them in its tab, and hands
// the whole bill around the line double-clicked, or that row alone in single-row mode.
TEST_F(PendingPageTest, APageListsItsAreasRowsAndHandsABillOrOneRowToItsDialog) {
  const auto three =
      Bill({.type = 1,
            .relation = b.supplier,
            .paymentMode = 4,
            .descript = "进货",
            .rows = {BillLine(1, b.area1, b.goods1, 4, "10.00"), BillLine(1, b.area1, b.goods2, 2, "-3.00"),
                     BillLine(1, b.area1, b.goods3, 1, "5.00")}});
  Bill({.type = 1, .relation = b.supplier, .rows = {BillLine(1, b.area2, b.goods1, 1, "1.00")}});  // 二号库
  const auto turned = Bill({.type = 7, .relation = b.relation, .rows = {BillLine(3, b.area1, b.goods1, 2, "6.00")}});
  PendingSheet sheet;
  Run(sheet, [&](SheetAt& s) {
    const ui::testing::Controls page(sheet.Page(0));
    EXPECT_EQ(s->GetTabText(0), Q("待核购入[4]"));
    ASSERT_EQ(page.RowCount(IDC_PENDING_LIST), 4);
    QStringList first;
    for (int c = 0; c < 15; ++c) first << page.CellText(IDC_PENDING_LIST, 0, c);
    EXPECT_EQ(first.join("|"), Q("%1-001|一号库|商品采购|北方工厂|经办甲|进货|螺丝钉|M4|盒|4|2.50|10.00||admin|")
                                       .arg(QString::fromStdString(three[0].substr(0, 11))) +
                                   page.CellText(IDC_PENDING_LIST, 0, 14));
    EXPECT_EQ(page.CellText(IDC_PENDING_LIST, 3, 2), Q("受托转采购"));
    ui::COLORREF red = 0;
    EXPECT_TRUE(page.Get<clientui::CListCtrlEx>(IDC_PENDING_LIST)->GetCellTextColor(11, 1, red));
    EXPECT_EQ(red, ui::RGB(255, 0, 0));
    EXPECT_EQ(ReadActivePage(program.context), 0);

    ExpectHandedOver(page, 0, three);
    ExpectHandedOver(page, 2, three);
    ExpectHandedOver(page, 3, turned);
    page.SetChecked(IDC_PENDING_SINGLE_ROW, true);
    ExpectHandedOver(page, 1, {three[1]});
  });
}

// "指定制单" lists one maker's rows: none until one is picked with "查"; the scope's maker
// controls show only with it. The split/merge page has no single-row mode.
TEST_F(PendingPageTest, TheMakerScopeListsOnlyThePickedMakersRows) {
  Bill({.type = 3, .rows = {BillLine(1, b.area1, b.goods1, 1), BillLine(2, b.area1, b.goods2, 1)}});
  PendingSheet sheet(2);
  Run(sheet, [&](SheetAt&) {
    const ui::testing::Controls page(sheet.Page(2));
    EXPECT_FALSE(page.Has(IDC_PENDING_SINGLE_ROW));
    EXPECT_EQ(page.RowCount(IDC_PENDING_LIST), 2);
    EXPECT_FALSE(page.Get(IDC_PENDING_PICK_MAKER)->isVisible());
    page.Choose(IDC_PENDING_SCOPE, 1);
    EXPECT_TRUE(page.Get(IDC_PENDING_PICK_MAKER)->isVisible());
    EXPECT_EQ(page.RowCount(IDC_PENDING_LIST), 0);
    selectlib::testing::ChooseInNextPopup(driver, {Q("企业成员目录"), Q("销售部"), Q("制单乙")});
    page.Click(IDC_PENDING_PICK_MAKER);
    EXPECT_EQ(page.CellText(IDC_PENDING_MAKER, 0, 0), Q("制单乙"));
    EXPECT_EQ(page.RowCount(IDC_PENDING_LIST), 0);
    EXPECT_EQ(context.openDialogs.member, nullptr);
    selectlib::testing::ChooseInNextPopup(driver, {Q("企业成员目录"), Q("admin")});
    page.Click(IDC_PENDING_PICK_MAKER);
    EXPECT_EQ(page.RowCount(IDC_PENDING_LIST), 2);
    page.Choose(IDC_PENDING_SCOPE, 0);
    EXPECT_FALSE(page.Get(IDC_PENDING_MAKER)->isVisible());
    EXPECT_EQ(page.RowCount(IDC_PENDING_LIST), 2);
  });
}

// A page another has replaced keeps its list on a notice but recounts its tab on 133; the
// page shown refills on any notice.
TEST_F(PendingPageTest, NoticesRefillOnlyThePageShownAndEveryShownPageRecountsOn133) {
  Bill({.type = 4, .rows = {BillLine(1, b.area1, b.goods1, 1)}});
  PendingSheet sheet(0);
  Run(sheet, [&](SheetAt& s) {
    ASSERT_TRUE(s->SetActivePage(3));  // 待核损益 shown once, then the allocation page
    ASSERT_TRUE(s->SetActivePage(6));
    EXPECT_EQ(ReadActivePage(program.context), 6);
    Bill({.type = 4, .rows = {BillLine(2, b.area1, b.goods1, 1)}});
    Bill({.type = 9, .rows = {BillLine(2, b.area1, b.goods1, 1), BillLine(1, b.area2, b.goods1, 1)}});
    ui::DeliverNotice(wire::NOTICE_BILLS);
    const ui::testing::Controls shown(sheet.Page(6)), hidden(sheet.Page(3));
    ASSERT_TRUE(ui::testing::WaitUntil([&] { return shown.RowCount(IDC_PENDING_LIST) == 1; }));
    ASSERT_TRUE(ui::testing::WaitUntil([&] { return s->GetTabText(3) == Q("待核损益[2]"); }));
    EXPECT_EQ(hidden.RowCount(IDC_PENDING_LIST), 1);
    EXPECT_EQ(s->GetTabText(6), Q("待核调拨[1]"));  // only 一号库's row counts
    EXPECT_EQ(s->GetTabText(1), Q("待核售出"));     // never shown: no count of its own
    Bill({.type = 9, .rows = {BillLine(2, b.area1, b.goods2, 1), BillLine(1, b.area2, b.goods2, 1)}});
    ui::DeliverNotice(wire::NOTICE_BSRL);
    ASSERT_TRUE(ui::testing::WaitUntil([&] { return shown.RowCount(IDC_PENDING_LIST) == 2; }));
    EXPECT_EQ(s->GetTabText(6), Q("待核调拨[1]"));  // 120 refills, only 133 recounts
  });
}

// Before an area is chosen (id -1) nothing is listed or counted; a refused list shows the
// server's text, and neither a refused list nor a refused count passes for a count.
TEST_F(PendingPageTest, NoAreaListsNothingAndARefusedListShowsTheServersText) {
  Bill({.type = 5, .relation = b.relation, .rows = {BillLine(1, b.area1, b.goods3, 1)}});
  context.storageAreaId = kNoStorageArea;
  {
    PendingSheet sheet(4);
    Run(sheet, [&](SheetAt& s) {
      EXPECT_EQ(s->GetTabText(4), Q("待核受托[0]"));
      EXPECT_EQ(ui::testing::Controls(sheet.Page(4)).RowCount(IDC_PENDING_LIST), 0);
    });
  }
  context.storageAreaId = kAllStorageAreas;
  clientnet::SetParaText(keeper.para.Password, "wrong");
  PendingSheet sheet(4);
  Run(sheet, [&](SheetAt& s) {
    EXPECT_EQ(driver.Messages().Texts(), QStringList{Q("密码不正确！")});
    EXPECT_EQ(s->GetTabText(4), Q("待核受托[?]"));  // no rows were listed: no count
    ui::DeliverNotice(wire::NOTICE_BILLS);
    ASSERT_TRUE(ui::testing::WaitUntil([&] { return driver.Messages().Count() == 2; }));
    EXPECT_EQ(s->GetTabText(4), Q("待核受托[?]"));  // nor from the refused count
    clientnet::SetParaText(keeper.para.Password, velk::testing::kAdministratorPassword);
    ui::DeliverNotice(wire::NOTICE_BILLS);
    ASSERT_TRUE(ui::testing::WaitUntil([&] { return s->GetTabText(4) == Q("待核受托[1]"); }));
    EXPECT_EQ(ui::testing::Controls(sheet.Page(4)).RowCount(IDC_PENDING_LIST), 1);
  });
}

// A refill that failed left the page's rows standing without a word beside its box, as if
// they were the bills the server held: they stay (the keeper may still open one), marked as
// not read again until a refill reads the list.
TEST_F(PendingPageTest, RowsThatCouldNotBeReadAgainAreMarkedUntilTheListIsRead) {
  Bill({.type = 5, .relation = b.relation, .rows = {BillLine(1, b.area1, b.goods3, 1)}});
  context.storageAreaId = kAllStorageAreas;
  PendingSheet sheet(4);
  Run(sheet, [&](SheetAt&) {
    auto* list = ui::testing::Controls(sheet.Page(4)).Get<clientui::CListCtrlEx>(IDC_PENDING_LIST);
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_FALSE(list->IsUnread());
    clientnet::SetParaText(keeper.para.Password, "wrong");
    ui::DeliverNotice(wire::NOTICE_BILLS);
    ASSERT_TRUE(ui::testing::WaitUntil([&] { return list->IsUnread(); }));
    EXPECT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->UnreadText(), Q(clientui::kStaleListText) + Q("密码不正确！"));
    clientnet::SetParaText(keeper.para.Password, velk::testing::kAdministratorPassword);
    ui::DeliverNotice(wire::NOTICE_BILLS);
    ASSERT_TRUE(ui::testing::WaitUntil([&] { return !list->IsUnread(); }));
    EXPECT_EQ(list->GetItemCount(), 1);
  });
}

}  // namespace
}  // namespace velk::warehouse
