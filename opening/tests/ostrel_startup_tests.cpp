// ostrel's start-up function (what its main calls) in the test process, offscreen, against
// the built kestrune as a process whose accounts are not established: the login or the
// launcher's command line, and the road of a new set of books from there to the
// establishing of the accounts.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>
#include <QToolTip>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "clientnet/login_requests.h"
#include "clientnet/net_transact.h"
#include "clientnet/ui/login_dlg.h"
#include "dialog_steps.h"
#include "opening/ledger_dlg_parts.h"
#include "opening/opening_ids.h"
#include "opening/opening_platform_dlg.h"
#include "opening/ostrel_startup.h"
#include "opening/start_accounts_dlg.h"
#include "opening_books.h"
#include "platform/ui/cell_text.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/testing/holding_proxy.h"
#include "server/testing/kestrune_process.h"
#include "server/testing/temp_folder.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::opening {
namespace {

using namespace wire;
using namespace testing;  // the ledger dialogs' inputs and records
using ui::testing::DialogAt;
using velk::testing::KestruneProcess;

constexpr const char* kNotEstablished = "系统还没有财务建帐，不能登录！";

// One ledger as the user records it from the main dialog: its list, the inputs of its
// dialog, and the row the server then lists (five ids, four numbers).
struct LedgerCase {
  int ledger;
  int list;
  std::vector<Give> inputs;
  std::function<std::string(const OpeningRecords&)> stored;
};

std::string Stored(int ledger, int sub, int member, int relation, int goods, const char* numbers) {
  return std::to_string(ledger) + " " + std::to_string(sub) + " " + std::to_string(member) + " " +
         std::to_string(relation) + " " + std::to_string(goods) + " " + numbers;
}

std::string Stored(const clientnet::_OPENING_ROW& r) {
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "%.2f %d %d %.2f", r.SumofMoney, r.Amount, r.AmtPeriod, r.SalvageValue);
  return Stored(r.LedgerId, r.SubId, r.MemberId, r.BsRelationId, r.InventoryId, numbers);
}

// Assets 3787.50; liabilities 1567.00 and equity 2110.00 leave 110.50 unbalanced.
std::vector<LedgerCase> SeventeenLedgers() {
  using R = OpeningRecords;
  const int A = IDC_ASSET_LIST, L = IDC_LIABILITY_LIST, E = IDC_EQUITY_LIST;
  const auto amount = [](const char* v) { return TypeInto(IDC_AMOUNT, v); };
  const auto relation = PickWith(IDC_SELECT_KEY, kRelationPath);
  const auto supplier = PickWith(IDC_SELECT_KEY, kSupplierPath);
  return {
      {LEDGER_CASH,
       A,
       {ChooseItem("现金柜"), amount("100")},
       [](const R& r) { return Stored(1001, r.cash, 0, 0, 0, "100.00 0 0 0.00"); }},
      {LEDGER_BANK,
       A,
       {ChooseItem("基本户"), amount("2000")},
       [](const R& r) { return Stored(1002, r.bank, 0, 0, 0, "2000.00 0 0 0.00"); }},
      {LEDGER_RECEIVABLE,
       A,
       {relation, amount("300")},
       [](const R& r) { return Stored(1122, 0, 0, r.relation, 0, "300.00 0 0 0.00"); }},
      {LEDGER_PREPAYMENT,
       A,
       {supplier, amount("40")},
       [](const R& r) { return Stored(1123, 0, 0, r.supplier, 0, "40.00 0 0 0.00"); }},
      {LEDGER_OTHER_RECEIVABLE,
       A,
       {PickWith(IDC_SELECT_KEY, kHandlerPath), amount("5")},
       [](const R& r) { return Stored(1221, 0, r.handler, 0, 0, "5.00 0 0 0.00"); }},
      {LEDGER_CONSIGNED_OUT,
       A,
       {ChooseItem("一号库"), relation, PickWith(IDC_SELECT_GOODS, kGoods1Path), TypeInto(IDC_QUANTITY, "5"),
        amount("12.5")},
       [](const R& r) { return Stored(1261, r.area1, 0, r.relation, r.goods1, "12.50 5 0 0.00"); }},
      {LEDGER_STOCK,
       A,
       {ChooseItem("二号库"), PickWith(IDC_SELECT_GOODS, kGoods2Path), TypeInto(IDC_QUANTITY, "10"), amount("30")},
       [](const R& r) { return Stored(1405, r.area2, 0, 0, r.goods2, "30.00 10 0 0.00"); }},
      {LEDGER_DEFERRED,
       A,
       {ChooseItem("预付房租"), PickMember(kHandlerPath), amount("1200")},
       [](const R& r) { return Stored(1472, r.rent, r.handler, 0, 0, "1200.00 0 0 0.00"); }},
      {LEDGER_FIXED_ASSET,
       A,
       {ChooseItem("货车"), PickMember(kHandlerPath), TypeInto(IDC_QUANTITY, "3"), amount("100")},
       [](const R& r) { return Stored(1601, r.truck, r.handler, 0, 0, "100.00 3 0 33.33"); }},
      {LEDGER_LOAN,
       L,
       {relation, amount("1000")},
       [](const R& r) { return Stored(2001, 0, 0, r.relation, 0, "1000.00 0 0 0.00"); }},
      {LEDGER_PAYABLE,
       L,
       {supplier, amount("500")},
       [](const R& r) { return Stored(2202, 0, 0, r.supplier, 0, "500.00 0 0 0.00"); }},
      {LEDGER_ADVANCE_RECEIPT,
       L,
       {relation, amount("60")},
       [](const R& r) { return Stored(2203, 0, 0, r.relation, 0, "60.00 0 0 0.00"); }},
      {LEDGER_OTHER_PAYABLE,
       L,
       {PickWith(IDC_SELECT_KEY, {"业务关系分类目录", "北方工厂"}), amount("7")},
       [](const R& r) { return Stored(2241, 0, 0, r.supplier, 0, "7.00 0 0 0.00"); }},
      {LEDGER_PAID_IN_CAPITAL,
       E,
       {amount("2000")},
       [](const R&) { return Stored(4001, 0, 0, 0, 0, "2000.00 0 0 0.00"); }},
      {LEDGER_CURRENT_PROFIT, E, {amount("100")}, [](const R&) { return Stored(4103, 0, 0, 0, 0, "100.00 0 0 0.00"); }},
      {LEDGER_PROFIT_DIST, E, {amount("10")}, [](const R&) { return Stored(4104, 0, 0, 0, 0, "10.00 0 0 0.00"); }},
      {LEDGER_CONSIGNED_IN,
       IDC_CONSIGNIN_LIST,
       {PickWith(IDC_SELECT_GOODS, kGoods1Path), TypeInto(IDC_QUANTITY, "3"), relation, ChooseItem("一号库")},
       [](const R& r) { return Stored(1271, r.area1, 0, r.relation, r.goods1, "0.00 3 0 0.00"); }},
  };
}

// ---- the main dialog as a user meets it ----

class Platform {
 public:
  explicit Platform(DialogAt<COpeningPlatformDlg>& d) : d_(d) {}

  // The row of the ledger's head line in its list.
  int HeadRow(int list, int ledger) const {
    std::string name;
    for (const LedgerEntry& l : d_.dialog().Ledgers())
      if (l.LedgerId == ledger) name = l.LedgerName;
    const QString head = QString::fromStdString("【" + name + "】 合计：");
    for (int row = 0; row < d_.RowCount(list); ++row)
      if (d_.CellText(list, row, 0) == head) return row;
    ADD_FAILURE() << "no head line of " << ledger;
    return 0;
  }
  // The head line of the ledger and its detail lines, "name|money|note" each.
  std::vector<std::string> Lines(int list, int ledger) const {
    std::vector<std::string> lines;
    for (int row = HeadRow(list, ledger); row < d_.RowCount(list); ++row) {
      const QString name = d_.CellText(list, row, 0);
      if (!lines.empty() && name.startsWith(QStringLiteral("【"))) break;
      lines.push_back((name + "|" + d_.CellText(list, row, 1) + "|" + d_.CellText(list, row, 2)).toStdString());
    }
    return lines;
  }
  QAbstractItemView* View(int list) const { return d_.Get<QAbstractItemView>(list); }
  // Whether the cell shows its text whole, not the mark or cut short.
  bool Whole(int list, int row, int column) const {
    return ui::CellShowsWhole(*View(list), View(list)->model()->index(row, column));
  }
  QString Note(int ledger) const {
    for (const LedgerEntry& l : d_.dialog().Ledgers())
      if (l.LedgerId == ledger) return QString::fromStdString(l.Note);
    return {};
  }
  QPoint RowPoint(int list, int row, int column = 0) const {
    return View(list)->visualRect(View(list)->model()->index(row, column)).center();
  }
  void RightClick(int list, int row) const {
    const QPoint at = RowPoint(list, row);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, View(list)->viewport()->mapToGlobal(at));
    QApplication::sendEvent(View(list)->viewport(), &event);
  }
  // A double-click anywhere on the list, rows or not.
  void DoubleClickList(int list) const {
    const QPointF at(5, View(list)->viewport()->height() - 5);
    QMouseEvent event(QEvent::MouseButtonDblClick, at, View(list)->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View(list)->viewport(), &event);
  }
  QString ToolTipAt(int list, int row, int column = 0) const {
    const QPoint at = RowPoint(list, row, column);
    QHelpEvent event(QEvent::ToolTip, at, View(list)->viewport()->mapToGlobal(at));
    QApplication::sendEvent(View(list)->viewport(), &event);
    return QToolTip::text();
  }

 private:
  DialogAt<COpeningPlatformDlg>& d_;
};

class OstrelStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.AddAdministrator("admin", "pw")) << server.lastError();
    ASSERT_TRUE(server.Start()) << server.Output();
    admin.SetPort(server.requestPort());
    ASSERT_EQ(admin.Login(), 1) << admin.lastMessage();
    ids = MakeOpeningRecords(make);
    para = OstrelPara(admin, server.notifyPort());
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(settingsDir, ec);
  }
  // Signs in through the login dialog, as the user would type it.
  void SignInThroughTheLogin() {
    driver.OnNext<clientui::CLoginDlg>([this](auto& d) {
      d.SetText(clientui::IDC_LOGIN_SERVER, "127.0.0.1");
      d.SetText(clientui::IDC_LOGIN_REQUEST_PORT, QString::number(server.requestPort()));
      d.SetText(clientui::IDC_LOGIN_NOTIFY_PORT, QString::number(server.notifyPort()));
      d.SetText(clientui::IDC_LOGIN_USER, "admin");
      d.SetText(clientui::IDC_LOGIN_PASSWORD, "pw");
      d.Click(ui::IDOK);
    });
  }
  int RunOstrelWithoutArguments() {
    char name[] = "ostrel";
    char* argv[] = {name, nullptr};
    std::istringstream in;
    std::ostringstream err;
    const int code = RunOstrel(1, argv, in, err, settingsDir + "/velk.ini");
    EXPECT_EQ(err.str(), "");
    return code;
  }
  // ostrel started by a launcher: the seven arguments with the request port and the time-out
  // in seconds given.
  int RunOstrelAsLaunched(std::uint16_t requestPort, int timeOut) {
    std::vector<std::string> texts = {
        "ostrel", "127.0.0.1", std::to_string(requestPort), std::to_string(admin.memberId()),
        "admin",  "-",         std::to_string(timeOut),     admin.timestamp()};
    std::vector<char*> argv;
    for (std::string& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);
    std::istringstream in("pw\n");
    std::ostringstream err;
    const int code = RunOstrel(static_cast<int>(texts.size()), argv.data(), in, err, settingsDir + "/velk.ini");
    EXPECT_EQ(err.str(), "");
    return code;
  }
  int BillClientLogin() {
    velk::testing::ServerSession bills = server.Session("admin", "pw", '2');
    const int status = bills.Login();
    lastMessage = bills.lastMessage();
    return status;
  }

  QApplication* app = ui::testing::App();
  KestruneProcess server;
  velk::testing::ServerSession admin{0, "admin", "pw", '4'};  // its port once the server runs
  BooksBuilder make{admin};
  OpeningRecords ids;
  clientnet::_NETSERVICE_PARA para;
  std::string settingsDir = velk::testing::MakeTempFolder("ostrel-settings");
  std::string lastMessage;
  DialogDriver driver;
};

// The launcher's seven arguments sign in without the login dialog, and the session then holds
// what 91001 answers beyond them: the user's member style and the server's notification
// port. Any other number of arguments opens the login dialog and reads nothing from
// standard input.
TEST_F(OstrelStartupTest, SevenArgumentsSignInWithoutTheLoginAndAnyOtherNumberOpensIt) {
  std::uint8_t style = 0;
  int notifyPort = 0;
  ASSERT_EQ(clientnet::RequestLogin(para, nullptr, nullptr, nullptr, nullptr, &style, &notifyPort).status, 1);
  ASSERT_NE(style, 0);
  ASSERT_EQ(notifyPort, server.notifyPort());
  const std::vector<std::string> seven = {
      "127.0.0.1",      std::to_string(server.requestPort()), std::to_string(admin.memberId()), "admin", "-", "30",
      admin.timestamp()};
  std::vector<std::string> eight = seven;
  eight.push_back("30");
  const struct {
    std::vector<std::string> args;
    bool login;
  } cases[] = {
      {{}, true},
      {{seven.begin(), seven.end() - 1}, true},
      {seven, false},
      {eight, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.size());
    if (c.login) {
      driver.OnNext<clientui::CLoginDlg>([](DialogAt<clientui::CLoginDlg>& d) { d.Click(ui::IDCANCEL); });
    } else {
      driver.OnNext<COpeningPlatformDlg>([&](DialogAt<COpeningPlatformDlg>& d) {
        const clientnet::_NETSERVICE_PARA& session = NetPara();
        EXPECT_EQ(session.MemberId, admin.memberId());
        EXPECT_EQ(session.MemberStyle, style);
        EXPECT_EQ(session.NotifyPort, server.notifyPort());
        d.Click(ui::IDCANCEL);
      });
    }
    std::vector<std::string> texts = {"ostrel"};
    texts.insert(texts.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);
    std::istringstream in("pw\n");
    std::ostringstream err;
    EXPECT_EQ(RunOstrel(static_cast<int>(texts.size()), argv.data(), in, err, settingsDir + "/velk.ini"), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(driver.AllDone());
    std::string unread;
    EXPECT_EQ(std::getline(in, unread) && unread == "pw", c.login);
  }
}

// From the login to all seventeen ledgers recorded through their dialogs: each stores the
// row entered; the main dialog then shows the head sums, the detail lines of every
// expanded ledger, the three totals and the goods held for others; a row taken back is
// gone from the server until "添加" stores it again.
TEST_F(OstrelStartupTest, EveryLedgerIsRecordedFromTheMainDialog) {
  ASSERT_NE(BillClientLogin(), 1);
  EXPECT_EQ(lastMessage, kNotEstablished);
  const std::vector<LedgerCase> ledgers = SeventeenLedgers();
  SignInThroughTheLogin();
  driver.OnNext<COpeningPlatformDlg>([&](DialogAt<COpeningPlatformDlg>& d) {
    const Platform main(d);
    EXPECT_EQ(d.dialog().windowTitle(), "初始建帐平台");
    for (const LedgerCase& c : ledgers) {
      SCOPED_TRACE(c.ledger);
      driver.OnNext<ui::CDialog>([&](DialogAt<ui::CDialog>& l) {
        for (const Give& give : c.inputs) give(driver, l);
        const bool equity = c.list == IDC_EQUITY_LIST;
        l.Click(equity ? ui::IDOK : IDC_ADD);
        if (!equity) l.Click(ui::IDCANCEL);
      });
      if (c.list == IDC_CONSIGNIN_LIST) {
        main.DoubleClickList(c.list);
      } else {
        d.DoubleClickRow(c.list, main.HeadRow(c.list, c.ledger));
      }
      EXPECT_TRUE(driver.AllDone());
      const std::vector<clientnet::_OPENING_ROW> rows = ListedRows(para, c.ledger);
      ASSERT_EQ(rows.size(), 1u) << driver.Messages().Texts().join("|").toStdString();
      EXPECT_EQ(Stored(rows[0]), c.stored(ids));
    }
    EXPECT_TRUE(driver.Messages().Texts().isEmpty()) << driver.Messages().Texts().join("|").toStdString();

    // Heads and totals; every ledger with rows expanded by a right-click on its head.
    EXPECT_EQ(d.Text(IDC_ASSET_TOTAL), "合计：3787.50");
    EXPECT_EQ(d.Text(IDC_LIABILITY_TOTAL), "合计：1567.00");
    EXPECT_EQ(d.Text(IDC_EQUITY_TOTAL), "合计：2110.00");
    const struct {
      int list, ledger;
      std::vector<std::string> lines;
    } expanded[] = {
        {IDC_ASSET_LIST, 1001, {"【现金】 合计：|100.00|", "  现金柜|100.00|"}},
        {IDC_ASSET_LIST, 1002, {"【银行存款】 合计：|2000.00|", "  基本户|2000.00|"}},
        {IDC_ASSET_LIST, 1122, {"【应收帐款与票据】 合计：|300.00|", "  华东商贸|300.00|"}},
        {IDC_ASSET_LIST, 1123, {"【预付帐款】 合计：|40.00|", "  北方工厂|40.00|"}},
        {IDC_ASSET_LIST, 1221, {"【其他应收款】 合计：|5.00|", "  经办甲|5.00|"}},
        {IDC_ASSET_LIST, 1261, {"【委托商品】 合计：|12.50|", "  华东商贸&螺丝钉[M4][盒]|12.50|5 X 2.50"}},
        {IDC_ASSET_LIST, 1405, {"【库存商品】 合计：|30.00|", "  开关[86型][个]|30.00|10 X 3.00"}},
        {IDC_ASSET_LIST, 1472, {"【待摊项目】 合计：|1200.00|", "  预付房租|1200.00|摊销期：0个月"}},
        {IDC_ASSET_LIST, 1601, {"【固定资产】 合计：|100.00|", "  货车|100.00|"}},
        {IDC_LIABILITY_LIST, 2001, {"【融资借款】 合计：|1000.00|", "  华东商贸|1000.00|"}},
        {IDC_LIABILITY_LIST, 2202, {"【应付帐款与票据】 合计：|500.00|", "  北方工厂|500.00|"}},
        {IDC_LIABILITY_LIST, 2203, {"【预收帐款】 合计：|60.00|", "  华东商贸|60.00|"}},
        {IDC_LIABILITY_LIST, 2241, {"【其他应付款】 合计：|7.00|", "  北方工厂|7.00|"}},
    };
    for (const auto& e : expanded) {
      SCOPED_TRACE(e.ledger);
      EXPECT_EQ(main.Lines(e.list, e.ledger).size(), 1u);
      main.RightClick(e.list, main.HeadRow(e.list, e.ledger));
      EXPECT_EQ(main.Lines(e.list, e.ledger), e.lines);
    }
    EXPECT_EQ(d.RowCount(IDC_ASSET_LIST), 18);  // nine ledgers, 1271 not among them
    EXPECT_EQ(main.Lines(IDC_EQUITY_LIST, 4104), std::vector<std::string>{"【利润分配】 合计：|10.00|"});
    EXPECT_EQ(d.RowCount(IDC_CONSIGNIN_LIST), 1);
    EXPECT_EQ(d.CellText(IDC_CONSIGNIN_LIST, 0, 0) + d.CellText(IDC_CONSIGNIN_LIST, 0, 1) +
                  d.CellText(IDC_CONSIGNIN_LIST, 0, 2) + d.CellText(IDC_CONSIGNIN_LIST, 0, 3),
              "华东商贸一号库螺丝钉[M4][盒]3");
    // The note of the line's ledger, for a detail line as for its head.
    EXPECT_EQ(main.ToolTipAt(IDC_ASSET_LIST, main.HeadRow(IDC_ASSET_LIST, 1001) + 1), "明细科目为现金帐户");
    d.SaveScreenshot("ostrel_main_dialog_expanded");
    // A second right-click folds the ledger again; one on a detail line does nothing.
    main.RightClick(IDC_ASSET_LIST, main.HeadRow(IDC_ASSET_LIST, 1002) + 1);
    EXPECT_EQ(main.Lines(IDC_ASSET_LIST, 1002).size(), 2u);
    main.RightClick(IDC_ASSET_LIST, main.HeadRow(IDC_ASSET_LIST, 1002));
    EXPECT_EQ(main.Lines(IDC_ASSET_LIST, 1002).size(), 1u);

    // A row taken back is deleted at once and waits in the editor; "添加" stores it again.
    driver.OnNext<ui::CDialog>([&](DialogAt<ui::CDialog>& l) {
      l.DoubleClickRow(IDC_ROW_LIST, 0);
      EXPECT_TRUE(ListedRows(para, 1001).empty());
      EXPECT_EQ(l.Text(IDC_SUBACC_COMBO), "现金柜");
      EXPECT_EQ(l.Text(IDC_AMOUNT), "100.00");
      l.Click(IDC_ADD);
      l.Click(ui::IDCANCEL);
    });
    d.DoubleClickRow(IDC_ASSET_LIST, main.HeadRow(IDC_ASSET_LIST, 1001));
    EXPECT_EQ(main.Lines(IDC_ASSET_LIST, 1001),
              (std::vector<std::string>{"【现金】 合计：|100.00|", "  现金柜|100.00|"}));
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(RunOstrelWithoutArguments(), 0);
  EXPECT_TRUE(driver.AllDone());
  const auto cash = ListedRows(para, 1001);
  ASSERT_EQ(cash.size(), 1u);
  EXPECT_EQ(Stored(cash[0]), Stored(1001, ids.cash, 0, 0, 0, "100.00 0 0 0.00"));
}

// The answer of 50241 lost once at the start: the main dialog showed 现金 at 0.00 and the
// assets' total 10,000.00 short, without a word. The loss is said once (the ledgers after it
// are not asked for), no ledger it left out shows a figure and no list a total; a right-click
// on 现金 fills the assets again, now answered.
TEST_F(OstrelStartupTest, AListWhoseAnswerWasLostAtTheStartIsSaidAndShowsNoTotal) {
  ASSERT_TRUE(make.AddOpening({LEDGER_CASH, ids.cash, 0, 0, 0, "10000.00"}));
  ASSERT_TRUE(make.AddOpening({LEDGER_BANK, ids.bank, 0, 0, 0, "67600.00"}));
  ASSERT_TRUE(make.AddOpening({LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "77600.00"}));
  velk::testing::HoldingProxy proxy(server.requestPort());
  proxy.HoldAnswersOf({REQ_OPENING_LIST});
  driver.OnNext<COpeningPlatformDlg>([&](DialogAt<COpeningPlatformDlg>& d) {
    const Platform main(d);
    EXPECT_EQ(driver.Messages().Texts(), QStringList{QString::fromUtf8(clientnet::MSG_ANSWER_TIMEOUT)});
    EXPECT_EQ(proxy.Requests(REQ_OPENING_LIST), 1);
    EXPECT_EQ(main.Lines(IDC_ASSET_LIST, LEDGER_CASH), std::vector<std::string>{"【现金】 合计：||"});
    EXPECT_EQ(main.Lines(IDC_ASSET_LIST, LEDGER_BANK), std::vector<std::string>{"【银行存款】 合计：||"});
    EXPECT_EQ(main.Lines(IDC_EQUITY_LIST, LEDGER_PAID_IN_CAPITAL), std::vector<std::string>{"【实收资本】 合计：||"});
    for (int total : {IDC_ASSET_TOTAL, IDC_LIABILITY_TOTAL, IDC_EQUITY_TOTAL}) EXPECT_EQ(d.Text(total), "") << total;
    d.SaveScreenshot("ostrel_main_dialog_after_a_lost_list");
    proxy.HoldAnswersOf({});
    main.RightClick(IDC_ASSET_LIST, main.HeadRow(IDC_ASSET_LIST, LEDGER_CASH));
    EXPECT_EQ(main.Lines(IDC_ASSET_LIST, LEDGER_CASH),
              (std::vector<std::string>{"【现金】 合计：|10000.00|", "  现金柜|10000.00|"}));
    EXPECT_EQ(d.Text(IDC_ASSET_TOTAL), "合计：77600.00");
    EXPECT_EQ(driver.Messages().Count(), 1);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(RunOstrelAsLaunched(proxy.port(), 1), 0);
  EXPECT_TRUE(driver.AllDone());
}

// Against a silent server a double-click on a ledger sent two requests of 10 s each, opened
// its dialog empty without a word, and filled the list again after it. One request, one box,
// no dialog, and the list is not asked for again: nothing changed.
TEST_F(OstrelStartupTest, ALedgerDoubleClickedOnASilentServerCostsOneTimeOutAndOpensNothing) {
  ASSERT_TRUE(make.AddOpening({LEDGER_CASH, ids.cash, 0, 0, 0, "10000.00"}));
  velk::testing::HoldingProxy proxy(server.requestPort());
  driver.OnNext<COpeningPlatformDlg>([&](DialogAt<COpeningPlatformDlg>& d) {
    const Platform main(d);
    ASSERT_TRUE(driver.Messages().Texts().isEmpty()) << driver.Messages().Texts().join("|").toStdString();
    proxy.Freeze(true);
    const int before = proxy.Connections();
    d.DoubleClickRow(IDC_ASSET_LIST, main.HeadRow(IDC_ASSET_LIST, LEDGER_CASH));
    EXPECT_EQ(proxy.Connections() - before, 1);
    EXPECT_EQ(driver.Messages().Texts(), QStringList{QString::fromUtf8(clientnet::MSG_NO_RESPONSE)});
    EXPECT_EQ(main.Lines(IDC_ASSET_LIST, LEDGER_CASH), std::vector<std::string>{"【现金】 合计：|10000.00|"});
    proxy.Freeze(false);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(RunOstrelAsLaunched(proxy.port(), 1), 0);
  EXPECT_TRUE(driver.AllDone());
}

// 初始数 was 74 px wide: a paid-in capital of 10,000,000.00 showed "###", and the dialog's
// tool tip, the ledger's note, took every tool tip of the lists, so the figure could not be
// read at all. The column holds the sums an enterprise opens with, to -9,999,999,999.99; a
// figure its column cannot hold (a column the user narrowed) shows the figure as its tool
// tip, and the rest of the line the note.
TEST_F(OstrelStartupTest, AnOpeningFigureIsShownWholeOrByItsToolTip) {
  ASSERT_TRUE(make.AddOpening({LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "10000000.00"}));
  ASSERT_TRUE(make.AddOpening({LEDGER_CASH, ids.cash, 0, 0, 0, "10000.00"}));
  // A row holds at most 13 characters of money; the sum of the goods in stock, four rows, 14.
  for (int area : {ids.area1, ids.area2})
    for (int goods : {ids.goods1, ids.goods2})
      ASSERT_TRUE(make.AddOpening({LEDGER_STOCK, area, 0, 0, goods, "-999999999.99", 1}));
  driver.OnNext<COpeningPlatformDlg>([&](DialogAt<COpeningPlatformDlg>& d) {
    const Platform main(d);
    const struct {
      int list, ledger;
      const char* figure;
    } figures[] = {{IDC_EQUITY_LIST, LEDGER_PAID_IN_CAPITAL, "10000000.00"},
                   {IDC_ASSET_LIST, LEDGER_STOCK, "-3999999999.96"},
                   {IDC_ASSET_LIST, LEDGER_CASH, "10000.00"}};
    for (const auto& f : figures) {
      SCOPED_TRACE(f.figure);
      const int row = main.HeadRow(f.list, f.ledger);
      EXPECT_EQ(d.CellText(f.list, row, 1), f.figure);
      EXPECT_TRUE(main.Whole(f.list, row, 1));
    }
    d.SaveScreenshot("ostrel_main_dialog_wide_figures");
    for (int list : {IDC_ASSET_LIST, IDC_EQUITY_LIST})
      d.Get<QTableView>(list)->horizontalHeader()->resizeSection(1, 40);
    const int cash = main.HeadRow(IDC_ASSET_LIST, LEDGER_CASH);
    ASSERT_FALSE(main.Note(LEDGER_CASH).isEmpty());
    EXPECT_EQ(main.ToolTipAt(IDC_ASSET_LIST, cash, 0), main.Note(LEDGER_CASH));
    for (const auto& f : figures) {
      SCOPED_TRACE(f.figure);
      const int row = main.HeadRow(f.list, f.ledger);
      EXPECT_FALSE(main.Whole(f.list, row, 1));
      EXPECT_EQ(main.ToolTipAt(f.list, row, 1), f.figure);
    }
    EXPECT_EQ(main.ToolTipAt(IDC_ASSET_LIST, cash, 2), main.Note(LEDGER_CASH));
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(RunOstrelAsLaunched(server.requestPort(), 10), 0);
  EXPECT_TRUE(driver.AllDone());
}

// One list lost at the start left every panel blank after it, and closing a ledger dialog
// filled only its own: the liabilities, the equity and the consigned goods stayed empty until
// a restart. The ledger table lost, every list was empty. The next fill that is answered (here
// the consigned goods' dialog, the one a user can open from an empty table) fills them all.
// Until then the title of each list without its answers says it was not read: an empty
// consigned-goods list passed for one without goods.
TEST_F(OstrelStartupTest, PanelsAFailureLeftEmptyAreFilledByTheNextAnsweredFill) {
  const auto unreadTitles = [](const QWidget& dialog) {
    int marked = 0;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
      marked += label->text().endsWith(QString::fromUtf8(kListUnreadMark)) ? 1 : 0;
    return marked;
  };
  ASSERT_TRUE(make.AddOpening({LEDGER_CASH, ids.cash, 0, 0, 0, "10000.00"}));
  ASSERT_TRUE(make.AddOpening({LEDGER_LOAN, 0, 0, ids.relation, 0, "500.00"}));
  ASSERT_TRUE(make.AddOpening({LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "9500.00"}));
  ASSERT_TRUE(make.AddOpening({LEDGER_CONSIGNED_IN, ids.area1, 0, ids.supplier, ids.goods1, "0.00", 3}));
  for (int lost : {REQ_OPENING_LIST, REQ_LEDGER_LIST}) {
    SCOPED_TRACE(lost);
    driver.Messages().Clear();
    velk::testing::HoldingProxy proxy(server.requestPort());
    proxy.HoldAnswersOf({lost});
    driver.OnNext<COpeningPlatformDlg>([&](DialogAt<COpeningPlatformDlg>& d) {
      const Platform main(d);
      EXPECT_EQ(driver.Messages().Count(), 1);
      EXPECT_EQ(d.Text(IDC_LIABILITY_TOTAL), "");
      EXPECT_EQ(d.RowCount(IDC_CONSIGNIN_LIST), 0);
      EXPECT_EQ(unreadTitles(d.dialog()), 4);  // the assets' first ledger lost, or the ledger table
      proxy.HoldAnswersOf({});
      driver.OnNext<ui::CDialog>([](auto& ledger) { ledger.Click(ui::IDCANCEL); });
      main.DoubleClickList(IDC_CONSIGNIN_LIST);
      EXPECT_EQ(d.Text(IDC_ASSET_TOTAL), "合计：10000.00");
      EXPECT_EQ(d.Text(IDC_LIABILITY_TOTAL), "合计：500.00");
      EXPECT_EQ(d.Text(IDC_EQUITY_TOTAL), "合计：9500.00");
      EXPECT_EQ(main.Lines(IDC_ASSET_LIST, LEDGER_CASH), std::vector<std::string>{"【现金】 合计：|10000.00|"});
      EXPECT_EQ(d.RowCount(IDC_CONSIGNIN_LIST), 1);
      EXPECT_EQ(unreadTitles(d.dialog()), 0);
      EXPECT_EQ(driver.Messages().Count(), 1);
      d.Click(ui::IDCANCEL);
    });
    EXPECT_EQ(RunOstrelAsLaunched(proxy.port(), 1), 0);
    EXPECT_TRUE(driver.AllDone());
  }
}

// Establishing from the main dialog: unbalanced openings are refused with the server's text
// and the dialog stays for another try; balanced ones are established; a second time is
// refused; then the other clients may sign in.
TEST_F(OstrelStartupTest, TheAccountsAreEstablishedOnceTheOpeningsBalance) {
  ASSERT_TRUE(make.AddOpening({LEDGER_CASH, ids.cash, 0, 0, 0, "100.00"}));
  ASSERT_TRUE(make.AddOpening({LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "90.00"}));
  SignInThroughTheLogin();
  driver.OnNext<COpeningPlatformDlg>([&](DialogAt<COpeningPlatformDlg>& d) {
    driver.OnNext<CStartAccountsDlg>([&](DialogAt<CStartAccountsDlg>& s) {
      s.Click(ui::IDOK);
      EXPECT_EQ(driver.Messages().Texts(), QStringList{"初始数据资产余额不等于负债和所有者权益余额之和，请检查！"});
      EXPECT_TRUE(s.dialog().isVisible());
      // The balance is set right in the equity dialog meanwhile (another user, say).
      ASSERT_TRUE(make.AddOpening({LEDGER_CURRENT_PROFIT, 0, 0, 0, 0, "10.00"}));
      driver.Messages().Clear();
      s.Click(ui::IDOK);
      EXPECT_EQ(driver.Messages().Texts(), QStringList{kEstablishedText});
    });
    d.Click(IDC_START_ACCOUNTS);
    EXPECT_TRUE(driver.AllDone());
    driver.Messages().Clear();
    driver.OnNext<CStartAccountsDlg>([&](DialogAt<CStartAccountsDlg>& s) {
      s.Click(ui::IDOK);
      EXPECT_EQ(driver.Messages().Texts(),
                QStringList{"系统已经建立了帐目，如果需要重新进行建帐操作，请在服务器端重置系统的建帐状态。"});
      EXPECT_TRUE(s.dialog().isVisible());
      s.Click(ui::IDCANCEL);
    });
    d.Click(IDC_START_ACCOUNTS);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(RunOstrelWithoutArguments(), 0);
  EXPECT_TRUE(driver.AllDone());
  EXPECT_EQ(BillClientLogin(), 1) << lastMessage;
}

}  // namespace
}  // namespace velk::opening
