// The seven verification dialogs against the real server core (in-process, standard books,
// clock pinned at 2024-03-04): each shows its bill as the server holds it and verifies it into
// stock; one row handed over alone is verified alone; and the cases a keeper meets — a bill
// deleted meanwhile, an out quantity above the stock, a load that fails, Enter and Escape —
// never verify what the keeper did not confirm, nor close as if verified; a bill gone because
// it was verified is said to be verified, not deleted.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "clientnet/bill_requests.h"
#include "clientnet/net_transact.h"
#include "clientnet/request_call.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/testing/client_sign_in.h"
#include "platform/ui/notice_event.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/testing/established_server.h"
#include "server/testing/holding_proxy.h"
#include "warehouse/verify/verify_bill_dlgs.h"
#include "wire/codes.h"
#include "wire/notices.h"
#include "wire/requests.h"

namespace velk::warehouse {
namespace {

using clientnet::_SAS_BILLROWREC;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using velk::testing::BillLine;
using velk::testing::BillPlan;
using VerifyAt = DialogAt<CVerifyBillDlg>;

using ui::Q;

// An edit's text, or the text of a label list's single entry.
std::string Shown(const VerifyAt& d, int id) {
  if (!d.Has(id)) return "-";
  if (auto* edit = qobject_cast<QLineEdit*>(d.Get(id))) return edit->text().toStdString();
  return d.RowCount(id) == 0 ? "" : d.CellText(id, 0, 0).toStdString();
}

// maker|relation|person|summary|total, then one line of cells per details row.
std::vector<std::string> Screen(const VerifyAt& d) {
  std::vector<std::string> lines = {Shown(d, IDC_VERIFY_MAKER) + "|" + Shown(d, IDC_VERIFY_RELATION) + "|" +
                                    Shown(d, IDC_VERIFY_PERSON) + "|" + Shown(d, IDC_VERIFY_SUMMARY) + "|" +
                                    Shown(d, IDC_VERIFY_TOTAL)};
  const int columns = static_cast<int>(d->kind().columns.size());
  for (int row = 0; row < d.RowCount(IDC_VERIFY_DETAILS); ++row) {
    std::string line;
    for (int c = 0; c < columns; ++c) line += (c ? " " : "") + d.CellText(IDC_VERIFY_DETAILS, row, c).toStdString();
    lines.push_back(line);
  }
  return lines;
}

class VerifyBillDlgTest : public ::testing::Test {
 public:  // the cases' steps reach the server and the session
  QApplication* app = ui::testing::App();
  velk::testing::EstablishedServer server;
  const velk::testing::StandardBooks& b = server.books();
  clientui::ClientSession keeper = clientui::testing::SignInClient(
      server.server().requestPort(), velk::testing::kAdministrator, velk::testing::kAdministratorPassword, '3');
  DialogDriver driver;

  // The bill's rows as the pending page holds them.
  std::vector<_SAS_BILLROWREC> MakeBill(BillPlan bill) {
    bill.handler = b.handler;
    const std::vector<std::string> ids = server.make().MakeBill(bill);
    std::vector<_SAS_BILLROWREC> rows;
    EXPECT_EQ(clientnet::RequestBillDetail(keeper.para, &ids, &rows).status, static_cast<int>(ids.size()));
    return rows;
  }
  // The ids among these that still await verification.
  std::vector<std::string> StillPending(const std::vector<_SAS_BILLROWREC>& rows) {
    std::vector<std::string> ids;
    for (const _SAS_BILLROWREC& r : rows) ids.push_back(r.BillId);
    std::vector<_SAS_BILLROWREC> found;
    clientnet::RequestBillDetail(keeper.para, &ids, &found);
    std::vector<std::string> pending;
    for (const _SAS_BILLROWREC& r : found) pending.push_back(r.BillId);
    return pending;
  }
  bool Verified() {
    const std::vector<int> n = server.server().Notices();
    return std::find(n.begin(), n.end(), wire::NOTICE_STOCK_VERIFIED) != n.end();
  }
  // Runs the dialog of the rows' type with `act` on it; its result.
  int Run(const std::vector<_SAS_BILLROWREC>& rows, std::function<void(VerifyAt&)> act) {
    std::unique_ptr<CVerifyBillDlg> dlg = MakeVerifyBillDlg(rows.front().BusinessType, nullptr, keeper.para, rows);
    EXPECT_NE(dlg, nullptr);
    if (!dlg) return -1;
    driver.OnNext<CVerifyBillDlg>(std::move(act));
    const int result = dlg->DoModal();
    EXPECT_TRUE(driver.AllDone());
    return result;
  }
};

struct KindCase {
  const VerifyBillKind& kind;
  const char* className;
  BillPlan bill;
  std::vector<std::string> screen;
};

// Every dialog shows its bill's head and rows in its own columns, and "库存审核确认" verifies
// exactly those rows: they leave the pending rows and the server reports 133, 134, 135.
TEST_F(VerifyBillDlgTest, EachDialogShowsItsBillAndVerifiesItIntoStock) {
  const auto row = [](int action, int area, int goods, int amount, const char* money = "0.00") {
    return BillLine(action, area, goods, amount, money);
  };
  const std::vector<KindCase> cases = {
      {kVerifyPBill,
       "CVerifyPBillDlg",
       {.type = 1,
        .relation = b.supplier,
        .paymentMode = 4,
        .descript = "进货",
        .rows = {row(1, b.area1, b.goods1, 5, "40.00"), row(1, b.area2, b.goods3, 2, "-3.00")}},
       {"admin|北方工厂|经办甲|进货|37.00", "一号库 螺丝钉 M4 盒 5 8.00 40.00 ", "二号库 开关 86型 个 2 -1.50 -3.00 "}},
      {kVerifyDBill,
       "CVerifyDBillDlg",
       {.type = 2,
        .relation = b.relation,
        .paymentMode = 1,
        .descript = "零售",
        .rows = {row(2, b.area1, b.goods1, 3, "45.00")}},
       {"admin|华东商贸|经办甲|零售|45.00", "一号库 螺丝钉 M4 盒 3 15.00 45.00 "}},
      {kVerifySMBill,
       "CVerifySMBillDlg",
       {.type = 3, .descript = "拆箱", .rows = {row(2, b.area1, b.goods1, 1), row(1, b.area1, b.goods2, 2)}},
       {"admin|-|经办甲|拆箱|-", "一号库 螺丝钉 M4 盒  1 ", "一号库 螺母 M4 盒 2  "}},
      {kVerifyPLBill,
       "CVerifyPLBillDlg",
       {.type = 4, .descript = "盘点", .rows = {row(1, b.area1, b.goods1, 1), row(2, b.area2, b.goods1, 4)}},
       {"admin|-|经办甲|盘点|-", "一号库 螺丝钉 M4 盒 1  ", "二号库 螺丝钉 M4 盒  4 "}},
      {kVerifyCIBill,
       "CVerifyCIBillDlg",
       {.type = 5, .relation = b.relation, .descript = "代销", .rows = {row(1, b.area1, b.goods3, 4)}},
       {"admin|华东商贸|经办甲|代销|-", "一号库 开关 86型 个 4  "}},
      {kVerifyCOBill,
       "CVerifyCOBillDlg",
       {.type = 6, .relation = b.relation, .descript = "寄售", .rows = {row(2, b.area1, b.goods1, 3)}},
       {"admin|华东商贸|经办甲|寄售|-", "一号库 螺丝钉 M4 盒  3 "}},
      {kVerifyABill,
       "CVerifyABillDlg",
       {.type = 9, .descript = "调库", .rows = {row(2, b.area2, b.goods1, 6), row(1, b.area1, b.goods1, 6)}},
       {"admin|-|经办甲|调库|-", "二号库 螺丝钉 M4 盒  6 ", "一号库 螺丝钉 M4 盒 6  "}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.className);
    const std::vector<_SAS_BILLROWREC> rows = MakeBill(c.bill);
    ASSERT_FALSE(rows.empty());
    server.server().ClearNotices();
    const int result = Run(rows, [&](VerifyAt& d) {
      EXPECT_STREQ(d->kind().className, c.className);
      EXPECT_EQ(d->windowTitle(), Q(c.kind.caption));
      EXPECT_EQ(Screen(d), c.screen);
      d.Click(IDC_VERIFY_CONFIRM);
    });
    EXPECT_EQ(result, ui::IDOK);
    EXPECT_TRUE(StillPending(rows).empty());
    EXPECT_EQ(server.server().Notices(), (std::vector<int>{133, 134, 135}));
  }
}

// Single-row mode hands one row over: it alone is shown, reloaded and verified.
TEST_F(VerifyBillDlgTest, ARowHandedOverAloneIsVerifiedAlone) {
  const std::vector<_SAS_BILLROWREC> rows =
      MakeBill({.type = 4,
                .rows = {BillLine(1, b.area1, b.goods1, 1), BillLine(1, b.area1, b.goods2, 2),
                         BillLine(2, b.area2, b.goods1, 3)}});
  ASSERT_EQ(rows.size(), 3u);
  const int result = Run({rows[1]}, [&](VerifyAt& d) {
    ui::DeliverNotice(wire::NOTICE_MEMBERS);  // any notice reloads: still the one row
    ui::testing::ProcessEventsFor(50);
    EXPECT_EQ(d.RowCount(IDC_VERIFY_DETAILS), 1);
    EXPECT_EQ(d.RowCount(IDC_VERIFY_PERSON), 1);
    d.Click(IDC_VERIFY_CONFIRM);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(StillPending(rows), (std::vector<std::string>{rows[0].BillId, rows[2].BillId}));
}

struct KeeperCase {
  const char* name;
  BillPlan bill;
  std::function<void(VerifyBillDlgTest&, VerifyAt&, const std::vector<_SAS_BILLROWREC>&)> act;
  QStringList messages;  // {0} is the bill's first row id
  int result;
  bool stillPending;
  std::function<void(VerifyBillDlgTest&)> beforeOpening = {};
};

// The keeper's cases: none may verify what was not confirmed, or close as if verified.
TEST_F(VerifyBillDlgTest, NothingIsVerifiedButWhatTheKeeperConfirmed) {
  const auto confirmAndLeave = [](VerifyBillDlgTest&, VerifyAt& d, const std::vector<_SAS_BILLROWREC>&) {
    const std::vector<std::string> before = Screen(d);
    d.Click(IDC_VERIFY_CONFIRM);
    EXPECT_EQ(Screen(d), before);  // the dialog stays as it was
    d.Click(IDC_VERIFY_EXIT);
  };
  const std::vector<KeeperCase> cases = {
      {"a bill deleted meanwhile: the notice empties the dialog, confirming sends nothing",
       {.type = 6, .relation = b.relation, .descript = "寄售", .rows = {BillLine(2, b.area1, b.goods1, 1)}},
       [](VerifyBillDlgTest& t, VerifyAt& d, const std::vector<_SAS_BILLROWREC>& rows) {
         clientui::ClientSession maker =
             clientui::testing::SignInClient(t.server.server().requestPort(), "admin", "pw", '2');
         const std::vector<std::string> ids = {rows[0].BillId};
         ASSERT_EQ(clientnet::RequestBillDelete(maker.para, &ids).status, 0);
         ui::DeliverNotice(wire::NOTICE_BILLS);
         ASSERT_TRUE(ui::testing::WaitUntil([&] { return d.RowCount(IDC_VERIFY_DETAILS) == 0; }));
         EXPECT_EQ(Screen(d), std::vector<std::string>{"||||-"});
         d.Click(IDC_VERIFY_CONFIRM);
         d.Click(IDC_VERIFY_EXIT);
       },
       {Q("单据已经被删除，无法审核！")},
       ui::IDCANCEL,
       false},
      {"a purchase bill deleted meanwhile is refused the same way (no empty verification)",
       {.type = 1, .relation = b.supplier, .rows = {BillLine(1, b.area1, b.goods1, 1, "1.00")}},
       [](VerifyBillDlgTest& t, VerifyAt& d, const std::vector<_SAS_BILLROWREC>& rows) {
         clientui::ClientSession maker =
             clientui::testing::SignInClient(t.server.server().requestPort(), "admin", "pw", '2');
         const std::vector<std::string> ids = {rows[0].BillId};
         ASSERT_EQ(clientnet::RequestBillDelete(maker.para, &ids).status, 0);
         ui::DeliverNotice(wire::NOTICE_BILLS);
         ASSERT_TRUE(ui::testing::WaitUntil([&] { return d.RowCount(IDC_VERIFY_DETAILS) == 0; }));
         EXPECT_EQ(Screen(d), std::vector<std::string>{"||||"});  // the total cleared too
         d.Click(IDC_VERIFY_CONFIRM);
         d.Click(IDC_VERIFY_EXIT);
       },
       {Q("单据已经被删除，无法审核！")},
       ui::IDCANCEL,
       false},
      {"an out quantity above the stock: the server's text, the dialog stays with its rows",
       {.type = 2, .relation = b.relation, .rows = {BillLine(2, b.area1, b.goods1, 50, "500.00")}},
       confirmAndLeave,
       {Q("单据号<{0}>：出库数量大于库存数量！")},
       ui::IDCANCEL,
       true},
      {"Enter does nothing",
       {.type = 3, .rows = {BillLine(1, b.area1, b.goods1, 1)}},
       [](VerifyBillDlgTest&, VerifyAt& d, const std::vector<_SAS_BILLROWREC>&) {
         d.Get(IDC_VERIFY_CONFIRM)->setFocus();
         d.PressEnter();
         ui::testing::ProcessEventsFor(50);
         EXPECT_TRUE(d->isVisible());
         d.PressEnter(IDC_VERIFY_DETAILS);
         ui::testing::ProcessEventsFor(50);
         EXPECT_TRUE(d->isVisible());
         d.Click(IDC_VERIFY_EXIT);
       },
       {},
       ui::IDCANCEL,
       true},
      {"Escape leaves",
       {.type = 9, .rows = {BillLine(2, b.area2, b.goods1, 1), BillLine(1, b.area1, b.goods1, 1)}},
       [](VerifyBillDlgTest&, VerifyAt& d, const std::vector<_SAS_BILLROWREC>&) { d.PressEscape(); },
       {},
       ui::IDCANCEL,
       true},
      {"a failed load shows its text, keeps the bill, and the confirmation loads again before verifying",
       {.type = 4, .rows = {BillLine(1, b.area1, b.goods1, 2)}},
       [](VerifyBillDlgTest& t, VerifyAt& d, const std::vector<_SAS_BILLROWREC>&) {
         const std::vector<std::string> before = Screen(d);
         clientnet::SetParaText(t.keeper.para.Password, "wrong");
         ui::DeliverNotice(wire::NOTICE_SESSION);
         ASSERT_TRUE(ui::testing::WaitUntil([&] { return t.driver.Messages().Count() == 1; }));
         EXPECT_EQ(Screen(d), before);
         EXPECT_TRUE(d.Get<clientui::CListCtrlEx>(IDC_VERIFY_DETAILS)->IsUnread()) << "rows shown as if read again";
         clientnet::SetParaText(t.keeper.para.Password, "pw");
         d.Click(IDC_VERIFY_CONFIRM);
       },
       {Q("密码不正确！")},
       ui::IDOK,
       false},
      {"a bill changed while its reload failed: the confirmation shows it as it is now and asks again",
       {.type = 4, .rows = {BillLine(1, b.area1, b.goods1, 2), BillLine(1, b.area1, b.goods2, 1)}},
       [](VerifyBillDlgTest& t, VerifyAt& d, const std::vector<_SAS_BILLROWREC>& rows) {
         ASSERT_EQ(d.RowCount(IDC_VERIFY_DETAILS), 2);
         clientnet::SetParaText(t.keeper.para.Password, "wrong");
         ui::DeliverNotice(wire::NOTICE_SESSION);
         ASSERT_TRUE(ui::testing::WaitUntil([&] { return t.driver.Messages().Count() == 1; }));
         clientui::ClientSession maker =
             clientui::testing::SignInClient(t.server.server().requestPort(), "admin", "pw", '2');
         const std::vector<std::string> second = {rows[1].BillId};
         ASSERT_EQ(clientnet::RequestBillDelete(maker.para, &second).status, 0);
         clientnet::SetParaText(t.keeper.para.Password, "pw");
         d.Click(IDC_VERIFY_CONFIRM);
         ASSERT_TRUE(d->isVisible()) << "verified a bill other than the one shown";
         EXPECT_EQ(d.RowCount(IDC_VERIFY_DETAILS), 1);
         EXPECT_FALSE(t.Verified());
         d.Click(IDC_VERIFY_CONFIRM);
       },
       {Q("密码不正确！"), Q("单据已经发生变化，请核实！")},
       ui::IDOK,
       false},
  };
  for (const KeeperCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<_SAS_BILLROWREC> rows = MakeBill(c.bill);
    ASSERT_FALSE(rows.empty());
    server.server().ClearNotices();
    driver.Messages().Clear();
    if (c.beforeOpening) c.beforeOpening(*this);
    const int result = Run(rows, [&](VerifyAt& d) { c.act(*this, d, rows); });
    EXPECT_EQ(result, c.result);
    QStringList expected;
    for (const QString& m : c.messages) expected << QString(m).replace("{0}", QString::fromStdString(rows[0].BillId));
    EXPECT_EQ(driver.Messages().Texts(), expected);
    EXPECT_EQ(!StillPending(rows).empty(), c.stillPending);
    EXPECT_EQ(Verified(), c.result == ui::IDOK);
  }
}

// The dialog opened while its bill could not be read showed an empty bill, and its first
// confirmation once the server answered said "单据已经发生变化，请核实！" of a bill nobody had
// changed. A read that fails, refused or unanswered, is said and the dialog does not open;
// opened again once the server answers, it shows the bill and one confirmation verifies it.
TEST_F(VerifyBillDlgTest, ABillThatCannotBeReadIsSaidAndTheDialogDoesNotOpen) {
  velk::testing::HoldingProxy proxy(server.server().requestPort());
  keeper.para.RequestPort = proxy.port();
  const std::vector<_SAS_BILLROWREC> rows =
      MakeBill({.type = 1, .relation = b.supplier, .rows = {BillLine(1, b.area1, b.goods1, 3, "30.00")}});
  ASSERT_FALSE(rows.empty());
  const struct {
    const char* name;
    std::function<void()> fail, mend;
    QStringList messages;
  } cases[] = {
      {"refused",
       [&] { clientnet::SetParaText(keeper.para.Password, "wrong"); },
       [&] { clientnet::SetParaText(keeper.para.Password, "pw"); },
       {Q("密码不正确！")}},
      {"the server silent", [&] { proxy.Freeze(true); }, [&] { proxy.Freeze(false); }, {Q(clientnet::MSG_NO_RESPONSE)}},
  };
  keeper.para.TimeOut = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    driver.Messages().Clear();
    server.server().ClearNotices();
    c.fail();
    std::unique_ptr<CVerifyBillDlg> dlg = MakeVerifyBillDlg(rows.front().BusinessType, nullptr, keeper.para, rows);
    ASSERT_NE(dlg, nullptr);
    ui::testing::ShowWatch watch(dlg.get());
    EXPECT_EQ(dlg->DoModal(), ui::IDCANCEL);
    EXPECT_FALSE(watch.shown) << "an empty bill offered for verification";
    EXPECT_EQ(driver.Messages().Texts(), c.messages);
    c.mend();
    driver.Messages().Clear();
  }
  const int result = Run(rows, [&](VerifyAt& d) {
    EXPECT_EQ(Screen(d),
              (std::vector<std::string>{"admin|北方工厂|经办甲|测试单据|30.00", "一号库 螺丝钉 M4 盒 3 10.00 30.00 "}));
    d.Click(IDC_VERIFY_CONFIRM);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_TRUE(driver.Messages().Texts().isEmpty());
  EXPECT_TRUE(StillPending(rows).empty());
}

// The lost verification's words when the connection closed with no answer: it was said as a
// time-out.
constexpr const char* kVerifyClosedWithoutAnswerText =
    "网络通讯错误：连接已断开，未收到应答！单据可能已经审核，请先查看再决定是否重新审核。";

// A bill gone from the pending rows because it was verified was refused as deleted
// ("单据已经被删除，无法审核！"): one another keeper verified while the dialog was open, and one
// this dialog verified whose answer was lost, confirmed again once the notice had emptied the
// dialog. Confirmed again before any notice, the server's refusal called it changed
// ("单据已经发生变化，请核实！"), and the lost answer's box spoke of saving. Each is said to be
// verified, the lost answer in the words of a verification; nothing is verified twice, and
// the dialog stays.
TEST_F(VerifyBillDlgTest, ABillGoneBecauseItWasVerifiedIsSaidToBeVerifiedNotDeleted) {
  velk::testing::HoldingProxy proxy(server.server().requestPort());
  const auto loseTheAnswer = [&](VerifyAt& d, const std::vector<_SAS_BILLROWREC>&) {
    const int held = proxy.HeldAnswers();
    proxy.HoldAnswersOf({wire::REQ_BILL_VERIFY});
    d.Click(IDC_VERIFY_CONFIRM);
    proxy.HoldAnswersOf({});
    ASSERT_EQ(proxy.HeldAnswers() - held, 1);
  };
  const auto closeTheConnection = [&](VerifyAt& d, const std::vector<_SAS_BILLROWREC>& rows) {
    proxy.CloseHeld(true);
    loseTheAnswer(d, rows);
    proxy.CloseHeld(false);
  };
  const auto verifiedByAnotherKeeper = [&](VerifyAt&, const std::vector<_SAS_BILLROWREC>& rows) {
    ASSERT_FALSE(server.make().VerifyBill({rows[0].BillId, rows[1].BillId}, b.keeper).empty());
  };
  const struct {
    const char* name;
    std::function<void(VerifyAt&, const std::vector<_SAS_BILLROWREC>&)> verify;
    bool notice;        // the notice of the verification comes before the second confirmation
    int verifiesAgain;  // 32101 sent by the second confirmation
    QStringList messages;
  } cases[] = {
      {"verified by another keeper", verifiedByAnotherKeeper, true, 0, {Q(kBillVerifiedText)}},
      {"verified by this dialog, its answer lost",
       loseTheAnswer,
       true,
       0,
       {Q(kVerifyAnswerLostText), Q(kBillVerifiedText)}},
      {"verified by this dialog, the connection closed with no answer",
       closeTheConnection,
       true,
       0,
       {Q(kVerifyClosedWithoutAnswerText), Q(kBillVerifiedText)}},
      {"verified by another keeper, no notice yet", verifiedByAnotherKeeper, false, 1, {Q(kBillVerifiedText)}},
      {"verified by this dialog, its answer lost, no notice yet",
       loseTheAnswer,
       false,
       1,
       {Q(kVerifyAnswerLostText), Q(kBillVerifiedText)}},
  };
  keeper.para.RequestPort = proxy.port();
  keeper.para.TimeOut = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<_SAS_BILLROWREC> rows =
        MakeBill({.type = 4, .rows = {BillLine(1, b.area1, b.goods1, 2), BillLine(1, b.area1, b.goods2, 1)}});
    ASSERT_EQ(rows.size(), 2u);
    driver.Messages().Clear();
    const int result = Run(rows, [&](VerifyAt& d) {
      c.verify(d, rows);
      if (c.notice) {
        ui::DeliverNotice(wire::NOTICE_BILLS);
        ASSERT_TRUE(ui::testing::WaitUntil([&] { return d.RowCount(IDC_VERIFY_DETAILS) == 0; }));
      }
      const int verifies = proxy.Requests(wire::REQ_BILL_VERIFY);
      d.Click(IDC_VERIFY_CONFIRM);
      EXPECT_EQ(proxy.Requests(wire::REQ_BILL_VERIFY) - verifies, c.verifiesAgain);
      EXPECT_TRUE(d->isVisible());
      d.Click(IDC_VERIFY_EXIT);
    });
    EXPECT_EQ(result, ui::IDCANCEL);
    EXPECT_EQ(driver.Messages().Texts(), c.messages);
    EXPECT_TRUE(StillPending(rows).empty());
  }
}

// A confirmation the server refuses as changed where the bill was not verified (a row
// deleted meanwhile, before any notice) still says the server's words: only a bill found
// among the verified rows is said to be verified.
TEST_F(VerifyBillDlgTest, ABillChangedButNotVerifiedIsStillSaidToHaveChanged) {
  const std::vector<_SAS_BILLROWREC> rows =
      MakeBill({.type = 4, .rows = {BillLine(1, b.area1, b.goods1, 2), BillLine(1, b.area1, b.goods2, 1)}});
  ASSERT_EQ(rows.size(), 2u);
  const int result = Run(rows, [&](VerifyAt& d) {
    clientui::ClientSession maker = clientui::testing::SignInClient(server.server().requestPort(), "admin", "pw", '2');
    const std::vector<std::string> second = {rows[1].BillId};
    ASSERT_EQ(clientnet::RequestBillDelete(maker.para, &second).status, 0);
    d.Click(IDC_VERIFY_CONFIRM);
    EXPECT_TRUE(d->isVisible());
    d.Click(IDC_VERIFY_EXIT);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(driver.Messages().Texts(), QStringList{Q(kBillChangedText)});
}

// The trade dialog as the keeper sees it, for the screenshot: a red-ink row in red.
TEST_F(VerifyBillDlgTest, TheTradeDialogShowsItsBillForTheScreenshot) {
  const std::vector<_SAS_BILLROWREC> rows =
      MakeBill({.type = 2,
                .relation = b.relation,
                .paymentMode = 4,
                .descript = "批发给华东商贸",
                .rows = {BillLine(2, b.area1, b.goods1, 4, "60.00"), BillLine(2, b.area2, b.goods2, 2, "18.50"),
                         BillLine(2, b.area2, b.goods1, -1, "-15.00")}});
  Run(rows, [](VerifyAt& d) {
    d->resize(760, 420);
    EXPECT_EQ(Shown(d, IDC_VERIFY_TOTAL), "63.50");
    EXPECT_FALSE(d.SaveScreenshot("verify_sales_bill_dlg").isEmpty());
    d.Click(IDC_VERIFY_EXIT);
  });
}

}  // namespace
}  // namespace velk::warehouse
