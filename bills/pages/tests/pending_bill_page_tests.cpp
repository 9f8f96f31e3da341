// A pending-bill page against the real server core with the standard books: the stripes of
// its rows, the maker kept across scope changes, and a take-back or refill that the server
// refuses.
#include <gtest/gtest.h>

#include <QDir>

#include "bills/editors/bill_editor_kinds.h"
#include "bills/editors/tests/editor_fixture.h"
#include "bills/pages/pending_bill_pages.h"
#include "clientnet/request_call.h"
#include "page_fixture.h"
#include "server/testing/established_server.h"
#include "server/testing/holding_proxy.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::bills {
namespace {

using namespace testing;
using velk::testing::BillLine;

class PendingBillPageTest : public EditorOnServerTest {
 protected:
  const velk::testing::StandardBooks& b = books;

  // A profit/loss bill of `rows` rows by the administrator; its row ids.
  std::vector<std::string> MakeBill(int rows) {
    std::vector<wire::BillMakeRow> lines;
    for (int i = 0; i < rows; ++i)
      lines.push_back(BillLine(i % 2 ? wire::ACT_OUT : wire::ACT_IN, b.area1, b.goods1, i + 1));
    return server.make().MakeBill({.type = wire::BT_PROFITLOSS, .handler = b.handler, .rows = lines});
  }
};

// Stripes follow the list's rows, not the bills: the fourth row has the first row's colour
// in every column.
TEST_F(PendingBillPageTest, RowColoursRunByListRow) {
  MakeBill(3);
  MakeBill(1);
  auto* page = new CProfitLossBillPage;
  SheetOfPages host({page});
  auto* list = ui::testing::Controls(page).Get<clientui::CListCtrlEx>(IDC_PENDING_BILL_LIST);
  ASSERT_EQ(list->GetItemCount(), 4);
  for (int column = 0; column < list->columnCount(); ++column) {
    for (int row = 0; row < 4; ++row) {
      ui::COLORREF color = 0;
      EXPECT_TRUE(list->GetCellBkColor(column, row, color));
      EXPECT_EQ(color, kProfitLossPage.rowColors[static_cast<std::size_t>(row % 3)]) << column << "," << row;
    }
  }
  ui::COLORREF color = 0;
  EXPECT_TRUE(list->GetCellTextColor(2, 1, color) && color == clientnet::kOutColor);
  EXPECT_EQ(list->GetItemText(1, 2), "商品减损");
}

// The maker chosen under "其他制单" stays through a change to "我的制单" and back, and a
// refill with none chosen sends nothing.
TEST_F(PendingBillPageTest, TheChosenMakerStaysAcrossScopeChanges) {
  MakeBill(2);
  auto* page = new CProfitLossBillPage;
  SheetOfPages host({page});
  ui::testing::Controls c(page);
  EXPECT_EQ(c.RowCount(IDC_PENDING_BILL_LIST), 2);
  c.Choose(IDC_PENDING_SCOPE, kScopeOther);
  EXPECT_EQ(c.RowCount(IDC_PENDING_BILL_LIST), 0);
  selectlib::testing::ChooseInNextPopup(driver, {"企业成员目录", "销售部", "制单乙"});
  c.Click(IDC_PENDING_PICK_MAKER);
  EXPECT_EQ(c.RowCount(IDC_PENDING_BILL_LIST), 0) << "制单乙 made none";
  c.Choose(IDC_PENDING_SCOPE, kScopeOwn);
  EXPECT_EQ(c.RowCount(IDC_PENDING_BILL_LIST), 2);
  EXPECT_FALSE(c.Get<QWidget>(IDC_PENDING_PICK_MAKER)->isVisible());
  c.Choose(IDC_PENDING_SCOPE, kScopeOther);
  EXPECT_EQ(c.RowCount(IDC_PENDING_MAKER_LIST), 1);
  EXPECT_EQ(c.CellText(IDC_PENDING_MAKER_LIST, 0, 0), "制单乙");
  EXPECT_EQ(c.RowCount(IDC_PENDING_BILL_LIST), 0);
  c.Choose(IDC_PENDING_SCOPE, kScopeAll);
  EXPECT_EQ(c.RowCount(IDC_PENDING_BILL_LIST), 2);
  EXPECT_EQ(driver.Messages().Count(), 0);
}

// A bill changed meanwhile (one of its rows gone) is refused whole by the server: its text is
// shown, nothing is logged, no editor opens and the list stays as it was.
TEST_F(PendingBillPageTest, ATakeBackTheServerRefusesChangesNothing) {
  const std::vector<std::string> ids = MakeBill(2);
  auto* page = new CProfitLossBillPage;
  SheetOfPages host({page});
  ui::testing::Controls c(page);
  ASSERT_EQ(c.RowCount(IDC_PENDING_BILL_LIST), 2);
  const std::vector<std::string> one = {ids[1]};
  ASSERT_EQ(clientnet::RequestBillDelete(client.session.para, &one).status, 0);  // elsewhere, no notice here

  c.DoubleClickRow(IDC_PENDING_BILL_LIST, 0);
  ASSERT_EQ(driver.Messages().Count(), 1);
  EXPECT_EQ(driver.Messages().Texts().front(), "单据已经发生变化，请核实！");
  EXPECT_EQ(c.RowCount(IDC_PENDING_BILL_LIST), 2);
  EXPECT_FALSE(QDir(QString::fromStdString(client.Folder() + "/log")).exists());
  std::vector<clientnet::_SAS_BILLROWREC> left;
  EXPECT_EQ(clientnet::RequestBillList(client.session.para, 0, wire::BT_PROFITLOSS, 0, &left).status, 1);
}

// A refill the server cannot answer shows the network's text and leaves the list empty.
TEST_F(PendingBillPageTest, AFailedRefillShowsWhyAndListsNothing) {
  MakeBill(1);
  auto* page = new CAllocBillPage;
  auto* other = new CProfitLossBillPage;
  SheetOfPages host({page, other});
  server.server().Stop();
  host.sheet->SetActivePage(1);
  ASSERT_EQ(driver.Messages().Count(), 1);
  EXPECT_TRUE(driver.Messages().Texts().front().startsWith("网络通讯"))
      << driver.Messages().Texts().front().toStdString();
  EXPECT_TRUE(other->Rows().empty());
}

// A bill whose answer was lost on the way back was shown as failed ("网络通讯错误：接受应答超
// 时！") with its rows kept, although the server had stored it; saving again stored it twice.
// The editor says the bill may have been saved and offers the list: No keeps the editor and
// its rows, Yes closes it, the page lists what the server holds, and the editor comes back
// with its rows once the user has seen the list.
TEST_F(PendingBillPageTest, ASaveWhoseAnswerWasLostOffersTheListInsteadOfAFailure) {
  velk::testing::HoldingProxy proxy(server.server().requestPort());
  client.session.para.RequestPort = proxy.port();
  client.session.para.TimeOut = 1;
  auto* page = new CProfitLossBillPage;
  SheetOfPages host({page});
  ui::testing::Controls c(page);
  proxy.HoldAnswersOf({wire::REQ_BILL_MAKE});
  const QString question = QString::fromUtf8(clientnet::kAnswerLostText) + "\n" + QString::fromUtf8(kCheckListQuestion);
  for (const int answer : {ui::IDNO, ui::IDYES}) {
    SCOPED_TRACE(answer);
    driver.Messages().Clear();
    driver.Messages().PushAnswer(answer);
    driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
      ComposeScrewRow(driver, d, b.handler);
      if (answer == ui::IDYES) {
        driver.Messages().PushAnswer(ui::IDOK);  // the list seen: back to the editor
        driver.OnNext<CBillEditorDlg>([&](EditorAt& back) {
          EXPECT_EQ(c.RowCount(IDC_PENDING_BILL_LIST), 2);  // refilled for the look
          EXPECT_EQ(back.RowCount(IDC_BILL_ROWS), 1);
          driver.Messages().PushAnswer(ui::IDOK);  // "退出" asks before the rows go
          back.Click(IDC_BILL_EXIT);
        });
      }
      d.Click(IDC_BILL_SAVE);
      if (answer == ui::IDYES) return;
      EXPECT_TRUE(d->isVisible());
      EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 1);
      driver.Messages().PushAnswer(ui::IDOK);  // "退出" asks before the rows go
      d.Click(IDC_BILL_EXIT);
    });
    c.Click(IDC_PENDING_NEW_BILL);
    EXPECT_TRUE(driver.AllDone());
    const auto shown = driver.Messages().Messages();
    ASSERT_GE(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, question);
    EXPECT_EQ(shown[0].type, ui::MB_YESNO | ui::MB_ICONQUESTION);
  }
  EXPECT_EQ(proxy.HeldAnswers(), 2);
  EXPECT_EQ(PendingBills(wire::BT_PROFITLOSS).size(), 2u);  // one bill a save, no duplicate
  EXPECT_EQ(c.RowCount(IDC_PENDING_BILL_LIST), 2);
}

}  // namespace
}  // namespace velk::bills
