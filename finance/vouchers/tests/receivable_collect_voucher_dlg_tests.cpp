// The receivable collection dialog against a real server: a customer's open items (the
// opening item, a goods sale and an operating income posted through 50501) listed by 50586,
// write-offs typed into their cells and refused above what is open, Generate's messages,
// the three sub-numbers field by field with the cost asked by 50583, a collection against
// other payables moving the balance the repayment dialog then shows, and a cost request
// that fails.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "finance/vouchers/enter_key_filter.h"
#include "finance/vouchers/picker_voucher_dlgs.h"
#include "finance/vouchers/receivable_collect_voucher_dlg.h"
#include "line_expectations.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/core/handler_table.h"
#include "trade_books.h"
#include "trade_test_steps.h"
#include "voucher_test_support.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::finance {
namespace {

using clientnet::_VOUCHERLINE;
using testing::ClickListCell;
using testing::ExpectLinesEqual;
using testing::LineLike;
using testing::Pick;
using testing::ShownVoucher;
using testing::TradeBooks;
using ui::testing::DialogDriver;

// The row of an item of that style in the list.
int RowOf(const ShownVoucher<CReceivableCollectVoucherDlg>& v, const char* styleText) {
  for (int row = 0; row < v.RowCount(IDC_RECV_ITEMS); ++row) {
    if (v.CellText(IDC_RECV_ITEMS, row, 0) == styleText) return row;
  }
  ADD_FAILURE() << "no item " << styleText;
  return 0;
}

// Types into the open cell editor (its text replaced) and presses Enter there.
void Commit(ShownVoucher<CReceivableCollectVoucherDlg>& v, const QString& text) {
  v.Get<QLineEdit>(IDC_IN_CELL_EDITOR)->clear();
  v.Type(IDC_IN_CELL_EDITOR, text);
  v.PressEnter(IDC_IN_CELL_EDITOR);
}

class CollectDlgTest : public ::testing::Test {
 protected:
  QApplication* app = ui::testing::App();
  TradeBooks books;
  DialogDriver driver;
};

// Typed figures must mean what was typed: a write-off cell took "2盒" as 2, "1.5" pieces as
// 1 and "1,000" as 1.00, and its editor opened with the caret after what the cell showed.
// The editor now opens with the cell's text selected; a text that is not wholly a quantity
// or an amount of cents is refused as such (the column's message, "核销数量不能大于未结款数量",
// named another fault) and the editor stays open.
TEST_F(CollectDlgTest, TypedFiguresMeanWhatWasTyped) {
  books.PostSaleAndIncome();
  ShownVoucher<CReceivableCollectVoucherDlg> v(driver);
  Pick(driver, v, IDC_PARTY_PICKER, testing::paths::kPartnerPath);
  const int sale = RowOf(v, "未结销售"), income = RowOf(v, "未结收入");
  struct Case {
    int row, column;
    const char* keys;
    const char* refusal;  // nullptr: taken
    const char* money;    // the money cell afterwards
  };
  const Case cases[] = {
      {sale, 8, "2", nullptr, "60.00"},
      {sale, 8, "3", nullptr, "90.00"},  // typed over the 2 shown, not after it
      {sale, 8, "1.5", "数量格式不正确！", "90.00"},
      {sale, 8, "2盒", "数量格式不正确！", "90.00"},
      {income, 7, "1,000", "金额格式不正确！", ""},
      {income, 7, "12abc", "金额格式不正确！", ""},
      {income, 7, "1e1", "金额格式不正确！", ""},
      {income, 7, "50", nullptr, "50.00"},
      {income, 7, "20", nullptr, "20.00"},  // typed over the 50.00 shown
  };
  auto* editor = v.Get<QLineEdit>(IDC_IN_CELL_EDITOR);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    driver.Messages().Clear();
    ClickListCell(v, IDC_RECV_ITEMS, c.row, c.column);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->selectedText(), editor->text());
    v.Type(IDC_IN_CELL_EDITOR, c.keys);
    v.PressEnter(IDC_IN_CELL_EDITOR);
    EXPECT_EQ(driver.Messages().Texts(), c.refusal ? QStringList{QString::fromUtf8(c.refusal)} : QStringList{});
    EXPECT_EQ(editor->isVisible(), c.refusal != nullptr);
    EXPECT_EQ(v.CellText(IDC_RECV_ITEMS, c.row, 7), c.money);
  }
  EXPECT_EQ(v.Text(IDC_WRITE_OFF_TOTAL), "110.00");
}

// Part of the goods sale and all of the income collected in cash with a surplus: the write-
// offs are limited by what is open, the total follows them, the surplus box decides, and the
// voucher's three sub-numbers carry the revenue realised and the cost of the part sold.
TEST_F(CollectDlgTest, PartOfASaleAndAWholeIncomeCollectedInCashMakeThreeSubNumbers) {
  using namespace wire;
  const auto& b = books.ids();
  books.PostSaleAndIncome();
  ShownVoucher<CReceivableCollectVoucherDlg> v(driver);
  EXPECT_EQ(v.Text(IDC_AMOUNT_CAPTION), "到款金额：");
  EXPECT_TRUE(v.IsChecked(IDC_SURPLUS_TO_ADVANCE));
  Pick(driver, v, IDC_PARTY_PICKER, testing::paths::kPartnerPath);
  EXPECT_EQ(v.Text(IDC_HANDLER_PICKER), "经办甲");
  EXPECT_EQ(v.Text(IDC_BALANCE), "3200.00");
  ASSERT_EQ(v.RowCount(IDC_RECV_ITEMS), 3);
  const int sale = RowOf(v, "未结销售"), income = RowOf(v, "未结收入");
  const QStringList saleRow = {"未结销售",
                               QString::fromStdString(books.session().finDate),
                               "经办甲",
                               "120.00",
                               "螺丝钉[M4][盒]",
                               "4",
                               "30.00",
                               "",
                               ""};
  for (int c = 0; c < saleRow.size(); ++c) EXPECT_EQ(v.CellText(IDC_RECV_ITEMS, sale, c), saleRow[c]) << c;
  v.SaveScreenshot("receivable_collect_voucher_dlg");

  ClickListCell(v, IDC_RECV_ITEMS, sale, 7);  // a sale is written off by quantity only
  EXPECT_FALSE(v.Get<QLineEdit>(IDC_IN_CELL_EDITOR)->isVisible());
  ClickListCell(v, IDC_RECV_ITEMS, sale, 8);
  Commit(v, "5");
  EXPECT_EQ(driver.Messages().Texts().value(0), "核销数量不能大于未结款数量");
  EXPECT_TRUE(v.Get<QLineEdit>(IDC_IN_CELL_EDITOR)->isVisible());
  Commit(v, "2");
  EXPECT_EQ(v.CellText(IDC_RECV_ITEMS, sale, 7), "60.00");
  EXPECT_EQ(v.CellText(IDC_RECV_ITEMS, sale, 8), "2");
  ClickListCell(v, IDC_RECV_ITEMS, income, 7);
  Commit(v, "80.01");
  EXPECT_EQ(driver.Messages().Texts().value(1), "核销金额不能大于未结款金额");
  Commit(v, "80");
  EXPECT_EQ(v.Text(IDC_WRITE_OFF_TOTAL), "140.00");
  EXPECT_TRUE(v.dialog().isVisible());  // Enter never closes it

  v.Choose(IDC_ACCOUNT, 0);
  v.Choose(IDC_DETAIL, "现金柜");
  v.Type(IDC_AMOUNT, "139.99");
  EXPECT_EQ(v.Generate(IDC_GENERATE_1120), "收到款项金额小于核销总金额，无法处理！");
  v.SetText(IDC_AMOUNT, "200");
  v.SetChecked(IDC_SURPLUS_TO_ADVANCE, false);
  EXPECT_EQ(v.Generate(IDC_GENERATE_1120), "收到款项金额大于核销总金额，请选择[余款记入预收帐款]后再进行处理！");
  EXPECT_EQ(v.lines(), testing::EarlierVoucher());
  v.SetChecked(IDC_SURPLUS_TO_ADVANCE, true);
  EXPECT_EQ(v.Generate(IDC_GENERATE_1120), "");
  ASSERT_TRUE(v.Accepted());

  const std::vector<clientnet::_RECEIVABLE_ITEM> items = books.OpenItems(b.relation);
  auto itemId = [&](int style) {
    for (const auto& i : items)
      if (i.Style == style) return i.RecvItemId;
    return std::string();
  };
  const _VOUCHERLINE common = LineLike(testing::CommonLine(books.Maker(), ""), [&](_VOUCHERLINE& l) {
    l.BsRelationId = b.relation;
    l.BsRelationName = "华东商贸";
  });
  auto line = [&](int tab, int no, int ledger, const char* name, int sub, const char* subName, int side, double money,
                  int member, const char* memberName, int style = 0) {
    return LineLike(common, [&](_VOUCHERLINE& l) {
      l.TabId = static_cast<std::uint8_t>(tab);
      l.LineId = no;
      l.LedgerId = ledger;
      l.LedgerName = name;
      l.SubId = sub;
      l.SubName = subName;
      l.ActionType = side;
      l.SumofMoney = money;
      l.MemberId = member;
      l.MemberName = memberName;
      l.MemberStyle = static_cast<std::uint8_t>(style);
    });
  };
  auto screws = [&](_VOUCHERLINE l) {
    l.InventoryId = b.goods1;
    l.InventoryName = "螺丝钉";
    l.InventoryModel = "M4";
    l.InventoryUnit = "盒";
    l.Amount = 2;
    return l;
  };
  auto item = [&](_VOUCHERLINE l, int style) {
    l.Flag = VFLAG_RECV;
    l.RecvItemId = itemId(style);
    return l;
  };
  const char* h = "经办甲";
  ExpectLinesEqual(
      v.lines(),
      {line(1, 1, LEDGER_CASH, "现金", b.cash, "现金柜", ACTION_DEBIT, 200, b.handler, h, STYLE_MEMBER),
       line(1, 2, LEDGER_ADVANCE_RECEIPT, "预收帐款", 0, "", ACTION_CREDIT, 60, b.handler, h, STYLE_MEMBER),
       line(1, 3, LEDGER_RECEIVABLE, "应收帐款与票据", 0, "", ACTION_CREDIT, 140, 0, ""),
       item(screws(line(2, 1, LEDGER_REVENUE, "营业和销售收入", SUBACC_GOODS_TRANSIT, "在途销售收入", ACTION_DEBIT, 60,
                        b.handler, h)),
            RECVITEM_SALES_TRANSIT),
       screws(line(2, 2, LEDGER_REVENUE, "营业和销售收入", SUBACC_GOODS_SALES, "商品销售收入", ACTION_CREDIT, 60,
                   b.handler, h)),
       item(line(2, 3, LEDGER_REVENUE, "营业和销售收入", SUBACC_OPERATING_TRANSIT, "在途营业收入", ACTION_DEBIT, 80,
                 b.handler, h),
            RECVITEM_REVENUE_TRANSIT),
       line(2, 4, LEDGER_REVENUE, "营业和销售收入", SUBACC_OPERATING, "营业收入", ACTION_CREDIT, 80, b.handler, h),
       screws(line(3, 1, LEDGER_COST, "营业和销售成本", SUBACC_GOODS_TRANSIT, "在途销售成本", ACTION_CREDIT, 20,
                   b.handler, h)),
       screws(line(3, 2, LEDGER_COST, "营业和销售成本", SUBACC_GOODS_SALES, "商品销售成本", ACTION_DEBIT, 20, b.handler,
                   h))});
}

// Settled against the partner's other payables: the balance stands in the amount, the
// surplus box is off; the payable posted lower is what the repayment dialog then shows.
TEST_F(CollectDlgTest, ACollectionAgainstOtherPayablesLowersTheBalanceTheRepaymentShows) {
  using namespace wire;
  const auto& b = books.ids();
  VoucherLines owed = {books.finance().Line(1, 1, LEDGER_CASH, b.cash, ACTION_DEBIT, 500),
                       books.finance().Line(1, 2, LEDGER_OTHER_PAYABLE, 0, ACTION_CREDIT, 500)};
  owed[1].BsRelationId = b.relation;
  books.Post(owed);

  ShownVoucher<CReceivableCollectVoucherDlg> v(driver);
  v.Choose(IDC_ACCOUNT, 4);
  EXPECT_EQ(v.Text(IDC_AMOUNT_CAPTION), "其他应付余额：");
  EXPECT_EQ(v.Get<QComboBox>(IDC_DETAIL)->count(), 0);
  Pick(driver, v, IDC_PARTY_PICKER, testing::paths::kPartnerPath);
  EXPECT_EQ(v.Text(IDC_DETAIL), "华东商贸");
  EXPECT_EQ(v.Text(IDC_AMOUNT), "500.00");
  EXPECT_FALSE(v.IsEnabled(IDC_AMOUNT));
  EXPECT_FALSE(v.IsEnabled(IDC_SURPLUS_TO_ADVANCE));
  EXPECT_FALSE(v.IsChecked(IDC_SURPLUS_TO_ADVANCE));
  ClickListCell(v, IDC_RECV_ITEMS, RowOf(v, "建帐转入"), 7);
  Commit(v, "200");
  EXPECT_EQ(v.Generate(IDC_GENERATE_1120), "");
  ASSERT_EQ(v.lines().size(), 2u);
  EXPECT_EQ(v.lines()[0].LedgerId, LEDGER_OTHER_PAYABLE);
  EXPECT_EQ(v.lines()[0].MemberId, 0);
  EXPECT_EQ(v.lines()[1].Flag, VFLAG_RECV);
  books.Post(v.lines());
  EXPECT_EQ(books.OpenItems(b.relation).front().SumofMoney, 2800.0);

  ShownVoucher<COtherPayableRepayVoucherDlg> repay(driver);
  Pick(driver, repay, IDC_PARTY_PICKER, testing::paths::kPartnerAsCounterpartPath);
  EXPECT_EQ(repay.Text(IDC_BALANCE), "300.00");
}

// Another partner brings its own items with empty write-offs and an empty total; Generate
// then stops at the zero total. Enter in the amount does not close the dialog.
TEST_F(CollectDlgTest, AnotherPartnerStartsTheWriteOffsAfresh) {
  ShownVoucher<CReceivableCollectVoucherDlg> v(driver);
  Pick(driver, v, IDC_PARTY_PICKER, testing::paths::kPartnerPath);
  ClickListCell(v, IDC_RECV_ITEMS, 0, 7);
  Commit(v, "100");
  EXPECT_EQ(v.Text(IDC_WRITE_OFF_TOTAL), "100.00");
  v.Choose(IDC_ACCOUNT, 1);
  v.Choose(IDC_DETAIL, "基本户");
  v.Type(IDC_AMOUNT, "100");
  v.PressEnter(IDC_AMOUNT);
  EXPECT_TRUE(v.dialog().isVisible());
  Pick(driver, v, IDC_PARTY_PICKER, testing::paths::kSupplierPath);
  EXPECT_EQ(v.RowCount(IDC_RECV_ITEMS), 0);
  EXPECT_EQ(v.Text(IDC_WRITE_OFF_TOTAL), "");
  EXPECT_EQ(v.Text(IDC_BALANCE), "0.00");
  v.SetText(IDC_AMOUNT, "");
  EXPECT_EQ(v.Generate(IDC_GENERATE_1120), "收款核销金额不能为零！");
  EXPECT_EQ(v.lines(), testing::EarlierVoucher());
}

int FailLatestLine(server::RequestContext& ctx) {
  ctx.reply.SetReplyMessage("成本查询失败！");
  return -3;
}

// The cost of the goods written off cannot be read: the server's text, and the make-voucher
// dialog's lines stay as they were.
TEST(CollectDlgFailureTest, AFailedCostRequestShowsTheServersTextAndKeepsTheCallersLines) {
  QApplication* app = ui::testing::App();
  (void)app;
  TradeBooks books([](server::HandlerTable& t) { t.Add(wire::REQ_FINSHEET_LATEST, FailLatestLine); });
  books.PostSaleAndIncome();
  DialogDriver driver;
  ShownVoucher<CReceivableCollectVoucherDlg> v(driver);
  Pick(driver, v, IDC_PARTY_PICKER, testing::paths::kPartnerPath);
  EXPECT_EQ(v.Text(IDC_BALANCE), "0.00");
  ClickListCell(v, IDC_RECV_ITEMS, RowOf(v, "未结销售"), 8);
  Commit(v, "4");
  v.Choose(IDC_ACCOUNT, 0);
  v.Choose(IDC_DETAIL, "现金柜");
  v.Type(IDC_AMOUNT, "120");
  EXPECT_EQ(v.Generate(IDC_GENERATE_1120), "成本查询失败！");
  EXPECT_FALSE(v.Accepted());
  EXPECT_EQ(v.lines(), testing::EarlierVoucher());
}

}  // namespace
}  // namespace velk::finance
