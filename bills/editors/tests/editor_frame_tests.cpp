// The bill editors' frame against the real server core (in-process, standard books, clock
// pinned at 2024-03-04): the add and save checks of every editor in their order with nothing
// sent before the last one passes, the exit question of "退出" and of the close box, the keys
// that do nothing, the read-only red-ink editor, the QuitAfterSaveBill setting, notice 130, the
// operation log and the allocation editor's pairs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>

#include <fstream>
#include <optional>

#include "bills/editors/alloc_bill_dlg.h"
#include "bills/editors/bill_editor_factory.h"
#include "bills/editors/stock_bill_dlg.h"
#include "bills/editors/trade_bill_dlg.h"
#include "bills/shell/tessaro_context.h"
#include "bills/shell/tessaro_settings.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "editor_fixture.h"
#include "platform/ui/notice_event.h"
#include "selectlib/open_selection_dialogs.h"
#include "server/testing/established_server.h"
#include "wire/codes.h"
#include "wire/notices.h"

namespace velk::bills {
namespace {

using namespace testing;
using ui::testing::WaitUntil;

QStringList Q(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* t : texts) list << QString::fromUtf8(t);
  return list;
}

class EditorFrameTest : public EditorOnServerTest {
 protected:
  // The pending rows of exactly that business type (7 and 8 are listed with 1 and 2).
  std::size_t PendingOfType(int type) {
    std::size_t n = 0;
    for (const _SAS_BILLROWREC& r : PendingBills(type == 7 ? 1 : type == 8 ? 2 : type)) n += r.BusinessType == type;
    return n;
  }
  // A pending profit/loss bill of `quantity` screws made on the server: its rows as the page
  // lists them (the only pending profit/loss bill).
  std::vector<_SAS_BILLROWREC> PendingScrews(int quantity) {
    server.make().MakeBill({.type = wire::BT_PROFITLOSS,
                            .handler = books.handler,
                            .rows = {velk::testing::BillLine(wire::ACT_IN, books.area1, books.goods1, quantity)}});
    return PendingBills(wire::BT_PROFITLOSS);
  }
  static _SAS_BILLROWREC NewHead(int type) {
    _SAS_BILLROWREC head;
    head.BusinessType = type;
    return head;
  }
  // A row of each editor's kind in the standard books, added through the row editors.
  void AddRow(const ui::testing::Controls& d, const BillEditorKind& kind, const QStringList& goods, int quantity) {
    ChooseArea(d, "一号库");
    if (kind.family == EditorFamily::kAllocation) ChooseArea(d, "二号库", IDC_BILL_IN_AREA);
    LookUpGoods(driver, d, goods);
    if (kind.family == EditorFamily::kStock) d.Choose(IDC_BILL_ACTION, 0);
    SetQuantity(d, quantity);
    if (kind.family == EditorFamily::kTrade) d.SetText(IDC_BILL_MONEY, "12.50");
    d.Click(IDC_BILL_ADD);
  }
};

struct FrameCase {
  const BillEditorKind* kind;
  int type;  // the head's business type, as the opener sets it
  QStringList addMessages;
  QStringList saveMessages;
};

// Each editor, from empty: "添加明细" is pressed after each input in turn and answers with the
// next check's text; "保存单据" likewise; nothing reaches the server until every check passed,
// then exactly one bill.
TEST_F(EditorFrameTest, EveryEditorChecksInItsOrderAndSendsOnlyWhenAllChecksPass) {
  const std::vector<FrameCase> cases = {
      {&kSplitMergeBill, 3, Q({"请选择操作的库区", "请选择拆并的商品！", "请选择拆并操作类别！", "数量不能为零！"}),
       Q({"请指定本项业务的经办负责！", "请添加商品拆并明细！"})},
      {&kProfitLossBill, 4, Q({"请选择操作的库区", "请选择损益商品！", "请选择损益操作类别！", "数量不能为零！"}),
       Q({"请指定本项业务的经办负责！", "请添加商品损益明细！"})},
      {&kConsignInBill, 5, Q({"请选择操作的库区", "请选择受托操作商品！", "请选择操作类别！", "数量不能为零！"}),
       Q({"请选择受托来源单位！", "请指定本项业务的经办负责！", "请添加商品受托或返还明细！"})},
      {&kConsignOutBill, 6, Q({"请选择操作的库区", "请选择委托操作商品！", "请选择操作类别！", "数量不能为零！"}),
       Q({"请选择委托托管单位！", "请指定本项业务的经办负责！", "请添加商品委托或返还明细！"})},
      {&kPurchaseReceiptBill, 1, Q({"请选择入库的库区", "请选择采购入库的商品！", "采购数量不能为零！"}),
       Q({"请选择采购来源！", "请指定本项业务的经办负责！", "请添加采购入库明细！"})},
      {&kSalesDeliveryBill, 2, Q({"请选择出库的库区", "请选择销售出库的商品！", "销售数量不能为零！"}),
       Q({"请选择销售客户！", "请指定本项业务的经办负责！", "请添加销售出库明细！"})},
      {&kConsignInToPurchaseBill, 7, Q({"请选择操作库区", "请选择受托转采购的商品！", "操作数量不能为零！"}),
       Q({"请选择商品来源！", "请指定本项业务的经办负责！", "请添加受托转采购明细！"})},
      {&kConsignOutToSalesBill, 8, Q({"请选择操作库区", "请选择委托销售的商品！", "操作数量不能为零！"}),
       Q({"请选择销售客户！", "请指定本项业务的经办负责！", "请添加委托转销售明细！"})},
      {&kAllocBill, 9, Q({"请选择操作的库区", "请选择操作的库区", "请选择调拨的商品！", "数量不能为零！"}),
       Q({"请指定本项业务的经办负责！", "请添加商品调拨明细！"})},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.kind->className);
    const std::unique_ptr<CBillEditorDlg> editor = MakeBillEditor(nullptr, NewHead(c.type), {});
    ASSERT_EQ(&editor->kind(), c.kind);
    ui::MessageRecorder& messages = driver.Messages();
    messages.Clear();
    driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
      const EditorFamily family = c.kind->family;
      // Saving first: an empty editor has nothing to send.
      d.Click(IDC_BILL_SAVE);
      if (c.kind->HasParty()) {
        PresetParty(d, books.supplier, "北方工厂");  // nobody in charge of it
        d.Click(IDC_BILL_SAVE);
      }
      PresetPerson(d, books.clerk, "制单乙", 32);
      d.Click(IDC_BILL_SAVE);
      EXPECT_EQ(messages.Texts(), c.saveMessages);
      messages.Clear();

      d.Click(IDC_BILL_ADD);
      ChooseArea(d, "一号库");
      d.Click(IDC_BILL_ADD);
      if (family == EditorFamily::kAllocation) {
        ChooseArea(d, "二号库", IDC_BILL_IN_AREA);
        d.Click(IDC_BILL_ADD);
      }
      LookUpGoods(driver, d, kScrewPath);
      d.Click(IDC_BILL_ADD);
      if (family == EditorFamily::kStock) {
        d.Choose(IDC_BILL_ACTION, 1);
        d.Click(IDC_BILL_ADD);
      }
      EXPECT_EQ(messages.Texts(), c.addMessages);
      EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 0);
      EXPECT_EQ(PendingOfType(c.type), 0u);

      SetQuantity(d, 2);
      d.Click(IDC_BILL_ADD);
      EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), family == EditorFamily::kAllocation ? 2 : 1);
      d.Click(IDC_BILL_SAVE);
      EXPECT_EQ(messages.Count(), static_cast<int>(c.addMessages.size())) << messages.Texts().join("|").toStdString();
      EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 0);  // saved: an empty bill again
      d.Click(IDC_BILL_EXIT);
    });
    EXPECT_EQ(editor->DoModal(), ui::IDOK);
    EXPECT_TRUE(driver.AllDone());
    EXPECT_EQ(PendingOfType(c.type), c.kind->family == EditorFamily::kAllocation ? 2u : 1u);
  }
}

// "退出" and the close box ask before listed rows are lost; Cancel keeps the editor with its
// rows (a pending bill taken back is already deleted on the server). Without rows both close
// at once: "退出" with IDOK, the close box with IDCANCEL.
TEST_F(EditorFrameTest, ExitAndTheCloseBoxAskBeforeRowsAreLostAndCancelKeepsThem) {
  struct Case {
    bool closeBox;
    int answer;
    int result;  // 0: still open
  };
  for (const Case& c : {Case{false, ui::IDCANCEL, 0}, Case{false, ui::IDOK, ui::IDOK}, Case{true, ui::IDCANCEL, 0},
                        Case{true, ui::IDOK, ui::IDCANCEL}}) {
    SCOPED_TRACE(::testing::Message() << (c.closeBox ? "close box" : "退出") << " answered " << c.answer);
    CProfitLossBillDlg dlg(nullptr, NewHead(4), nullptr);
    ui::MessageRecorder& messages = driver.Messages();
    messages.Clear();
    driver.OnNext<CProfitLossBillDlg>([&](DialogAt<CProfitLossBillDlg>& d) {
      AddRow(d, kProfitLossBill, kSwitchPath, 3);
      messages.PushAnswer(c.answer);
      if (c.closeBox)
        d->close();
      else
        d.Click(IDC_BILL_EXIT);
      if (c.result != 0) return;
      EXPECT_TRUE(d->isVisible());
      EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 1);
      d.DoubleClickRow(IDC_BILL_ROWS, 0);  // the only row back in the editors: nothing to lose
      EXPECT_EQ(d.Text(IDC_BILL_MODEL), "86型");
      if (c.closeBox)
        d->close();
      else
        d.Click(IDC_BILL_EXIT);
    });
    const int result = dlg.DoModal();
    EXPECT_EQ(result, c.result != 0 ? c.result : (c.closeBox ? ui::IDCANCEL : ui::IDOK));
    EXPECT_EQ(messages.Texts(), Q({kExitQuestion}));
    EXPECT_EQ(messages.Messages().front().type, ui::MB_OKCANCEL | ui::MB_ICONINFORMATION);
  }
}

// "退出" on the rows of a take-back whose answer was lost said "退出后这些数据将不再存在" while
// the bill might still be pending on the server, and said it too after its own save whose
// answer was lost, the bill perhaps stored. While such a doubt lasts (the list not yet seen,
// or seen and the save not yet asked for) it says the bill may be on the server, in the words
// of that bill, and that only the rows here go; without a doubt it asks as before.
TEST_F(EditorFrameTest, LeavingRowsInDoubtSaysTheBillMayBeOnTheServer) {
  struct Case {
    const char* name;
    std::optional<DoubtAfterLook> doubt;
    DoubtedBill bill;
    const char* question;
  };
  const Case cases[] = {
      {"no doubt", std::nullopt, DoubtedBill::kSaved, kExitQuestion},
      {"a take-back, no list seen", DoubtAfterLook::kListFailed, DoubtedBill::kNotTakenBack,
       kExitAfterTakeBackQuestion},
      {"a take-back, the list seen", DoubtAfterLook::kListShown, DoubtedBill::kNotTakenBack,
       kExitAfterTakeBackQuestion},
      {"its own save, no list seen", DoubtAfterLook::kListFailed, DoubtedBill::kSaved, kExitAfterLostSaveQuestion},
      {"its own save, the list seen", DoubtAfterLook::kListShown, DoubtedBill::kSaved, kExitAfterLostSaveQuestion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProfitLossBillDlg dlg(nullptr, NewHead(4), nullptr);
    if (c.doubt) dlg.CarryDoubt(*c.doubt, c.bill);
    driver.Messages().Clear();
    driver.OnNext<CProfitLossBillDlg>([&](DialogAt<CProfitLossBillDlg>& d) {
      AddRow(d, kProfitLossBill, kSwitchPath, 3);
      driver.Messages().PushAnswer(ui::IDOK);
      d.Click(IDC_BILL_EXIT);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_TRUE(driver.AllDone());
    EXPECT_EQ(driver.Messages().Texts(), Q({c.question}));
  }
}

// A pending bill taken back is deleted on the server, and its editor holds all that is left of
// it. Its only row double-clicked to be changed (the row list empty, the row in the row
// editors), "退出" closed without a question and the bill was gone for good. While a row of a
// taken-back bill is listed or in the row editors, "退出" and the close box ask in words that
// say the bill is no longer on the server (a take-back in doubt: in the words of its doubt),
// Cancel keeping it; a red-ink bill taken back asks the same over its rows, and so does a
// taken-back bill whose only row "清空内容" dropped from the row editors (it closed without a
// word, the bill gone from the server). A new bill's only row in the row editors is left
// without a question, as before; so is a taken-back bill once stored anew.
TEST_F(EditorFrameTest, ATakenBackBillIsNeverLeftWithoutAQuestion) {
  const std::vector<std::string> verified =
      server.make().MakeAndVerifyBill({.type = wire::BT_PROFITLOSS,
                                       .handler = books.handler,
                                       .rows = {velk::testing::BillLine(wire::ACT_IN, books.area1, books.goods1, 4)}},
                                      books.keeper);
  ASSERT_EQ(verified.size(), 1u);
  velk::testing::BillPlan red{
      .type = wire::BT_PROFITLOSS,
      .handler = books.handler,
      .descript = "冲" + verified[0].substr(0, 12) + "号单",
      .rows = {velk::testing::BillLine(wire::ACT_IN, books.area1, books.goods1, -4, "0.00", verified[0])}};
  ASSERT_FALSE(server.make().MakeBill(red).empty());
  ASSERT_FALSE(server.make()
                   .MakeBill({.type = wire::BT_PROFITLOSS,
                              .handler = books.handler,
                              .rows = {velk::testing::BillLine(wire::ACT_IN, books.area1, books.goods1, 3)}})
                   .empty());
  std::vector<_SAS_BILLROWREC> redInk, plain;
  for (const _SAS_BILLROWREC& r : PendingBills(wire::BT_PROFITLOSS))
    (r.ReverseId.empty() ? plain : redInk).push_back(r);
  ASSERT_EQ(redInk.size(), 1u);
  ASSERT_EQ(plain.size(), 1u);

  enum class Step { kNone, kRowOut, kRowCleared, kSaved };
  struct Case {
    const char* name;
    const std::vector<_SAS_BILLROWREC>* rows;  // nullptr: a new bill, its row added here
    TakenBack takenBack;
    Step step;
    const char* question;  // nullptr: none
  };
  const Case cases[] = {
      {"a new bill, its only row in the row editors", nullptr, TakenBack::kNo, Step::kRowOut, nullptr},
      {"taken back, its row listed", &plain, TakenBack::kDeleted, Step::kNone, kExitTakenBackQuestion},
      {"taken back, its only row in the row editors", &plain, TakenBack::kDeleted, Step::kRowOut,
       kExitTakenBackQuestion},
      {"taken back in doubt, its only row in the row editors", &plain, TakenBack::kInDoubt, Step::kRowOut,
       kExitAfterTakeBackQuestion},
      {"taken back, its only row cleared from the row editors", &plain, TakenBack::kDeleted, Step::kRowCleared,
       kExitTakenBackQuestion},
      {"taken back and stored anew, a new row in the row editors", &plain, TakenBack::kDeleted, Step::kSaved, nullptr},
      {"a red-ink bill taken back", &redInk, TakenBack::kDeleted, Step::kNone, kExitTakenBackQuestion},
  };
  WriteQuitAfterSaveBill(client.program.SettingsFile(), false);
  for (const Case& c : cases) {
    for (const bool closeBox : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.name << (closeBox ? ", the close box" : ", 退出"));
      driver.Messages().Clear();
      const auto leave = [&](EditorAt& d) {
        if (closeBox)
          d->close();
        else
          d.Click(IDC_BILL_EXIT);
      };
      driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
        if (c.rows == nullptr || c.step == Step::kSaved) {
          if (c.step == Step::kSaved) {
            d.Click(IDC_BILL_SAVE);  // the bill stored anew, the editor empty for the next
            ASSERT_EQ(d.RowCount(IDC_BILL_ROWS), 0);
          }
          AddRow(d, kProfitLossBill, kSwitchPath, 3);
        }
        if (c.step != Step::kNone) {
          d.DoubleClickRow(IDC_BILL_ROWS, 0);
          ASSERT_EQ(d.RowCount(IDC_BILL_ROWS), 0);
          ASSERT_FALSE(d.Text(IDC_BILL_MODEL).isEmpty());
        }
        if (c.step == Step::kRowCleared) d.Click(IDC_BILL_CLEAR);
        if (c.question == nullptr) {
          leave(d);
          return;
        }
        driver.Messages().PushAnswer(ui::IDCANCEL);
        leave(d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), c.step == Step::kNone ? 1 : 0);
        driver.Messages().PushAnswer(ui::IDOK);
        leave(d);
      });
      const std::vector<_SAS_BILLROWREC> none;
      const std::vector<_SAS_BILLROWREC>& rows = c.rows ? *c.rows : none;
      EXPECT_EQ(
          RunBillEditor(nullptr, wire::BT_PROFITLOSS, rows.empty() ? NewHead(4) : rows.front(), rows, {}, c.takenBack),
          closeBox ? ui::IDCANCEL : ui::IDOK);
      EXPECT_TRUE(driver.AllDone());
      EXPECT_EQ(driver.Messages().Texts(), c.question ? Q({c.question, c.question}) : QStringList{});
    }
  }
}

// A second double-click wrote the row it hit over the one a first double-click had moved into
// the row editors: that row was nowhere on screen any more, and "保存单据" stored the bill
// without it (a taken-back purchase of 3 x 10.00 and 4 x 10.00 stored as 4 x 40.00 alone, a
// new profit/loss bill of 7 and 4 pieces as 4). While the row editors hold a row, a
// double-click is refused in words and changes nothing; "添加明细" puts the row back, and the
// bill is stored whole.
TEST_F(EditorFrameTest, ADoubleClickIsRefusedWhileTheRowEditorsHoldARow) {
  const std::vector<std::string> taken =
      server.make().MakeBill({.type = wire::BT_PURCHASE,
                              .relation = books.supplier,
                              .handler = books.handler,
                              .paymentMode = wire::PAY_ON_ACCOUNT,
                              .rows = {velk::testing::BillLine(wire::ACT_IN, books.area1, books.goods1, 3, "30.00"),
                                       velk::testing::BillLine(wire::ACT_IN, books.area1, books.goods2, 4, "40.00")}});
  ASSERT_EQ(taken.size(), 2u);
  const std::vector<_SAS_BILLROWREC> purchase = PendingBills(wire::BT_PURCHASE);
  ASSERT_EQ(purchase.size(), 2u);
  ASSERT_GE(clientnet::RequestBillDelete(client.session.para, &taken).status, 0);  // as the take-back does
  WriteQuitAfterSaveBill(client.program.SettingsFile(), true);

  struct Case {
    const char* name;
    int type;
    const std::vector<_SAS_BILLROWREC>* rows;  // nullptr: a new bill, rows of 7 and 4 added here
    TakenBack takenBack;
    QString firstModel;  // the first row's, in the row editors
    std::vector<int> stored;
  };
  const Case cases[] = {
      {"a new profit/loss bill", wire::BT_PROFITLOSS, nullptr, TakenBack::kNo, "M4", {4, 7}},
      {"a purchase taken back", wire::BT_PURCHASE, &purchase, TakenBack::kDeleted, "M4", {4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver.Messages().Clear();
    driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
      if (c.rows == nullptr) {
        AddRow(d, kProfitLossBill, kScrewPath, 7);
        AddRow(d, kProfitLossBill, kSwitchPath, 4);
        PresetPerson(d, books.handler, "经办甲");
      }
      d.DoubleClickRow(IDC_BILL_ROWS, 0);  // the first row into the row editors
      ASSERT_EQ(d.RowCount(IDC_BILL_ROWS), 1);
      const QString quantity = d.Text(IDC_BILL_QUANTITY);
      d.DoubleClickRow(IDC_BILL_ROWS, 0);  // the other: refused
      EXPECT_EQ(driver.Messages().Texts(), Q({kRowInEditorsText}));
      EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 1);
      EXPECT_EQ(d.Text(IDC_BILL_MODEL), c.firstModel);
      EXPECT_EQ(d.Text(IDC_BILL_QUANTITY), quantity);
      d.Click(IDC_BILL_ADD);
      ASSERT_EQ(d.RowCount(IDC_BILL_ROWS), 2);
      d.Click(IDC_BILL_SAVE);
    });
    const std::vector<_SAS_BILLROWREC> none;
    const std::vector<_SAS_BILLROWREC>& rows = c.rows ? *c.rows : none;
    EXPECT_EQ(RunBillEditor(nullptr, c.type, rows.empty() ? NewHead(c.type) : rows.front(), rows, {}, c.takenBack),
              ui::IDOK);
    EXPECT_TRUE(driver.AllDone());
    std::vector<int> stored;
    for (const _SAS_BILLROWREC& r : PendingBills(c.type)) stored.push_back(r.Amount);
    EXPECT_EQ(stored, c.stored);
  }
}

// A take-back in doubt, its only row double-clicked into the row editors: "保存单据" offers a
// look at the list, and its "是" ended the editor, which came back from the look with the listed
// rows only; the row that was in the row editors, and with it the bill that may be gone from the
// server, was lost. The editor back from the look lists it.
TEST_F(EditorFrameTest, ARowInTheRowEditorsComesBackListedFromALookAtTheList) {
  const std::vector<_SAS_BILLROWREC> rows = PendingScrews(3);
  ASSERT_EQ(rows.size(), 1u);
  driver.Messages().Clear();
  driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
    d.DoubleClickRow(IDC_BILL_ROWS, 0);
    ASSERT_EQ(d.RowCount(IDC_BILL_ROWS), 0);
    driver.Messages().PushAnswer(ui::IDYES);  // look at the list
    d.Click(IDC_BILL_SAVE);
  });
  int listedBack = -1;
  driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
    listedBack = d.RowCount(IDC_BILL_ROWS);
    driver.Messages().PushAnswer(ui::IDOK);  // "退出" asks: leave
    d.Click(IDC_BILL_EXIT);
  });
  RunBillEditor(
      nullptr, wire::BT_PROFITLOSS, rows.front(), rows, [](DoubtedBill) { return DoubtAfterLook::kListShown; },
      TakenBack::kInDoubt);
  EXPECT_TRUE(driver.AllDone());
  EXPECT_EQ(listedBack, 1) << "the row in the row editors was lost with the look";
}

// The exit questions of a bill that may be nowhere else had 确定 as their default: one Enter
// out of habit on "这张单据取回修改时已经从服务器上删除……确认是否要退出编辑？" lost the bill the
// take-back had deleted, and the same on the questions of a take-back or a save in doubt, which
// may have left the bill nowhere but here. Answered by their default (the recorder's answer when
// none is scripted, as Enter on the box), they keep the editor and its rows; the question of a
// new bill's rows keeps 确定 (ExitAndTheCloseBoxAskBeforeRowsAreLostAndCancelKeepsThem).
TEST_F(EditorFrameTest, TheExitQuestionsOfABillTheServerMayNotHoldKeepTheEditorOnTheirDefault) {
  const std::vector<_SAS_BILLROWREC> rows = PendingScrews(3);
  ASSERT_EQ(rows.size(), 1u);
  struct Case {
    const char* question;
    bool takenBack;
    std::optional<DoubtedBill> doubt;  // carried from a look whose list could not be read
  };
  const Case cases[] = {
      {kExitTakenBackQuestion, true, std::nullopt},
      {kExitAfterTakeBackQuestion, true, DoubtedBill::kNotTakenBack},
      {kExitAfterLostSaveQuestion, false, DoubtedBill::kSaved},
  };
  for (const Case& c : cases) {
    for (const bool closeBox : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.question << (closeBox ? ", the close box" : ", 退出"));
      CProfitLossBillDlg dlg(nullptr, rows.front(), &rows);
      if (c.takenBack) dlg.HoldTakenBackBill();
      if (c.doubt) dlg.CarryDoubt(DoubtAfterLook::kListFailed, *c.doubt);
      driver.Messages().Clear();
      driver.OnNext<CProfitLossBillDlg>([&](DialogAt<CProfitLossBillDlg>& d) {
        const auto leave = [&] {
          if (closeBox)
            d->close();
          else
            d.Click(IDC_BILL_EXIT);
        };
        leave();  // answered by its default
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 1);
        driver.Messages().PushAnswer(ui::IDOK);
        leave();
      });
      EXPECT_EQ(dlg.DoModal(), closeBox ? ui::IDCANCEL : ui::IDOK);
      EXPECT_TRUE(driver.AllDone());
      EXPECT_EQ(driver.Messages().Texts(), Q({c.question, c.question}));
    }
  }
}

// After a look at the list that may show the bill, the first save asks whether to save again.
// Its default was 是: Enter out of habit stored the purchase a second time, and the warehouse
// verified both. Answered by its default (the recorder's answer when none is scripted, as
// Enter on the box), it sends nothing and the rows stay, in the words of a save in doubt and of
// a take-back in doubt alike.
TEST_F(EditorFrameTest, TheSaveAgainQuestionAnsweredByItsDefaultStoresNothing) {
  for (const DoubtedBill bill : {DoubtedBill::kSaved, DoubtedBill::kNotTakenBack}) {
    SCOPED_TRACE(DoubtTextsOf(bill).saveAgain);
    CProfitLossBillDlg dlg(nullptr, NewHead(4), nullptr);
    dlg.CarryDoubt(DoubtAfterLook::kListShown, bill);
    driver.Messages().Clear();
    driver.OnNext<CProfitLossBillDlg>([&](DialogAt<CProfitLossBillDlg>& d) {
      ComposeScrewRow(driver, d, books.handler);
      d.Click(IDC_BILL_SAVE);
      EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 1);
      driver.Messages().PushAnswer(ui::IDOK);
      d.Click(IDC_BILL_EXIT);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_TRUE(driver.AllDone());
    EXPECT_EQ(PendingOfType(4), 0u);
    EXPECT_EQ(driver.Messages().Texts(), Q({DoubtTextsOf(bill).saveAgain, DoubtTextsOf(bill).exit}));
  }
}

// A look after a red-ink save whose answer was lost found the red-ink bill listed: its save said
// so (kFoundSavedText), and "退出" then asked whether to leave a bill that "可能已经保存……请查看
// 单据列表". Once a look has found it stored, "退出" and the close box ask nothing of it and end
// as its save did (IDREDINKSAVED: the opener says where the bill waits).
TEST_F(EditorFrameTest, ARedInkBillALookFoundStoredIsLeftWithoutAQuestion) {
  _SAS_BILLROWREC red = NewHead(4);
  red.OpId = books.handler;
  red.OpStyle = wire::STYLE_MEMBER;
  red.OpName = "经办甲";
  red.ActionType = wire::ACT_IN;
  red.SubId = books.area1;
  red.AccountName = "一号库";
  red.InvtId = books.goods1;
  red.InvtName = "螺丝钉";
  red.Amount = -4;
  red.ReverseId = "202403000001001";
  const std::vector<_SAS_BILLROWREC> rows = {red};
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "the close box" : "退出");
    CProfitLossBillDlg dlg(nullptr, red, &rows);
    dlg.CarryDoubt(DoubtAfterLook::kFoundSaved);
    driver.Messages().Clear();
    driver.OnNext<CProfitLossBillDlg>([&](DialogAt<CProfitLossBillDlg>& d) {
      d.Click(IDC_BILL_SAVE);  // sends nothing: said stored
      if (closeBox)
        d->close();
      else
        d.Click(IDC_BILL_EXIT);
    });
    EXPECT_EQ(dlg.DoModal(), IDREDINKSAVED);
    EXPECT_TRUE(driver.AllDone());
    EXPECT_EQ(driver.Messages().Texts(), Q({kFoundSavedText}));
    EXPECT_EQ(PendingOfType(4), 0u);
  }
}

// Enter and Escape do nothing whatever has the focus: no row added, no bill saved, no close.
TEST_F(EditorFrameTest, EnterAndEscapeDoNothing) {
  CConsignOutBillDlg dlg(nullptr, NewHead(6), nullptr);
  driver.OnNext<CConsignOutBillDlg>([&](DialogAt<CConsignOutBillDlg>& d) {
    ChooseArea(d, "一号库");
    LookUpGoods(driver, d, kNutPath);
    d.Choose(IDC_BILL_ACTION, 0);
    SetQuantity(d, 1);
    PresetParty(d, books.relation, "华东商贸");
    for (int id : {IDC_BILL_ADD, IDC_BILL_QUANTITY, IDC_BILL_SAVE, IDC_BILL_EXIT, IDC_BILL_SUMMARY}) {
      Focus(d, id);
      d.PressEnter(id);
      d.PressEscape(id);
    }
    ui::testing::ProcessEventsFor(50);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 0);
    EXPECT_EQ(driver.Messages().Count(), 0);
    d.Click(IDC_BILL_EXIT);
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_TRUE(PendingBills(6).empty());
}

// A red-ink bill is shown, not edited: every input is disabled, "保存后退出" is hidden, a
// double-click takes nothing back, and a successful save closes the editor although the
// setting says to stay.
TEST_F(EditorFrameTest, ARedInkEditorOnlySavesAndClosesAfterItsSave) {
  const int verified = books.goods1;
  const std::vector<std::string> rowIds =
      server.make().MakeAndVerifyBill({.type = wire::BT_PROFITLOSS,
                                       .handler = books.handler,
                                       .rows = {velk::testing::BillLine(wire::ACT_IN, books.area1, verified, 4)}},
                                      books.keeper);
  ASSERT_EQ(rowIds.size(), 1u);
  _SAS_BILLROWREC red = NewHead(4);
  red.OpId = books.handler;
  red.OpStyle = wire::STYLE_MEMBER;
  red.OpName = "经办甲";
  red.Descript = "冲" + rowIds[0].substr(0, 12) + "号单";
  red.ActionType = wire::ACT_IN;
  red.SubId = books.area1;
  red.AccountName = "一号库";
  red.InvtId = verified;
  red.InvtName = "螺丝钉";
  red.InvtModel = "M4";
  red.InvtUnit = "盒";
  red.Amount = -4;
  red.SumofMoney = "0.00";
  red.ReverseId = rowIds[0];
  WriteQuitAfterSaveBill(client.program.SettingsFile(), false);
  const std::vector<_SAS_BILLROWREC> redRows = {red};
  CProfitLossBillDlg dlg(nullptr, red, &redRows);
  driver.OnNext<CProfitLossBillDlg>([&](DialogAt<CProfitLossBillDlg>& d) {
    for (int id : {IDC_BILL_PERSON, IDC_BILL_SUMMARY, IDC_BILL_AREA, IDC_BILL_MODEL, IDC_BILL_LOOKUP, IDC_BILL_ACTION,
                   IDC_BILL_QUANTITY, IDC_BILL_REMARK, IDC_BILL_ADD, IDC_BILL_CLEAR})
      EXPECT_FALSE(d.IsEnabled(id)) << id;
    EXPECT_FALSE(d.Get<QCheckBox>(IDC_BILL_QUIT_AFTER_SAVE)->isVisible());
    EXPECT_TRUE(d.IsEnabled(IDC_BILL_ROWS));
    EXPECT_EQ(d.CellText(IDC_BILL_ROWS, 0, 4), "-4");
    ui::COLORREF color = 0;
    EXPECT_TRUE(d.Get<clientui::CListCtrlEx>(IDC_BILL_ROWS)->GetCellTextColor(4, 0, color));
    EXPECT_EQ(color, ui::RGB(255, 0, 0));
    d.DoubleClickRow(IDC_BILL_ROWS, 0);
    EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 1);
    EXPECT_EQ(d.Text(IDC_BILL_PERSON), "经办甲");
    d.Click(IDC_BILL_SAVE);
  });
  EXPECT_EQ(dlg.DoModal(), IDREDINKSAVED);
  EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
  const std::vector<_SAS_BILLROWREC> pending = PendingBills(4);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].Amount, -4);
  EXPECT_EQ(pending[0].ReverseId, rowIds[0]);
  EXPECT_EQ(pending[0].Descript, red.Descript);
}

// After a save the day's log holds one line per row in row order, with the time of the
// answer (the server's pinned clock); an allocation line is logged twice, out row first.
TEST_F(EditorFrameTest, ASaveLogsEveryRowInOrderUnderTheAnswersDay) {
  CAllocBillDlg dlg(nullptr, NewHead(9), nullptr);
  driver.OnNext<CAllocBillDlg>([&](DialogAt<CAllocBillDlg>& d) {
    AddRow(d, kAllocBill, kScrewPath, 5);
    AddRow(d, kAllocBill, kSwitchPath, 2);
    PresetPerson(d, books.handler, "经办甲");
    d.SaveScreenshot("alloc_bill_dlg");
    d.Click(IDC_BILL_SAVE);
    d.Click(IDC_BILL_EXIT);
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(ClientFile("log/2024/2024-03-04.txt"),
            "[09:00:00] TS[A-92]:一号库 螺丝钉 M4 盒 5   经办甲\n"
            "[09:00:00] TS[A-91]:二号库 螺丝钉 M4 盒 5   经办甲\n"
            "[09:00:00] TS[A-92]:一号库 开关 86型 个 2   经办甲\n"
            "[09:00:00] TS[A-91]:二号库 开关 86型 个 2   经办甲\n");
}

// Either row of an allocation line takes the whole line back with both its areas.
TEST_F(EditorFrameTest, AnAllocationLineComesBackAsAPairWithItsAreas) {
  CAllocBillDlg dlg(nullptr, NewHead(9), nullptr);
  driver.OnNext<CAllocBillDlg>([&](DialogAt<CAllocBillDlg>& d) {
    AddRow(d, kAllocBill, kScrewPath, 5);
    AddRow(d, kAllocBill, kSwitchPath, 2);
    ChooseArea(d, "二号库");
    ChooseArea(d, "一号库", IDC_BILL_IN_AREA);
    ASSERT_EQ(d.RowCount(IDC_BILL_ROWS), 4);
    EXPECT_EQ(d.CellText(IDC_BILL_ROWS, 0, 5), "5");  // out row: "调拨出库数"
    EXPECT_EQ(d.CellText(IDC_BILL_ROWS, 1, 4), "5");  // in row: "调拨入库数"
    d.DoubleClickRow(IDC_BILL_ROWS, 3);
    EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 2);
    EXPECT_EQ(d.Text(IDC_BILL_AREA), "一号库");
    EXPECT_EQ(d.Text(IDC_BILL_IN_AREA), "二号库");
    EXPECT_EQ(d.Text(IDC_BILL_MODEL), "86型");
    EXPECT_EQ(d.Text(IDC_BILL_QUANTITY), "2");
    EXPECT_EQ(d->CurrentGoodsId(), books.goods3);
    d.Click(IDC_BILL_ADD);  // back in, at the end
    EXPECT_EQ(d.CellText(IDC_BILL_ROWS, 2, 1), "开关");
    EXPECT_EQ(d.CellText(IDC_BILL_ROWS, 3, 0), "二号库");
    driver.Messages().PushAnswer(ui::IDOK);
    d.Click(IDC_BILL_EXIT);
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
}

// The box's state is written at once and shown by the next editor of any kind; the other
// lines of velk.ini stay. A ticked box closes the editor after its save.
TEST_F(EditorFrameTest, QuitAfterSaveBillWrittenByOneEditorIsShownByTheNext) {
  {
    std::ofstream ini(client.program.SettingsFile());
    ini << "[Login]\nServer=127.0.0.1\n[Tessaro]\nActivePage=3\n";
  }
  CSplitMergeBillDlg first(nullptr, NewHead(3), nullptr);
  driver.OnNext<CSplitMergeBillDlg>([&](DialogAt<CSplitMergeBillDlg>& d) {
    EXPECT_FALSE(d.IsChecked(IDC_BILL_QUIT_AFTER_SAVE));
    d.Click(IDC_BILL_QUIT_AFTER_SAVE);
    d.Click(IDC_BILL_EXIT);
  });
  first.DoModal();
  EXPECT_EQ(ClientFile("velk.ini"), "[Login]\nServer=127.0.0.1\n[Tessaro]\nActivePage=3\nQuitAfterSaveBill=1\n");

  CConsignInToPurchaseDlg second(nullptr, NewHead(7), nullptr);
  driver.OnNext<CConsignInToPurchaseDlg>([&](DialogAt<CConsignInToPurchaseDlg>& d) {
    EXPECT_TRUE(d.IsChecked(IDC_BILL_QUIT_AFTER_SAVE));
    AddRow(d, kConsignInToPurchaseBill, kScrewPath, 3);
    PresetParty(d, books.relation, "华东商贸");
    d.Click(IDC_BILL_SAVE);  // closes
  });
  EXPECT_EQ(second.DoModal(), ui::IDOK);
  EXPECT_EQ(PendingBills(1).size(), 1u);
}

// Goods made while an editor is open reach its model list with notice 130; the goods already
// in the row editors stay.
TEST_F(EditorFrameTest, NoticeInvtRebuildsTheModelListOfAnOpenEditor) {
  CProfitLossBillDlg dlg(nullptr, NewHead(4), nullptr);
  driver.OnNext<CProfitLossBillDlg>([&](DialogAt<CProfitLossBillDlg>& d) {
    auto* model = d.Get<QComboBox>(IDC_BILL_MODEL);
    EXPECT_EQ(model->count(), 0);  // fetched when it first takes the focus
    Focus(d, IDC_BILL_MODEL);
    EXPECT_EQ(model->count(), 3);
    LookUpGoods(driver, d, kNutPath);
    ASSERT_NE(server.make().AddGoods("垫圈", "A1", "包"), 0);
    ui::DeliverNotice(wire::NOTICE_INVT);
    EXPECT_TRUE(WaitUntil([&] { return model->count() == 4; }));
    EXPECT_EQ(model->itemText(1), "A1");  // ordered by model
    EXPECT_EQ(d->CurrentGoodsId(), books.goods2);
    EXPECT_EQ(d.Text(IDC_BILL_GOODS_NAME), "螺母");
    d.Click(IDC_BILL_EXIT);
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
}

// A model typed into the combo completes to the first goods it begins; leaving the combo
// takes that goods, and a model nothing begins with empties the goods.
TEST_F(EditorFrameTest, ATypedModelIsResolvedToItsGoodsWhenTheComboIsLeft) {
  CSplitMergeBillDlg dlg(nullptr, NewHead(3), nullptr);
  driver.OnNext<CSplitMergeBillDlg>([&](DialogAt<CSplitMergeBillDlg>& d) {
    Focus(d, IDC_BILL_MODEL);
    d.Type(IDC_BILL_MODEL, "86");
    EXPECT_EQ(d.Text(IDC_BILL_MODEL), "86型");
    Focus(d, IDC_BILL_QUANTITY);
    EXPECT_EQ(d->CurrentGoodsId(), books.goods3);
    EXPECT_EQ(d.Text(IDC_BILL_GOODS_NAME), "开关");
    EXPECT_EQ(d.Text(IDC_BILL_UNIT), "个");
    Focus(d, IDC_BILL_MODEL);
    d.SetText(IDC_BILL_MODEL, "X9");
    Focus(d, IDC_BILL_QUANTITY);
    EXPECT_EQ(d->CurrentGoodsId(), -1);
    EXPECT_EQ(d.Text(IDC_BILL_GOODS_NAME), "");
    EXPECT_EQ(d.Text(IDC_BILL_MODEL), "");
    d.Click(IDC_BILL_EXIT);
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
}

// While "查" waits in the goods selection dialog, that dialog is registered, so the sheet's
// handler of notice 130 reloads its tree: goods made meanwhile can be chosen at once. The slot
// is empty again once the lookup is over.
TEST_F(EditorFrameTest, TheGoodsLookupIsRegisteredWhileItWaitsSoThatNotice130RefreshesIt) {
  const selectlib::OpenSelectionDialogs& open = Tessaro().openDialogs;
  CProfitLossBillDlg dlg(nullptr, NewHead(4), nullptr);
  driver.OnNext<CProfitLossBillDlg>([&](DialogAt<CProfitLossBillDlg>& d) {
    selectlib::testing::OnNextPopup(driver, [&](selectlib::testing::PopupAt& popup) {
      EXPECT_NE(open.goods, nullptr);
      EXPECT_FALSE(popup.SelectPath({"商品分类目录", "垫圈[A1][包]"}));
      ASSERT_NE(server.make().AddGoods("垫圈", "A1", "包"), 0);
      EXPECT_FALSE(selectlib::RefreshOpenSelectionDialogs(open, {wire::NOTICE_MEMBERS}));
      EXPECT_TRUE(selectlib::RefreshOpenSelectionDialogs(open, {wire::NOTICE_INVT}));
      if (popup.SelectPath({"商品分类目录", "垫圈[A1][包]"}))
        popup.Act(selectlib::testing::Press::Ok);
      else
        popup.Act(selectlib::testing::Press::Cancel);
    });
    d.Click(IDC_BILL_LOOKUP);
    EXPECT_EQ(open.goods, nullptr);
    EXPECT_EQ(d.Text(IDC_BILL_GOODS_NAME), "垫圈");
    EXPECT_EQ(d.Text(IDC_BILL_MODEL), "A1");
    EXPECT_EQ(d.Text(IDC_BILL_UNIT), "包");
    d.Click(IDC_BILL_EXIT);
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_FALSE(selectlib::RefreshOpenSelectionDialogs(open, {wire::NOTICE_INVT}));
}

// The goods lookup reloaded on 130 with its tree collapsed and nothing picked: "确定" then
// did nothing and the user had to find the goods again. The reload keeps the branches open
// and the pick, and "确定" takes it.
TEST_F(EditorFrameTest, TheGoodsLookupReloadedOn130KeepsTheOpenBranchesAndThePick) {
  const selectlib::OpenSelectionDialogs& open = Tessaro().openDialogs;
  CProfitLossBillDlg dlg(nullptr, NewHead(4), nullptr);
  driver.OnNext<CProfitLossBillDlg>([&](DialogAt<CProfitLossBillDlg>& d) {
    selectlib::testing::OnNextPopup(driver, [&](selectlib::testing::PopupAt& popup) {
      ASSERT_TRUE(popup.SelectPath(kNutPath));
      ASSERT_NE(server.make().AddGoods("垫圈", "A1", "包"), 0);
      EXPECT_TRUE(selectlib::RefreshOpenSelectionDialogs(open, {wire::NOTICE_INVT}));
      EXPECT_NE(popup.Dump().find("垫圈[A1][包]"), std::string::npos) << popup.Dump();
      EXPECT_FALSE(popup.IsCollapsed());
      EXPECT_TRUE(popup.HasSelection());
      popup.Act(popup.HasSelection() ? selectlib::testing::Press::Ok : selectlib::testing::Press::Cancel);
    });
    d.Click(IDC_BILL_LOOKUP);
    EXPECT_EQ(d.Text(IDC_BILL_GOODS_NAME), "螺母");
    EXPECT_EQ(d->CurrentGoodsId(), books.goods2);
    d.Click(IDC_BILL_EXIT);
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_TRUE(driver.AllDone());
}

}  // namespace
}  // namespace velk::bills
