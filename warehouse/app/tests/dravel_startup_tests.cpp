// dravel's start-up function (what its main calls) in the test process, offscreen, against
// the built kestrune as a process with established books and bills of every kind waiting in
// 一号库 (and bills in 二号库): the login, the storage-area choice, the sheet with its counts,
// each bill verified through its dialog from its page while the notification port reports
// 133, 134, 135, then the verified page with 一号库's rows only, and the stock sheet and the
// consignment pages over what was verified.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QEvent>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWidget>

#include <string>
#include <vector>

#include "billcommon/verified_bill_page.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/login_dlg.h"
#include "platform/ui/notice_event.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/lindqor.h"
#include "server/testing/established_server.h"
#include "warehouse/app/dravel_sheet.h"
#include "warehouse/app/dravel_startup.h"
#include "warehouse/app/select_storage_area_dlg.h"
#include "warehouse/pages/pending_bill_page.h"
#include "warehouse/pages/report_sheet_page.h"
#include "warehouse/verify/verify_bill_dlg.h"

namespace velk::warehouse {
namespace {

using ui::testing::Controls;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using ui::testing::WaitUntil;
using velk::testing::BillLine;
using Lines = std::vector<std::string>;

using ui::Q;

// A window of the program that is never shown: it gets every notice, as the others do.
class NoticeRecorder : public QWidget {
 public:
  std::vector<int> codes;

 protected:
  void customEvent(QEvent* event) override {
    if (const ui::NoticeSet* notices = ui::NoticesOf(event))
      codes.insert(codes.end(), notices->Codes().begin(), notices->Codes().end());
  }
};

Lines ListLines(const Controls& page, int id) {
  Lines lines;
  auto* list = page.Get<clientui::CListCtrlEx>(id);
  for (int row = 0; row < list->rowCount(); ++row) {
    QStringList cells;
    for (int c = 0; c < list->columnCount(); ++c) cells << list->GetItemText(row, c);
    lines.push_back(cells.join("|").toStdString());
  }
  return lines;
}

class DravelStartupTest : public ::testing::Test {
 protected:
  QApplication* app = ui::testing::App();
  velk::testing::EstablishedProcess server;
  const velk::testing::StandardBooks& b = server.books();
  QTemporaryDir folder;
  DialogDriver driver;
  NoticeRecorder notices;
  int wrench = 0, pliers = 0, shelf = 0;

  void SetUp() override {
    ASSERT_TRUE(server.ok()) << server.process().Output();
    shelf = server.make().AddGoodsDirectory("工具");
    wrench = server.make().AddGoods("扳手", "S1", "把", shelf);
    pliers = server.make().AddGoods("钳子", "P2", "把", shelf);
  }
  std::vector<std::string> Bill(velk::testing::BillPlan bill) {
    bill.handler = b.handler;
    return server.make().MakeBill(bill);
  }
  void SignIn() {
    driver.OnNext<clientui::CLoginDlg>([this](auto& d) {
      d.SetText(clientui::IDC_LOGIN_SERVER, "127.0.0.1");
      d.SetText(clientui::IDC_LOGIN_REQUEST_PORT, QString::number(server.process().requestPort()));
      d.SetText(clientui::IDC_LOGIN_NOTIFY_PORT, QString::number(server.process().notifyPort()));
      d.SetText(clientui::IDC_LOGIN_USER, velk::testing::kAdministrator);
      d.SetText(clientui::IDC_LOGIN_PASSWORD, velk::testing::kAdministratorPassword);
      d.Click(ui::IDOK);
    });
  }
  int RunDravelHere() {
    char name[] = "dravel";
    char* argv[] = {name, nullptr};
    return RunDravel(1, argv, folder.path().toStdString() + "/velk.ini");
  }
  // Double-clicks the line on the page, confirms in the dialog that opens and waits for the
  // server's three notices.
  void VerifyFromPage(const Controls& page, int line, int expectRows) {
    notices.codes.clear();
    driver.OnNext<CVerifyBillDlg>([expectRows](DialogAt<CVerifyBillDlg>& d) {
      EXPECT_EQ(d.RowCount(IDC_VERIFY_DETAILS), expectRows);
      d.Click(IDC_VERIFY_CONFIRM);
    });
    page.DoubleClickRow(IDC_PENDING_LIST, line);
    EXPECT_TRUE(driver.AllDone());
    EXPECT_TRUE(WaitUntil([&] { return notices.codes.size() >= 3; }));
    EXPECT_EQ(notices.codes, (std::vector<int>{133, 134, 135}));
  }
};

TEST_F(DravelStartupTest, TheKeeperVerifiesABillOfEachKindFromItsPageAndSeesTheStockMove) {
  const int a1 = b.area1, a2 = b.area2, w = wrench;
  const auto purchase = Bill({.type = 1,
                              .relation = b.supplier,
                              .paymentMode = 4,
                              .rows = {BillLine(1, a1, w, 10, "100.00"), BillLine(1, a1, w, 2, "30.00"),
                                       BillLine(1, a1, b.goods3, 1, "5.00")}});
  // 二号库's, verified at once: never on 一号库's pages.
  server.make().VerifyBill(Bill({.type = 1, .relation = b.supplier, .rows = {BillLine(1, a2, w, 6, "60.00")}}),
                           b.keeper);
  Bill({.type = 1, .relation = b.supplier, .rows = {BillLine(1, a2, w, 1, "10.00")}});
  Bill({.type = 2, .relation = b.relation, .paymentMode = 1, .rows = {BillLine(2, a1, w, 3, "45.00")}});
  Bill({.type = 3, .rows = {BillLine(2, a1, w, 1), BillLine(1, a1, w, 2)}});
  Bill({.type = 4, .rows = {BillLine(1, a1, w, 1), BillLine(2, a1, w, 1)}});
  Bill({.type = 5, .relation = b.relation, .rows = {BillLine(1, a1, w, 4)}});
  Bill({.type = 6, .relation = b.relation, .rows = {BillLine(2, a1, w, 2)}});
  Bill({.type = 9, .rows = {BillLine(2, a1, w, 1), BillLine(1, a2, w, 1)}});  // 一号库 sees its out row

  SignIn();
  driver.OnNext<CSelectStorageAreaDlg>([](DialogAt<CSelectStorageAreaDlg>& d) {
    auto* areas = d.Get<QComboBox>(IDC_STORAGE_AREAS);
    QStringList names;
    for (int i = 0; i < areas->count(); ++i) names << areas->itemText(i);
    EXPECT_EQ(names, (QStringList{Q("所有库区"), Q("二号库"), Q("一号库")}));  // by name
    EXPECT_EQ(areas->currentIndex(), -1);
    d.Click(ui::IDOK);  // nothing chosen: stays
    EXPECT_TRUE(d->isVisible());
    d.Choose(IDC_STORAGE_AREAS, Q("一号库"));
    d.Click(ui::IDOK);
  });
  driver.OnNext<CDravelSheet>([&](DialogAt<CDravelSheet>& s) {
    const QString today = QString::fromStdString(server.admin().systemDate());
    EXPECT_EQ(s->windowTitle(), Q("库管平台[admin %1] 当前库区-[一号库]").arg(today));
    QStringList tabs;
    for (int i = 0; i < 11; ++i) tabs << s->GetTabText(i);
    EXPECT_EQ(tabs, (QStringList{Q("待核购入[3]"), Q("待核售出[1]"), Q("待核拆并[2]"), Q("待核损益[2]"),
                                 Q("待核受托[1]"), Q("待核委托[1]"), Q("待核调拨[1]"), Q("已核单据"), Q("库存盘点"),
                                 Q("受托统计"), Q("委托统计")}));
    s->resize(1200, 700);
    EXPECT_FALSE(s.SaveScreenshot("dravel_sheet_counts").isEmpty());

    // The purchase bill: one row alone in single-row mode, then the rest of it whole.
    const Controls purchasePage(s->GetPage(0));
    purchasePage.SetChecked(IDC_PENDING_SINGLE_ROW, true);
    VerifyFromPage(purchasePage, 1, 1);
    ASSERT_TRUE(WaitUntil([&] { return purchasePage.RowCount(IDC_PENDING_LIST) == 2; }));
    EXPECT_EQ(s->GetTabText(0), Q("待核购入[2]"));
    EXPECT_EQ(purchasePage.CellText(IDC_PENDING_LIST, 0, 0).toStdString(), purchase[0].substr(0, 11) + "-001");
    purchasePage.SetChecked(IDC_PENDING_SINGLE_ROW, false);
    VerifyFromPage(purchasePage, 0, 2);
    ASSERT_TRUE(WaitUntil([&] { return purchasePage.RowCount(IDC_PENDING_LIST) == 0; }));

    // Every other kind, whole, from its own page.
    for (int tab = 1; tab <= 6; ++tab) {
      SCOPED_TRACE(tab);
      ASSERT_TRUE(s->SetActivePage(tab));
      const Controls page(s->GetPage(tab));
      ASSERT_TRUE(WaitUntil([&] { return page.Get(IDC_PENDING_LIST)->isVisible(); }));
      const int rows = page.RowCount(IDC_PENDING_LIST);
      ASSERT_GE(rows, 1);
      VerifyFromPage(page, rows - 1, rows);
      ASSERT_TRUE(WaitUntil([&] { return page.RowCount(IDC_PENDING_LIST) == 0; }));
    }
    for (int tab = 0; tab < 7; ++tab) EXPECT_TRUE(s->GetTabText(tab).endsWith("[0]")) << tab;

    // The verified page: the eleven rows verified here, 一号库's only.
    ASSERT_TRUE(s->SetActivePage(kVerifiedBillTab));
    const Controls verified(s->GetPage(kVerifiedBillTab));
    ASSERT_TRUE(WaitUntil([&] { return verified.RowCount(billcommon::IDC_INVT_LIST) == 11; }))
        << verified.RowCount(billcommon::IDC_INVT_LIST);
    for (int row = 0; row < 11; ++row)
      EXPECT_EQ(verified.CellText(billcommon::IDC_INVT_LIST, row, 1), Q("一号库")) << row;

    // What the dialogs verified, on the stock sheet of 一号库 and the consignment pages.
    ASSERT_TRUE(s->SetActivePage(8));
    const Controls stock(s->GetPage(8));
    stock.Get<selectlib::CSelectIdCtrl>(IDC_REPORT_GOODS)->SetCurSelectedId(selectlib::IDTYPE_GOODS, shelf, 1, "工具");
    EXPECT_EQ(ListLines(stock, IDC_REPORT_LIST),
              (Lines{"扳手|S1|把|0|12|3|2|1|1|1|4|2|0|1|11", "【合  计】|||0|12|3|2|1|1|1|4|2|0|1|11"}));
    ASSERT_TRUE(WaitUntil([&] { return stock.Get(IDC_REPORT_HIDE_ZERO)->isVisible(); }));
    stock.Click(IDC_REPORT_HIDE_ZERO);
    EXPECT_EQ(ListLines(stock, IDC_REPORT_LIST).size(), 3u);  // 钳子 with zeros
    EXPECT_FALSE(s.SaveScreenshot("dravel_stock_sheet").isEmpty());
    for (int tab : {9, 10}) {
      ASSERT_TRUE(s->SetActivePage(tab));
      const Controls consign(s->GetPage(tab));
      consign.Get<selectlib::CSelectIdCtrl>(IDC_REPORT_GOODS)->SetCurSelectedId(selectlib::IDTYPE_GOODS, w, 32, "扳手");
      consign.Get<selectlib::CSelectIdCtrl>(IDC_REPORT_RELATION)
          ->SetCurSelectedId(selectlib::IDTYPE_BSRELATION, b.relation, 32, "华东商贸");
      EXPECT_EQ(ListLines(consign, IDC_REPORT_LIST),
                Lines{tab == 9 ? "华东商贸|扳手|S1|把|0|4|0|4" : "华东商贸|扳手|S1|把|0|2|0|2"});
    }
    EXPECT_TRUE(driver.Messages().Texts().isEmpty()) << driver.Messages().Texts().join("|").toStdString();
    s->findChild<QAction*>(QString::number(ID_QUIT_DRAVEL))->trigger();
  });
  EXPECT_EQ(RunDravelHere(), 0);
  EXPECT_TRUE(driver.AllDone());
}

}  // namespace
}  // namespace velk::warehouse
