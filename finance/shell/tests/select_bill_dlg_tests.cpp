// The bill-selection dialog against the real server: bills made and verified through 31101
// and 32101, listed by 32181, chosen through the list's own menu and double-click as a user
// does, and reloaded when the server announces a bill verified by another connection.
#include "finance/shell/select_bill_dlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientnet/net_transact.h"
#include "clientnet/ui/echoscope_thread.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/testing/installed_program.h"
#include "finance/shell/bill_selection.h"
#include "finance/testing/finance_books.h"
#include "finance/testing/select_bill_steps.h"
#include "platform/ui/cell_text.h"
#include "platform/ui/notice_event.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "wire/codes.h"
#include "wire/notices.h"
#include "wire/status.h"

namespace velk::finance {
namespace {

using clientnet::_SAS_STOCKBILLREC;
using clientui::CListCtrlEx;
using testing::BillMenuState;
using testing::ChooseBillCommand;
using testing::RightClickBillRow;
using testing::SelectBillRows;
using testing::TakeBillLines;
using ui::testing::App;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using ui::testing::WaitUntil;
using velk::testing::BillLine;
using wire::ACT_IN;
using wire::ACT_OUT;

using Dlg = DialogAt<CSelectBillDlg>;

std::vector<std::string> IdsOf(const std::vector<_SAS_STOCKBILLREC>& lines) {
  std::vector<std::string> ids;
  for (const auto& l : lines) ids.push_back(l.BillId);
  return ids;
}

class SelectBillDlgTest : public ::testing::Test {
 protected:
  SelectBillDlgTest() : scoped(books.session(), "Quorvel") { App(); }

  const velk::testing::StandardBooks& b() const { return books.ids(); }

  // A bill of the type made and verified by the warehouse keeper; its verified row ids.
  std::vector<std::string> Verified(int type, std::vector<wire::BillMakeRow> rows, int relation = 0) {
    return books.make().MakeAndVerifyBill({.type = type,
                                           .relation = relation,
                                           .handler = b().handler,
                                           .paymentMode = wire::PAY_CASH,
                                           .rows = std::move(rows)},
                                          b().keeper);
  }

  // Opens the dialog for the type and runs the steps on it; DoModal's answer.
  int Run(int type, const std::function<void(Dlg&)>& act) {
    DialogDriver driver;
    driver.OnNext<CSelectBillDlg>([&](Dlg& d) {
      act(d);
      if (d->isVisible()) d.Click(ui::IDCANCEL);
    });
    CSelectBillDlg dlg(nullptr, static_cast<std::uint8_t>(type), &out);
    const int code = dlg.DoModal();
    messages = driver.Messages().Texts();
    EXPECT_TRUE(driver.AllDone());
    return code;
  }

  testing::FinanceBooks books{"2024-03-04"};
  clientui::testing::InstalledProgram scoped;
  std::vector<_SAS_STOCKBILLREC> out = std::vector<_SAS_STOCKBILLREC>(1);  // BillId ""
  QStringList messages;
};

// The list is what the bookkeeper decides on: every column of a verified purchase line as
// the server sent it, the type text in green with the quantity under "入库数量", a unit
// price worked out from the money, and rows striped in the three colours.
TEST_F(SelectBillDlgTest, AVerifiedPurchaseShowsItsColumnsAndColours) {
  const auto ids = Verified(
      wire::BT_PURCHASE,
      {BillLine(ACT_IN, b().area1, b().goods1, 4, "50.00"), BillLine(ACT_IN, b().area2, b().goods3, 3, "10.00")},
      b().supplier);
  Run(wire::BT_PURCHASE, [&](Dlg& d) {
    ASSERT_EQ(d.RowCount(IDC_BILL_LIST), 2);
    auto* list = d.Get<CListCtrlEx>(IDC_BILL_LIST);
    QStringList headings, row0;
    for (int col = 0; col < kBillColumnCount; ++col) {
      headings << list->horizontalHeaderItem(col)->text();
      row0 << d.CellText(IDC_BILL_LIST, 0, col);
    }
    EXPECT_EQ(headings.join("|"),
              "单据编号|操作库区|业务类别|业务方名称|业务负责|商品名称|规格型号|单位|入库数量|"
              "出库数量|单价|金额|摘要说明|备注|库审|库审时间|制单|制单时间");
    const QString number = QString::fromStdString(ids[0].substr(0, 12));
    EXPECT_EQ(row0.mid(0, 14).join("|"),
              number + "-001|一号库|采购入库|北方工厂|经办甲|螺丝钉|M4|盒|4||12.50|50.00|测试单据|");
    EXPECT_EQ(row0[14], "admin");  // the server keeps the signed-in verifier
    EXPECT_TRUE(row0[15].startsWith("2024-03-04 "));
    EXPECT_EQ(row0[16], "admin");
    EXPECT_EQ(d.CellText(IDC_BILL_LIST, 1, 10), "3.33");
    COLORREF c = 0;
    EXPECT_TRUE(list->GetCellTextColor(2, 0, c));
    EXPECT_EQ(c, kInColor);
    EXPECT_TRUE(list->GetCellBkColor(17, 1, c));
    EXPECT_EQ(c, 0xF7F9EDu);
    d.SaveScreenshot("select_bill_dlg");
  });
}

// A purchase voucher lists the consigned goods turned purchase with the purchases, and the
// 60 px "业务类别" column cut its "受托转采购" to "受托转采…" for the bookkeeper choosing lines;
// the column shows it whole.
TEST_F(SelectBillDlgTest, AConsignmentTurnedPurchaseShowsItsWholeTypeBesideThePurchases) {
  Verified(wire::BT_CONSIGNIN, {BillLine(ACT_IN, b().area1, b().goods3, 5)}, b().supplier);
  Verified(wire::BT_CONSIGNIN_PURCHASE, {BillLine(3, b().area1, b().goods3, 2, "20.00")}, b().supplier);
  Run(wire::BT_PURCHASE, [&](Dlg& d) {
    ASSERT_EQ(d.RowCount(IDC_BILL_LIST), 1);
    ASSERT_EQ(d.CellText(IDC_BILL_LIST, 0, 2), "受托转采购");
    const int width = d.Get<CListCtrlEx>(IDC_BILL_LIST)->columnWidth(2);
    EXPECT_GE(width, ui::CellWidthToShow("受托转采购", false));
    d.SaveScreenshot("select_bill_dlg_consigned_purchase");
  });
}

// The menu of a row offers only what its type allows: a split/merge is taken whole, a
// transfer as out/in pairs, a purchase not as pairs.
TEST_F(SelectBillDlgTest, TheRightClickMenuIsGreyedByTheRowsType) {
  Verified(wire::BT_PURCHASE, {BillLine(ACT_IN, b().area1, b().goods1, 4, "50.00")}, b().supplier);
  Verified(wire::BT_SPLITMERGE,
           {BillLine(ACT_OUT, b().area1, b().goods1, 1), BillLine(ACT_IN, b().area1, b().goods3, 2)});
  Verified(wire::BT_ALLOCATION,
           {BillLine(ACT_OUT, b().area1, b().goods1, 1), BillLine(ACT_IN, b().area2, b().goods1, 1)});
  struct Case {
    int type;
    std::vector<bool> enabled;  // whole bill, single line, paired lines
  };
  for (const Case& c : {Case{wire::BT_PURCHASE, {true, true, false}}, Case{wire::BT_SPLITMERGE, {true, false, false}},
                        Case{wire::BT_ALLOCATION, {false, false, true}}}) {
    SCOPED_TRACE(c.type);
    Run(c.type, [&](Dlg& d) { RightClickBillRow(d, 0, [&](QMenu* m) { EXPECT_EQ(BillMenuState(m), c.enabled); }); });
  }
}

// A transfer is taken as out/in pairs of one goods and quantity whatever their order in the
// list; other selections are refused with their messages and the dialog stays open.
TEST_F(SelectBillDlgTest, ATransferIsTakenAsOutInPairsOrRefused) {
  const auto ids = Verified(wire::BT_ALLOCATION,
                            {BillLine(ACT_OUT, b().area2, b().goods1, 5), BillLine(ACT_OUT, b().area1, b().goods1, 3),
                             BillLine(ACT_IN, b().area2, b().goods1, 3), BillLine(ACT_IN, b().area1, b().goods1, 5)});
  const int code = Run(wire::BT_ALLOCATION, [&](Dlg& d) {
    TakeBillLines(d, {0, 1, 2}, ID_SELECT_PAIRED_LINES);
    TakeBillLines(d, {0, 2}, ID_SELECT_PAIRED_LINES);  // out 5 against in 3
    EXPECT_TRUE(d->isVisible());
    TakeBillLines(d, {0, 1, 2, 3}, ID_SELECT_PAIRED_LINES);
  });
  EXPECT_EQ(code, ui::IDOK);
  EXPECT_EQ(messages, (QStringList{kOddSelectionText, kUnpairedText}));
  EXPECT_EQ(IdsOf(out), (std::vector<std::string>{ids[0], ids[3], ids[1], ids[2]}));
  EXPECT_EQ(out[0].ActionType, ACT_OUT);
  EXPECT_EQ(out[1].ActionType, ACT_IN);
}

// A bill verified after the financial day (the server's clock moved on, the financial day
// did not) is refused by every way of taking it, the double-click included; a bill of the
// financial day is taken whole by a double-click on any of its rows.
TEST_F(SelectBillDlgTest, ABillVerifiedAfterTheFinancialDayIsRefusedEveryWay) {
  const auto today = Verified(
      wire::BT_PROFITLOSS, {BillLine(ACT_IN, b().area1, b().goods1, 1), BillLine(ACT_OUT, b().area1, b().goods1, 1)});
  books.established().MoveClockTo(clock::At(2024, 3, 5));
  Verified(wire::BT_PROFITLOSS, {BillLine(ACT_IN, b().area1, b().goods1, 2)});
  books.SignIn();  // the new day's timestamp; the financial day stays
  ASSERT_EQ(books.session().finDate, "2024-03-04");

  const int code = Run(wire::BT_PROFITLOSS, [&](Dlg& d) {
    ASSERT_EQ(d.RowCount(IDC_BILL_LIST), 3);
    ChooseBillCommand(d, 2, ID_SELECT_SINGLE_LINE);
    ChooseBillCommand(d, 2, ID_SELECT_WHOLE_BILL);
    d.DoubleClickRow(IDC_BILL_LIST, 2);
    EXPECT_TRUE(d->isVisible());
    d.DoubleClickRow(IDC_BILL_LIST, 1);
  });
  EXPECT_EQ(code, ui::IDOK);
  EXPECT_EQ(messages, QStringList(3, kLateBillText));
  EXPECT_EQ(IdsOf(out), today);
}

// A notice handled while the row menu is open reloads the list, which drops the selection.
// The command chosen afterwards used to read the selection after that reload: it took
// nothing, or another row, or refused an empty selection as an odd one. It acts on the rows
// picked before the menu, wherever the reload put them, and does nothing when they are gone
// (the sign-in refused or the server stopped: a failed reload says so and leaves the list
// empty, marked unread).
TEST_F(SelectBillDlgTest, ACommandChosenAfterANoticeReloadedTheListTakesTheRowsPickedOrNothing) {
  // The purchase right-clicked stands below another, so that no row 0 stands in for it.
  Verified(wire::BT_PURCHASE, {BillLine(ACT_IN, b().area1, b().goods1, 4, "50.00")}, b().supplier);
  const auto second = Verified(
      wire::BT_PURCHASE,
      {BillLine(ACT_IN, b().area1, b().goods1, 1, "10.00"), BillLine(ACT_IN, b().area1, b().goods2, 2, "20.00")},
      b().supplier);
  const auto transfer = Verified(
      wire::BT_ALLOCATION, {BillLine(ACT_OUT, b().area1, b().goods1, 1), BillLine(ACT_IN, b().area2, b().goods1, 1)});
  struct Case {
    const char* name;
    int type;
    std::vector<int> picked;  // selected; the last one right-clicked
    int command;
    std::function<void()> meanwhile;  // before the notice, while the menu is open
    std::vector<std::string> chosen;  // empty: nothing chosen, the dialog stays
    QStringList said;                 // the reload's failure, when it fails
  };
  const QStringList refused = {QString::fromUtf8(wire::MSG_BAD_PASSWORD)};
  const auto refuseSignIn = [&] { clientnet::SetParaText(books.session().para.Password, "wrong"); };
  const std::vector<Case> cases = {
      {"whole bill, reloaded in place", wire::BT_PURCHASE, {2}, ID_SELECT_WHOLE_BILL, [] {}, second},
      {"single line, reloaded in place", wire::BT_PURCHASE, {2}, ID_SELECT_SINGLE_LINE, [] {}, {second[1]}},
      {"paired lines, reloaded in place", wire::BT_ALLOCATION, {0, 1}, ID_SELECT_PAIRED_LINES, [] {}, transfer},
      {"whole bill, the sign-in refused", wire::BT_PURCHASE, {2}, ID_SELECT_WHOLE_BILL, refuseSignIn, {}, refused},
      {"paired lines, the sign-in refused",
       wire::BT_ALLOCATION,
       {0, 1},
       ID_SELECT_PAIRED_LINES,
       refuseSignIn,
       {},
       refused},
      {"paired lines, the server stopped",
       wire::BT_ALLOCATION,
       {0, 1},
       ID_SELECT_PAIRED_LINES,
       [&] { books.server().Stop(); },
       {},
       {QString::fromUtf8(clientnet::MSG_CONNECT_FAILED)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clientnet::SetParaText(books.session().para.Password, velk::testing::kAdministratorPassword);
    out = std::vector<_SAS_STOCKBILLREC>(1);
    const int code = Run(c.type, [&](Dlg& d) {
      SelectBillRows(d, c.picked);
      RightClickBillRow(d, c.picked.back(), [&](QMenu* menu) {
        c.meanwhile();
        ui::DeliverNotice(wire::NOTICE_BILLS);
        QCoreApplication::sendPostedEvents(nullptr, ui::NoticeEvent::EventType());
        QAction* action = menu->findChild<QAction*>(QString::number(c.command));
        ASSERT_NE(action, nullptr);
        menu->hide();
        action->trigger();
      });
      EXPECT_EQ(d.Get<clientui::CListCtrlEx>(IDC_BILL_LIST)->IsUnread(), !c.said.isEmpty());
    });
    EXPECT_EQ(code, c.chosen.empty() ? ui::IDCANCEL : ui::IDOK);
    EXPECT_EQ(IdsOf(out), c.chosen.empty() ? std::vector<std::string>{""} : c.chosen);
    EXPECT_EQ(messages, c.said);
  }
}

// Enter promises chosen lines, so it chooses nothing; Cancel leaves the caller's lines.
TEST_F(SelectBillDlgTest, EnterAndCancelLeaveTheCallersLines) {
  Verified(wire::BT_PURCHASE, {BillLine(ACT_IN, b().area1, b().goods1, 4, "50.00")}, b().supplier);
  const int code = Run(wire::BT_PURCHASE, [](Dlg& d) {
    d.SelectRow(IDC_BILL_LIST, 0);
    d.PressEnter(IDC_BILL_LIST);
    EXPECT_TRUE(d->isVisible());
    d.PressEscape();
  });
  EXPECT_EQ(code, ui::IDCANCEL);
  EXPECT_EQ(IdsOf(out), std::vector<std::string>{""});  // the caller's one line
}

// The warehouse verifies while the bookkeeper has the list open: the server's notice
// reaches the dialog through the notification thread and the new bill appears.
TEST_F(SelectBillDlgTest, ABillVerifiedMeanwhileByAnotherConnectionAppears) {
  clientui::CEchoscopeThread echoscope("127.0.0.1", books.server().notifyPort(), 10000);
  ASSERT_TRUE(echoscope.CreateThread());
  ASSERT_TRUE(WaitUntil([&] { return !books.server().notify().Clients().empty(); }));
  Run(wire::BT_SALES, [&](Dlg& d) {
    EXPECT_EQ(d.RowCount(IDC_BILL_LIST), 0);
    Verified(wire::BT_SALES, {BillLine(ACT_OUT, b().area1, b().goods1, 2, "30.00")}, b().relation);
    EXPECT_TRUE(WaitUntil([&] { return d.RowCount(IDC_BILL_LIST) == 1; }));
    EXPECT_EQ(d.CellText(IDC_BILL_LIST, 0, 2), "销售出库");
    EXPECT_EQ(d.CellText(IDC_BILL_LIST, 0, kOutColumn), "2");
  });
  echoscope.Stop();
}

}  // namespace
}  // namespace velk::finance
