// The goods purchase and sale dialogs against a real server: bills made and verified by the
// real requests (31101, 32101), imported through the bill-selection dialog as a user does,
// costed by the server (50581, 50583), a cost typed into its cell, Generate's messages with
// the caller's lines untouched, the lines field by field, and the vouchers posted booking
// the bills and moving stock, the partner's balance and the receivable items.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "clientnet/money_text.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "finance/shell/select_bill_dlg.h"
#include "finance/vouchers/enter_key_filter.h"
#include "finance/vouchers/goods_trade_voucher_dlgs.h"
#include "line_expectations.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/core/handler_table.h"
#include "server/testing/books_builder.h"
#include "trade_books.h"
#include "trade_test_steps.h"
#include "valued_stock.h"
#include "voucher_test_support.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::finance {
namespace {

using clientnet::_VOUCHERLINE;
using testing::ClickListCell;
using testing::ExpectLinesEqual;
using testing::ShownVoucher;
using testing::TradeBooks;
using ui::testing::DialogDriver;
using velk::testing::BillLine;

// The whole bill of the bill selection's first row, as a double-click takes it.
void TakeFirstBill(DialogDriver& driver) {
  driver.OnNext<CSelectBillDlg>([](auto& d) { d.DoubleClickRow(IDC_BILL_LIST, 0); });
}

class GoodsTradeDlgTest : public ::testing::Test {
 protected:
  // The line every line of the bill's voucher starts from.
  _VOUCHERLINE Common(const std::string& descript) {
    const VoucherMaker maker = books.Maker();
    const auto& b = books.ids();
    return {.TabId = 1,
            .MakerId = maker.MemberId,
            .MakerStyle = maker.MemberStyle,
            .MakerName = maker.Name,
            .ServiceDate = books.session().finDate,
            .Descript = descript,
            .MemberId = b.handler,
            .MemberName = "经办甲",
            .MemberStyle = wire::STYLE_MEMBER};
  }
  static _VOUCHERLINE On(_VOUCHERLINE l, int tab, int no, int ledger, const char* name, int sub, const char* subName,
                         int side, double money) {
    l.TabId = static_cast<std::uint8_t>(tab);
    l.LineId = no;
    l.LedgerId = ledger;
    l.LedgerName = name;
    l.SubId = sub;
    l.SubName = subName;
    l.ActionType = side;
    l.SumofMoney = money;
    return l;
  }
  static _VOUCHERLINE Goods(_VOUCHERLINE l, int goods, const char* name, const char* model, const char* unit,
                            int amount, const std::string& billId, bool booksBill) {
    l.InventoryId = goods;
    l.InventoryName = name;
    l.InventoryModel = model;
    l.InventoryUnit = unit;
    l.Amount = amount;
    l.Remark = "[库]" + billId;
    if (booksBill) l.BillId = billId;
    return l;
  }

  QApplication* app = ui::testing::App();
  TradeBooks books;
  DialogDriver driver;
};

// A purchase imported through the bill selection: the bill's head and lines show, the
// supplier is the only account of "记应付帐"; the voucher posted books the bill (it leaves
// the queue) and moves each area's stock and the supplier's payable by its lines.
TEST_F(GoodsTradeDlgTest, APurchaseImportedAndPostedBooksItsBillIntoStockAndThePayable) {
  using namespace wire;
  const auto& b = books.ids();
  const std::vector<std::string> rows = books.VerifiedBill(
      BT_PURCHASE, b.supplier, PAY_ON_ACCOUNT,
      {BillLine(ACT_IN, b.area1, b.goods1, 20, "160.00"), BillLine(ACT_IN, b.area2, b.goods2, 4, "30.00")}, "进货");
  ASSERT_EQ(rows.size(), 2u);
  ShownVoucher<CGoodsPurchaseVoucherDlg> v(driver);
  v.Choose(IDC_SETTLE_WAY, 2);  // nothing imported: nothing happens
  EXPECT_EQ(v.RowCount(IDC_SETTLE_LEDGER), 0);
  EXPECT_EQ(v.Get<QComboBox>(IDC_SETTLE_ACCOUNT)->count(), 0);
  EXPECT_EQ(v.Generate(), "请先导入入库数据！");

  TakeFirstBill(driver);
  v.Click(IDC_IMPORT_BILL);
  EXPECT_EQ(v.CellText(IDC_BILL_NUMBER, 0, 0).toStdString(), rows[0].substr(0, 12));
  EXPECT_EQ(v.CellText(IDC_BILL_PARTNER, 0, 0), "北方工厂");
  EXPECT_EQ(v.CellText(IDC_BILL_PERSON_IN_CHARGE, 0, 0), "经办甲");
  EXPECT_EQ(v.CellText(IDC_BILL_SUMMARY, 0, 0), "进货");
  EXPECT_EQ(v.CellText(IDC_BILL_PAYMENT_MODE, 0, 0), "记帐");
  EXPECT_EQ(v.CellText(IDC_BILL_MAKER, 0, 0), "admin");
  EXPECT_EQ(v.CellText(IDC_BILL_VERIFIER, 0, 0), "admin");  // the signed-in member verified it
  ASSERT_EQ(v.RowCount(IDC_GOODS_LIST), 2);
  const QStringList first = {"一号库", "螺丝钉", "M4", "盒", "20", "8.00", "160.00"};
  for (int c = 0; c < first.size(); ++c) EXPECT_EQ(v.CellText(IDC_GOODS_LIST, 0, c), first[c]) << c;
  EXPECT_EQ(v.Text(IDC_BILL_TOTAL), "190.00");
  // the way chosen before the import is taken up by it
  EXPECT_EQ(v.CellText(IDC_SETTLE_LEDGER, 0, 0), "应付帐款");
  EXPECT_EQ(v.Text(IDC_SETTLE_ACCOUNT), "北方工厂");
  v.Choose(IDC_SETTLE_WAY, 0);
  EXPECT_EQ(v.Get<QComboBox>(IDC_SETTLE_ACCOUNT)->currentIndex(), -1);
  EXPECT_EQ(v.Generate(), "请选择财务核算使用的科目！");
  EXPECT_EQ(v.lines(), testing::EarlierVoucher());
  v.Choose(IDC_SETTLE_WAY, 2);
  EXPECT_EQ(v.Generate(), "");
  ASSERT_TRUE(v.Accepted());

  _VOUCHERLINE c = Common("进货");
  c.BsRelationId = b.supplier;
  c.BsRelationName = "北方工厂";
  ExpectLinesEqual(v.lines(), {On(c, 1, 1, LEDGER_PAYABLE, "应付帐款", 0, "", ACTION_CREDIT, 190),
                               Goods(On(c, 1, 2, LEDGER_STOCK, "库存商品", b.area1, "一号库", ACTION_DEBIT, 160),
                                     b.goods1, "螺丝钉", "M4", "盒", 20, rows[0], true),
                               Goods(On(c, 1, 3, LEDGER_STOCK, "库存商品", b.area2, "二号库", ACTION_DEBIT, 30),
                                     b.goods2, "螺母", "M4", "盒", 4, rows[1], true)});
  books.Post(v.lines());
  EXPECT_TRUE(books.PendingBills(BT_PURCHASE).empty());
  EXPECT_EQ(books.Quantity(LEDGER_STOCK, b.area1, 0, 0, b.goods1), 30);
  EXPECT_EQ(books.Balance(LEDGER_STOCK, b.area1, 0, 0, b.goods1), 260.0);
  EXPECT_EQ(books.Quantity(LEDGER_STOCK, b.area2, 0, 0, b.goods2), 4);
  EXPECT_EQ(books.Balance(LEDGER_PAYABLE, 0, 0, b.supplier), -2190.0);
  EXPECT_TRUE(driver.AllDone());
}

// A second import cancelled leaves the earlier bill on screen but nothing held: Generate
// asks for an import.
TEST_F(GoodsTradeDlgTest, ACancelledReimportHoldsNoLines) {
  const auto& b = books.ids();
  books.VerifiedBill(wire::BT_PURCHASE, b.supplier, wire::PAY_CASH,
                     {BillLine(wire::ACT_IN, b.area1, b.goods1, 2, "16.00")}, "进货");
  ShownVoucher<CGoodsPurchaseVoucherDlg> v(driver);
  TakeFirstBill(driver);
  v.Click(IDC_IMPORT_BILL);
  v.Choose(IDC_SETTLE_WAY, 0);
  v.Choose(IDC_SETTLE_ACCOUNT, "现金柜");
  driver.OnNext<CSelectBillDlg>([](auto& d) { d.Click(ui::IDCANCEL); });
  v.Click(IDC_IMPORT_BILL);
  EXPECT_EQ(v.RowCount(IDC_GOODS_LIST), 1);
  EXPECT_EQ(v.Generate(), "请先导入入库数据！");
  EXPECT_EQ(v.lines(), testing::EarlierVoucher());
}

// A sale on account priced by the server's goods cost, one line's cost unknown and typed
// into its cell: until then Generate asks about that row (Yes or No, nothing made);
// Enter keeps the cost typed (on the cell as it opened, nothing typed, it booked a cost of
// 0.00: it keeps nothing) and never closes the dialog, not even on a focused button; the
// voucher posted books revenue in transit with a receivable item per line, and the bill.
TEST_F(GoodsTradeDlgTest, ASaleOnAccountIsCostedByTheServerOrByTheUserAndOpensAnItemPerLine) {
  using namespace wire;
  const auto& b = books.ids();
  // 开关 comes into stock by a bill never posted: the server knows no cost for it.
  books.VerifiedBill(BT_PURCHASE, b.supplier, PAY_CASH, {BillLine(ACT_IN, b.area1, b.goods3, 5, "40.00")}, "进开关");
  const std::vector<std::string> rows = books.VerifiedBill(
      BT_SALES, b.relation, PAY_ON_ACCOUNT,
      {BillLine(ACT_OUT, b.area1, b.goods1, 4, "120.00"), BillLine(ACT_OUT, b.area1, b.goods3, 2, "50.00")}, "出货");
  ASSERT_EQ(rows.size(), 2u);

  ShownVoucher<CGoodsSaleVoucherDlg> v(driver);
  TakeFirstBill(driver);
  v.Click(IDC_IMPORT_BILL);
  ASSERT_EQ(v.RowCount(IDC_GOODS_LIST), 2);
  EXPECT_EQ(v.CellText(IDC_GOODS_LIST, 0, 7), "10.00");  // 100.00 for 10 in 一号库
  EXPECT_EQ(v.CellText(IDC_GOODS_LIST, 1, 7), "");
  EXPECT_EQ(v.Text(IDC_BILL_TOTAL), "170.00");
  v.Choose(IDC_SETTLE_WAY, 2);
  EXPECT_EQ(v.Text(IDC_SETTLE_ACCOUNT), "华东商贸");
  driver.Messages().PushAnswer(ui::IDYES);
  EXPECT_EQ(v.Generate(), "[第2行]：系统中无该商品的成本记录，请先核定该商品的成本！");
  EXPECT_EQ(driver.Messages().Messages().back().type, ui::MB_YESNO | ui::MB_ICONINFORMATION);
  EXPECT_FALSE(v.Accepted());
  EXPECT_EQ(v.lines(), testing::EarlierVoucher());

  ClickListCell(v, IDC_GOODS_LIST, 0, 7);  // a known cost takes no typing
  EXPECT_FALSE(v.Get<QLineEdit>(IDC_IN_CELL_EDITOR)->isVisible());
  ClickListCell(v, IDC_GOODS_LIST, 1, 7);
  ASSERT_TRUE(v.Get<QLineEdit>(IDC_IN_CELL_EDITOR)->isVisible());
  v.PressEnter(IDC_IN_CELL_EDITOR);  // nothing typed: no cost of 0.00, the cell still waits
  EXPECT_FALSE(v.Get<QLineEdit>(IDC_IN_CELL_EDITOR)->isVisible());
  EXPECT_EQ(v.CellText(IDC_GOODS_LIST, 1, 7), "");
  EXPECT_EQ(v.CellText(IDC_GOODS_LIST, 1, 8), "");
  ClickListCell(v, IDC_GOODS_LIST, 1, 7);
  ASSERT_TRUE(v.Get<QLineEdit>(IDC_IN_CELL_EDITOR)->isVisible());
  v.Type(IDC_IN_CELL_EDITOR, "15.13");
  v.SaveScreenshot("goods_sale_voucher_dlg_cost_edit");
  v.PressEnter(IDC_IN_CELL_EDITOR);
  EXPECT_FALSE(v.Get<QLineEdit>(IDC_IN_CELL_EDITOR)->isVisible());
  EXPECT_EQ(v.CellText(IDC_GOODS_LIST, 1, 7), "15.13");
  v.Get<QPushButton>(ui::IDCANCEL)->setFocus();
  v.PressEnter();
  EXPECT_TRUE(v.dialog().isVisible());
  EXPECT_EQ(driver.Messages().Count(), 1);

  EXPECT_EQ(v.Generate(), "");
  ASSERT_TRUE(v.Accepted());
  _VOUCHERLINE c = Common("商品销售：出货");
  c.BsRelationId = b.relation;
  c.BsRelationName = "华东商贸";
  const char* screw[] = {"螺丝钉", "M4", "盒"};
  const char* socket[] = {"开关", "86型", "个"};
  auto screwLine = [&](_VOUCHERLINE l, bool bill) {
    return Goods(l, b.goods1, screw[0], screw[1], screw[2], 4, rows[0], bill);
  };
  auto socketLine = [&](_VOUCHERLINE l, bool bill) {
    return Goods(l, b.goods3, socket[0], socket[1], socket[2], 2, rows[1], bill);
  };
  _VOUCHERLINE revenue1 = screwLine(
      On(c, 1, 2, LEDGER_REVENUE, "营业和销售收入", SUBACC_GOODS_TRANSIT, "在途销售收入", ACTION_CREDIT, 120), true);
  _VOUCHERLINE revenue2 = socketLine(
      On(c, 1, 3, LEDGER_REVENUE, "营业和销售收入", SUBACC_GOODS_TRANSIT, "在途销售收入", ACTION_CREDIT, 50), true);
  revenue1.Flag = revenue2.Flag = VFLAG_RECV;
  ExpectLinesEqual(
      v.lines(),
      {On(c, 1, 1, LEDGER_RECEIVABLE, "应收帐款", 0, "", ACTION_DEBIT, 170), revenue1, revenue2,
       screwLine(On(c, 2, 1, LEDGER_COST, "营业和销售成本", SUBACC_GOODS_TRANSIT, "在途销售成本", ACTION_DEBIT, 40),
                 false),
       screwLine(On(c, 2, 2, LEDGER_STOCK, "库存商品", b.area1, "一号库", ACTION_CREDIT, 40), false),
       socketLine(On(c, 2, 3, LEDGER_COST, "营业和销售成本", SUBACC_GOODS_TRANSIT, "在途销售成本", ACTION_DEBIT, 30.26),
                  false),
       socketLine(On(c, 2, 4, LEDGER_STOCK, "库存商品", b.area1, "一号库", ACTION_CREDIT, 30.26), false)});

  books.Post(v.lines());
  EXPECT_TRUE(books.PendingBills(BT_SALES).empty());
  EXPECT_EQ(books.Balance(LEDGER_RECEIVABLE, 0, 0, b.relation), 3170.0);
  EXPECT_EQ(books.Balance(LEDGER_REVENUE, SUBACC_GOODS_TRANSIT, b.handler, b.relation, b.goods1), -120.0);
  EXPECT_EQ(books.Balance(LEDGER_COST, SUBACC_GOODS_TRANSIT, b.handler, b.relation, b.goods3), 30.26);
  std::vector<std::pair<int, double>> sales;
  for (const auto& item : books.OpenItems(b.relation)) {
    if (item.Style == RECVITEM_SALES_TRANSIT) sales.emplace_back(static_cast<int>(item.Amount), item.SumofMoney);
  }
  EXPECT_EQ(sales, (std::vector<std::pair<int, double>>{{4, 120.0}, {2, 50.0}}));
}

// The list showed the server's unit cost and no cost amount while the voucher booked each
// line's share of its storage area's value: 1 and then the last 2 of 3 阀门 worth 10.00
// showed 3.33 twice against 3.33 and 6.67 booked, and 2 垫片 of an area where they are
// worth 0.00 showed the goods' moving average, 12.50, against 0.00 booked. Each row shows the
// cost its lines book and that cost over the quantity, and the posted sale leaves both areas
// at no pieces worth 0.00.
TEST_F(GoodsTradeDlgTest, ASaleShowsTheCostEachLineBooks) {
  using namespace wire;
  const auto& b = books.ids();
  const testing::ValuedStock stock = testing::MakeValuedStock(books.finance());
  books.VerifiedBill(
      BT_SALES, b.relation, PAY_CASH,
      {BillLine(ACT_OUT, b.area1, stock.valve, 1, "5.00"), BillLine(ACT_OUT, b.area1, stock.valve, 2, "10.00"),
       BillLine(ACT_OUT, b.area1, stock.gasket, 2, "30.00")},
      "出货");
  ShownVoucher<CGoodsSaleVoucherDlg> v(driver);
  TakeFirstBill(driver);
  v.Click(IDC_IMPORT_BILL);
  ASSERT_EQ(v.RowCount(IDC_GOODS_LIST), 3);
  const QTableWidgetItem* heading = v.Get<clientui::CListCtrlEx>(IDC_GOODS_LIST)->horizontalHeaderItem(8);
  EXPECT_EQ(heading != nullptr ? heading->text() : QString(), "成本金额");
  // Columns 4 to 8: quantity, price, money, unit cost, cost amount.
  std::vector<std::string> shown;
  for (int row = 0; row < 3; ++row) {
    QStringList cells;
    for (int column = 4; column <= 8; ++column) cells << v.CellText(IDC_GOODS_LIST, row, column);
    shown.push_back(cells.join('|').toStdString());
  }
  EXPECT_EQ(shown,
            (std::vector<std::string>{"1|5.00|5.00|3.33|3.33", "2|5.00|10.00|3.34|6.67", "2|15.00|30.00|0.00|0.00"}));
  v.Choose(IDC_SETTLE_WAY, 0);
  v.Choose(IDC_SETTLE_ACCOUNT, "现金柜");
  v.SaveScreenshot("goods_sale_voucher_dlg_booked_cost");
  EXPECT_EQ(v.Generate(), "");
  ASSERT_TRUE(v.Accepted());
  std::vector<std::string> booked;
  for (const _VOUCHERLINE& l : v.lines()) {
    if (l.LedgerId == LEDGER_STOCK) booked.push_back(clientnet::MoneyText(l.SumofMoney));
  }
  EXPECT_EQ(booked, (std::vector<std::string>{"3.33", "6.67", "0.00"}));
  books.Post(v.lines());
  for (int goods : {stock.valve, stock.gasket}) {
    EXPECT_EQ(books.Quantity(LEDGER_STOCK, b.area1, 0, 0, goods), 0);
    EXPECT_EQ(books.Balance(LEDGER_STOCK, b.area1, 0, 0, goods), 0.0);
  }
}

// A click elsewhere in the list while a cost is typed drops the typing: the cell stays
// empty and the cost unknown.
TEST_F(GoodsTradeDlgTest, AClickElsewhereDropsATypedCost) {
  using namespace wire;
  const auto& b = books.ids();
  books.VerifiedBill(BT_PURCHASE, b.supplier, PAY_CASH, {BillLine(ACT_IN, b.area1, b.goods3, 5, "40.00")}, "进开关");
  books.VerifiedBill(BT_SALES, b.relation, PAY_CASH, {BillLine(ACT_OUT, b.area1, b.goods3, 1, "25.00")}, "出货");
  ShownVoucher<CGoodsSaleVoucherDlg> v(driver);
  TakeFirstBill(driver);
  v.Click(IDC_IMPORT_BILL);
  ClickListCell(v, IDC_GOODS_LIST, 0, 7);
  v.Type(IDC_IN_CELL_EDITOR, "99");
  ClickListCell(v, IDC_GOODS_LIST, 0, 1);
  EXPECT_FALSE(v.Get<QLineEdit>(IDC_IN_CELL_EDITOR)->isVisible());
  EXPECT_EQ(v.CellText(IDC_GOODS_LIST, 0, 7), "");
  v.Choose(IDC_SETTLE_WAY, 0);
  v.Choose(IDC_SETTLE_ACCOUNT, "现金柜");
  EXPECT_EQ(v.Generate(), "[第1行]：系统中无该商品的成本记录，请先核定该商品的成本！");
}

// A typed cost that is no amount ("1e5", "12abc") was told "[第1行]：系统中无该商品的成本记录…",
// as if the goods had no cost: it is refused as no amount, one too large to read as out of
// range, the editor open on it and the cost still unknown; an amount then goes in.
TEST_F(GoodsTradeDlgTest, ATypedCostThatDoesNotReadIsRefusedForWhatItIs) {
  using namespace wire;
  const auto& b = books.ids();
  books.VerifiedBill(BT_PURCHASE, b.supplier, PAY_CASH, {BillLine(ACT_IN, b.area1, b.goods3, 5, "40.00")}, "进开关");
  books.VerifiedBill(BT_SALES, b.relation, PAY_CASH, {BillLine(ACT_OUT, b.area1, b.goods3, 1, "25.00")}, "出货");
  ShownVoucher<CGoodsSaleVoucherDlg> v(driver);
  TakeFirstBill(driver);
  v.Click(IDC_IMPORT_BILL);
  const std::pair<const char*, const char*> refused[] = {
      {"1e5", "金额格式不正确！"},
      {"12abc", "金额格式不正确！"},
      {"12345678901234", "金额超出允许的范围！"},
  };
  auto* editor = v.Get<QLineEdit>(IDC_IN_CELL_EDITOR);
  ClickListCell(v, IDC_GOODS_LIST, 0, 7);
  for (const auto& [typed, message] : refused) {
    SCOPED_TRACE(typed);
    editor->selectAll();
    v.Type(IDC_IN_CELL_EDITOR, typed);
    v.PressEnter(IDC_IN_CELL_EDITOR);
    EXPECT_EQ(driver.Messages().Texts().back(), message);
    EXPECT_TRUE(editor->isVisible());
  }
  ClickListCell(v, IDC_GOODS_LIST, 0, 1);
  EXPECT_EQ(v.CellText(IDC_GOODS_LIST, 0, 7), "");
  ClickListCell(v, IDC_GOODS_LIST, 0, 7);
  v.Type(IDC_IN_CELL_EDITOR, "8");
  v.PressEnter(IDC_IN_CELL_EDITOR);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(v.CellText(IDC_GOODS_LIST, 0, 7), "8.00");
  EXPECT_EQ(driver.Messages().Count(), 3);
}

// Goods consigned to the customer, turned sale beyond what the customer holds in the books
// (3 consigned by the warehouse, 1 of them booked so far): the import is refused with the
// message and the dialog is left empty.
TEST_F(GoodsTradeDlgTest, AConsignmentSaleBeyondTheConsignedBalanceEmptiesTheDialog) {
  using namespace wire;
  const auto& b = books.ids();
  books.VerifiedBill(BT_CONSIGNOUT, b.relation, PAY_UNDECIDED, {BillLine(ACT_OUT, b.area1, b.goods1, 3)}, "寄售");
  VoucherLines consigned = {books.finance().Line(1, 1, LEDGER_CONSIGNED_OUT, 0, ACTION_DEBIT, 10),
                            books.finance().Line(1, 2, LEDGER_STOCK, b.area1, ACTION_CREDIT, 10)};
  consigned[0].BsRelationId = b.relation;
  for (auto& l : consigned) {
    l.InventoryId = b.goods1;
    l.Amount = 1;
  }
  books.Post(consigned);
  ASSERT_EQ(books.Quantity(LEDGER_CONSIGNED_OUT, 0, 0, b.relation, b.goods1), 1);
  books.VerifiedBill(BT_CONSIGNOUT_SALES, b.relation, PAY_ON_ACCOUNT,
                     {BillLine(ACT_OUT, b.area1, b.goods1, 2, "40.00")}, "寄售转销");
  ShownVoucher<CGoodsSaleVoucherDlg> v(driver);
  TakeFirstBill(driver);
  v.Click(IDC_IMPORT_BILL);
  EXPECT_EQ(driver.Messages().Texts(), QStringList{"委托转销售数量大于委托结存数量，暂时无法处理该单据，请核实！"});
  EXPECT_EQ(v.RowCount(IDC_GOODS_LIST), 0);
  EXPECT_EQ(v.RowCount(IDC_BILL_NUMBER), 0);
  EXPECT_EQ(v.Generate(), "请先导入出库数据！");
  EXPECT_EQ(v.lines(), testing::EarlierVoucher());
}

int FailGoodsCost(server::RequestContext& ctx) {
  ctx.reply.SetReplyMessage("商品成本暂时无法计算！");
  return -3;
}

// The goods cost request failing refuses the import with the server's text; the dialog is
// left empty and the make-voucher dialog's lines as they were.
TEST(GoodsTradeDlgFailureTest, AFailedCostRequestShowsTheServersTextAndKeepsTheCallersLines) {
  QApplication* app = ui::testing::App();
  (void)app;
  TradeBooks books([](server::HandlerTable& t) { t.Add(wire::REQ_GOODS_COST, FailGoodsCost); });
  const auto& b = books.ids();
  books.VerifiedBill(wire::BT_SALES, b.relation, wire::PAY_CASH,
                     {BillLine(wire::ACT_OUT, b.area1, b.goods1, 1, "30.00")}, "出货");
  DialogDriver driver;
  ShownVoucher<CGoodsSaleVoucherDlg> v(driver);
  TakeFirstBill(driver);
  v.Click(IDC_IMPORT_BILL);
  EXPECT_EQ(driver.Messages().Texts(), QStringList{"商品成本暂时无法计算！"});
  EXPECT_EQ(v.RowCount(IDC_GOODS_LIST), 0);
  v.Choose(IDC_SETTLE_WAY, 0);
  EXPECT_EQ(v.Generate(), "请先导入出库数据！");
  EXPECT_EQ(v.lines(), testing::EarlierVoucher());
}

}  // namespace
}  // namespace velk::finance
