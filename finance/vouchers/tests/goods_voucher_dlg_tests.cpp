// The four goods voucher dialogs against the real server: bills made and verified through
// 31101 and 32101 on the standard books (螺丝钉 costs 10.00 in 一号库 and 6.67 in 二号库,
// 开关 has no cost), imported through the bill-selection dialog as a user takes them,
// costed by 50581/50583, edited in their cells and turned into vouchers.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <string>
#include <vector>

#include "asset_goods_test_support.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/testing/installed_program.h"
#include "finance/shell/bill_selection.h"
#include "finance/shell/select_bill_dlg.h"
#include "finance/shell/voucher_commands.h"
#include "finance/testing/select_bill_steps.h"
#include "finance/vouchers/goods_voucher_kinds.h"
#include "finance/vouchers/goods_voucher_rules.h"
#include "finance/vouchers/voucher_dialogs.h"
#include "server/testing/books_builder.h"
#include "valued_stock.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using agtest::ClickCell;
using agtest::ListRows;
using agtest::OpenVoucher;
using agtest::Row;
using goods::IDC_COST_EDITOR;
using goods::IDC_DETAIL_LIST;
using goods::IDC_IMPORT_BILL;
using ui::testing::App;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using velk::testing::BillLine;

constexpr int kIn = wire::ACT_IN, kOut = wire::ACT_OUT;

class GoodsVoucherDlgTest : public ::testing::Test {
 protected:
  GoodsVoucherDlgTest() : installed(books.session(), "Quorvel") { RegisterVoucherDialogs(); }

  const velk::testing::StandardBooks& b() const { return books.ids(); }

  // A bill of the type with these rows, made and verified by the keeper; its row ids.
  std::vector<std::string> Bill(int type, std::vector<wire::BillMakeRow> rows, int relation = 0) {
    return books.make().MakeAndVerifyBill(
        {.type = type, .relation = relation, .handler = b().handler, .descript = "月末盘点", .rows = std::move(rows)},
        b().keeper);
  }

  // "导入单据" taking the whole bill of the first listed row, as a double-click does.
  void ImportFirstBill(OpenVoucher& v) {
    driver.OnNext<CSelectBillDlg>([](DialogAt<CSelectBillDlg>& d) { d.DoubleClickRow(IDC_BILL_LIST, 0); });
    v.Click(IDC_IMPORT_BILL);
    EXPECT_TRUE(driver.AllDone());
  }

  // Types into the cost cell's editor and confirms with Enter.
  void TypeCost(OpenVoucher& v, int row, int column, const QString& text) {
    ClickCell(v, IDC_DETAIL_LIST, row, column);
    auto* editor = v.Get<QLineEdit>(IDC_COST_EDITOR);
    ASSERT_TRUE(editor->isVisible()) << "no editor on row " << row << " column " << column;
    editor->setText(text);
    v.PressEnter(IDC_COST_EDITOR);
  }

  bool Green(OpenVoucher& v, int row, int column) {
    ui::COLORREF c = 0;
    return v.Get<clientui::CListCtrlEx>(IDC_DETAIL_LIST)->GetCellBkColor(column, row, c) &&
           c == goods::kEditableCostColor;
  }

  Row Stock(int tab, int line, const std::string& bill, int area, const char* areaName, int goodsId, int side,
            int quantity, const char* money) {
    const bool screw = goodsId == b().goods1;
    return {.tab = tab,
            .line = line,
            .ledger = 1405,
            .ledgerName = "库存商品",
            .sub = area,
            .subName = areaName,
            .member = b().handler,
            .memberStyle = 33,
            .memberName = "经办甲",
            .goods = goodsId,
            .goodsName = screw ? "螺丝钉" : "开关",
            .goodsModel = screw ? "M4" : "86型",
            .goodsUnit = screw ? "盒" : "个",
            .side = side,
            .quantity = quantity,
            .money = money,
            .bill = bill,
            .remark = "[库]" + bill};
  }
  Row Closing(int tab, int line, int ledger, const char* name, int side, const char* money) {
    return {.tab = tab,
            .line = line,
            .ledger = ledger,
            .ledgerName = name,
            .member = b().handler,
            .memberStyle = 33,
            .memberName = "经办甲",
            .side = side,
            .money = money};
  }

  QApplication* app = App();  // before the driver, whose polling needs it
  testing::FinanceBooks books;
  clientui::testing::InstalledProgram installed;
  DialogDriver driver;
};

// The profit-and-loss dialog from import to voucher: gains open their cost cells in green
// even with a known cost, an unknown cost stops Generate with a Yes/No question that keeps
// the dialog open whatever the answer, a typed unit cost fills the line, and the voucher
// books gains and losses as two sub-numbers. The 4 lost of 二号库's 30 pieces worth 200.00
// (6.67 a piece) cost their share, 26.67, not 4 x 6.67, and show it over the quantity
// rounded to the cent, 6.67.
TEST_F(GoodsVoucherDlgTest, AProfitAndLossBillBecomesGainsAndLosses) {
  const auto rows =
      Bill(wire::BT_PROFITLOSS, {BillLine(kIn, b().area1, b().goods1, 3), BillLine(kOut, b().area2, b().goods1, 4),
                                 BillLine(kIn, b().area1, b().goods3, 2)});
  ASSERT_EQ(rows.size(), 3u);
  OpenVoucher v(driver, ID_GOODS_PROFIT_LOSS);
  EXPECT_EQ(v.Generate(), "请先导入商品损益单据！");
  ImportFirstBill(v);
  EXPECT_EQ(ListRows(v, IDC_DETAIL_LIST),
            (QStringList{"一号库|螺丝钉|M4|盒|3||10.00|30.00", "二号库|螺丝钉|M4|盒||4|6.67|26.67",
                         "一号库|开关|86型|个|2|||"}));
  EXPECT_EQ(ListRows(v, goods::IDC_BILL_NUMBER), QStringList{QString::fromStdString(rows[0].substr(0, 12))});
  EXPECT_EQ(ListRows(v, goods::IDC_PERSON_IN_CHARGE), QStringList{"经办甲"});
  EXPECT_EQ(ListRows(v, goods::IDC_SUMMARY), QStringList{"月末盘点"});
  EXPECT_EQ(ListRows(v, goods::IDC_MAKER), QStringList{"admin"});
  EXPECT_TRUE(Green(v, 0, 6) && Green(v, 0, 7));
  EXPECT_FALSE(Green(v, 1, 6) || Green(v, 1, 7));
  EXPECT_TRUE(Green(v, 2, 6) && Green(v, 2, 7));

  for (int answer : {ui::IDYES, ui::IDNO}) {
    driver.Messages().PushAnswer(answer);
    EXPECT_EQ(v.Generate(), "[第3行]：系统中无该商品的成本记录，请先核定该商品的成本！");
    EXPECT_EQ(driver.Messages().Messages().back().type, ui::MB_YESNO | ui::MB_ICONINFORMATION);
    EXPECT_TRUE(v.Open());
  }
  // The row that cannot be edited opens nothing; a click elsewhere drops a typed value.
  ClickCell(v, IDC_DETAIL_LIST, 1, 6);
  EXPECT_FALSE(v.Get<QLineEdit>(IDC_COST_EDITOR)->isVisible());
  ClickCell(v, IDC_DETAIL_LIST, 2, 7);
  v.Get<QLineEdit>(IDC_COST_EDITOR)->setText("99");
  ClickCell(v, IDC_DETAIL_LIST, 0, 0);
  EXPECT_EQ(ListRows(v, IDC_DETAIL_LIST)[2], "一号库|开关|86型|个|2|||");
  TypeCost(v, 2, 6, "2.5");
  EXPECT_EQ(ListRows(v, IDC_DETAIL_LIST)[2], "一号库|开关|86型|个|2||2.50|5.00");
  EXPECT_FALSE(v.SaveScreenshot("goods_profit_loss_voucher_dlg").isEmpty());

  EXPECT_EQ(v.Generate(), "");
  EXPECT_EQ(v.Result(), ui::IDOK);
  EXPECT_EQ(agtest::RowsOf(v.lines()),
            (std::vector<Row>{Stock(1, 1, rows[0], b().area1, "一号库", b().goods1, 1, 3, "30.00"),
                              Stock(1, 2, rows[2], b().area1, "一号库", b().goods3, 1, 2, "5.00"),
                              Closing(1, 3, 6301, "营业外收入", 2, "35.00"),
                              Stock(2, 1, rows[1], b().area2, "二号库", b().goods1, 2, 4, "26.67"),
                              Closing(2, 2, 6711, "营业外支出", 1, "26.67")}));
  auto common = agtest::SessionCommon(books.session(), "月末盘点");
  common.date = books.session().finDate;  // the bills were verified on the financial day
  agtest::ExpectCommon(v.lines(), common);
}

// The unit cost column showed the server's cost of the goods in the area while each line out
// booked its share of the area's value: 1 and then the last 2 of 3 阀门 worth 10.00 showed
// 3.33 twice against 3.33 and 6.67 booked, and 2 垫片 worth 0.00 in 一号库 showed the goods'
// moving average, 12.50, against 0.00 booked. A loss, a decrease, a transfer's out line and
// its in line, and goods consigned out show the cost their voucher lines book and that cost
// over the quantity rounded to the cent (a split's new goods typed to balance it): 3.34 beside
// 6.67 for 2.
TEST_F(GoodsVoucherDlgTest, EachLineOutShowsTheCostItsVoucherLinesBook) {
  using namespace wire;
  const testing::ValuedStock s = testing::MakeValuedStock(books);
  const int area1 = b().area1, area2 = b().area2;
  const std::vector<BillMakeRow> out = {BillLine(kOut, area1, s.valve, 1), BillLine(kOut, area1, s.valve, 2),
                                        BillLine(kOut, area1, s.gasket, 2)};
  std::vector<BillMakeRow> split = out;
  split.push_back(BillLine(kIn, area1, b().goods3, 1));
  using Texts = std::vector<std::string>;
  const Texts outCosts = {"3.33|3.33", "3.34|6.67", "0.00|0.00"};
  Texts splitCosts = outCosts;
  splitCosts.push_back("10.00|10.00");
  struct Case {
    const char* name;
    int command;
    int type;
    int relation;
    std::vector<BillMakeRow> rows;
    Texts want;  // columns 6 and 7 of each row
  };
  const Case cases[] = {
      {"profit_loss", ID_GOODS_PROFIT_LOSS, BT_PROFITLOSS, 0, out, outCosts},
      {"split", ID_GOODS_SPLIT, BT_SPLITMERGE, 0, split, splitCosts},
      {"alloc",
       ID_GOODS_ALLOC,
       BT_ALLOCATION,
       0,
       {BillLine(kOut, area1, s.valve, 1), BillLine(kIn, area2, s.valve, 1), BillLine(kOut, area1, s.valve, 2),
        BillLine(kIn, area2, s.valve, 2), BillLine(kOut, area1, s.gasket, 2), BillLine(kIn, area2, s.gasket, 2)},
       {"3.33|3.33", "3.33|3.33", "3.34|6.67", "3.34|6.67", "0.00|0.00", "0.00|0.00"}},
      {"consign", ID_GOODS_CONSIGN, BT_CONSIGNOUT, b().relation, out, outCosts},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bill(c.type, c.rows, c.relation);
    OpenVoucher v(driver, c.command);
    ImportFirstBill(v);
    if (c.type == BT_SPLITMERGE) TypeCost(v, 3, 7, "10.00");
    Texts shown, amounts;
    for (const QString& row : ListRows(v, IDC_DETAIL_LIST)) {
      shown.push_back(row.section('|', 6, 7).toStdString());
      amounts.push_back(row.section('|', 7, 7).toStdString());
    }
    EXPECT_EQ(shown, c.want);
    EXPECT_FALSE(
        v.SaveScreenshot(QStringLiteral("goods_voucher_booked_cost_") + QString::fromLatin1(c.name)).isEmpty());
    EXPECT_EQ(v.Generate(), "");
    Texts booked;
    for (const Row& line : agtest::RowsOf(v.lines())) {
      if (line.ledger == LEDGER_STOCK) booked.push_back(line.money);
    }
    EXPECT_EQ(booked, amounts);
  }
}

// The editor opened on the unit cost rounded to the cent, and Enter on it unchanged booked
// the quantity times that figure: 3 pieces costed 440.00 showed 146.67 and became 440.01.
// Enter on a cell as the editor opened on it (146.67 beside 440.00 for 3), or on the same
// amount written otherwise, changes nothing, and the voucher books 440.00.
TEST_F(GoodsVoucherDlgTest, EnterOnACostCellLeftAsItOpenedChangesNothing) {
  Bill(wire::BT_PROFITLOSS, {BillLine(kIn, b().area1, b().goods3, 3)});
  OpenVoucher v(driver, ID_GOODS_PROFIT_LOSS);
  ImportFirstBill(v);
  TypeCost(v, 0, 7, "440");
  const QStringList booked = {"一号库|开关|86型|个|3||146.67|440.00"};
  EXPECT_EQ(ListRows(v, IDC_DETAIL_LIST), booked);
  auto* editor = v.Get<QLineEdit>(IDC_COST_EDITOR);
  for (int column : {6, 7}) {
    SCOPED_TRACE(column);
    ClickCell(v, IDC_DETAIL_LIST, 0, column);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), column == 6 ? "146.67" : "440.00");
    v.PressEnter(IDC_COST_EDITOR);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(ListRows(v, IDC_DETAIL_LIST), booked);
  }
  TypeCost(v, 0, 7, "440.0");
  EXPECT_EQ(ListRows(v, IDC_DETAIL_LIST), booked);
  EXPECT_FALSE(v.SaveScreenshot("goods_voucher_cost_left_as_it_opened").isEmpty());
  EXPECT_TRUE(driver.Messages().Texts().isEmpty()) << driver.Messages().Texts().join("|").toStdString();
  EXPECT_EQ(v.Generate(), "");
  ASSERT_EQ(agtest::RowsOf(v.lines()).size(), 2u);
  EXPECT_EQ(agtest::RowsOf(v.lines())[0].money, "440.00");
}

// A typed unit cost or cost amount that is no amount ("1e5", "1,000") was told "[第1行]：系统中
// 无该商品的成本记录…", as if the goods had no cost: it is refused as no amount, one too large
// to read as out of range, the editor open on it and the line unchanged.
TEST_F(GoodsVoucherDlgTest, ATypedCostThatDoesNotReadIsRefusedForWhatItIs) {
  Bill(wire::BT_PROFITLOSS, {BillLine(kIn, b().area1, b().goods3, 2)});
  OpenVoucher v(driver, ID_GOODS_PROFIT_LOSS);
  ImportFirstBill(v);
  struct Case {
    int column;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {6, "1e5", "金额格式不正确！"},
      {7, "1,000", "金额格式不正确！"},
      {6, "12345678901234", "金额超出允许的范围！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    driver.Messages().Clear();
    TypeCost(v, 0, c.column, c.typed);
    EXPECT_EQ(driver.Messages().Texts(), QStringList{c.message});
    EXPECT_TRUE(v.Get<QLineEdit>(IDC_COST_EDITOR)->isVisible());
    ClickCell(v, IDC_DETAIL_LIST, 0, 0);
    EXPECT_EQ(ListRows(v, IDC_DETAIL_LIST), QStringList{"一号库|开关|86型|个|2|||"});
  }
  TypeCost(v, 0, 7, "5");
  EXPECT_EQ(ListRows(v, IDC_DETAIL_LIST), QStringList{"一号库|开关|86型|个|2||2.50|5.00"});
}

// Enter does nothing outside the cost editor (no button pressed, nothing ends), and a
// cancelled bill selection leaves the dialog empty.
TEST_F(GoodsVoucherDlgTest, EnterOutsideTheEditorAndACancelledSelectionChangeNothing) {
  Bill(wire::BT_PROFITLOSS, {BillLine(kOut, b().area1, b().goods1, 1)});
  OpenVoucher v(driver, ID_GOODS_PROFIT_LOSS);
  ImportFirstBill(v);
  EXPECT_EQ(v.RowCount(IDC_DETAIL_LIST), 1);
  v.Get<QWidget>(goods::IDC_GENERATE)->setFocus();
  v.PressEnter(goods::IDC_GENERATE);
  v.PressEnter(IDC_DETAIL_LIST);
  EXPECT_TRUE(v.Open());
  EXPECT_EQ(driver.Messages().Count(), 0);

  driver.OnNext<CSelectBillDlg>([](DialogAt<CSelectBillDlg>& d) { d.Click(ui::IDCANCEL); });
  v.Click(IDC_IMPORT_BILL);
  EXPECT_EQ(v.RowCount(IDC_DETAIL_LIST), 0);
  EXPECT_EQ(v.RowCount(goods::IDC_BILL_NUMBER), 0);
  EXPECT_EQ(v.Generate(), "请先导入商品损益单据！");
  EXPECT_EQ(agtest::RowsOf(v.lines()), agtest::RowsOf(agtest::EarlierVoucher()));
}

// A transfer imported in out/in pairs: the in line's cells never open, and a unit cost
// typed on an out line sets its in line too; the voucher books each line on its side.
TEST_F(GoodsVoucherDlgTest, ATransferCarriesTheOutLinesCostToItsInLine) {
  // 开关 in stock (a verified purchase) but without a cost the books know.
  Bill(wire::BT_PURCHASE, {BillLine(kIn, b().area1, b().goods3, 3, "0.00")}, b().supplier);
  const auto rows =
      Bill(wire::BT_ALLOCATION, {BillLine(kOut, b().area1, b().goods1, 5), BillLine(kIn, b().area2, b().goods1, 5),
                                 BillLine(kOut, b().area1, b().goods3, 1), BillLine(kIn, b().area2, b().goods3, 1)});
  ASSERT_EQ(rows.size(), 4u);
  OpenVoucher v(driver, ID_GOODS_ALLOC);
  ImportFirstBill(v);
  EXPECT_EQ(ListRows(v, IDC_DETAIL_LIST),
            (QStringList{"一号库|螺丝钉|M4|盒||5|10.00|50.00", "二号库|螺丝钉|M4|盒|5||10.00|50.00",
                         "一号库|开关|86型|个||1||", "二号库|开关|86型|个|1|||"}));
  EXPECT_FALSE(Green(v, 1, 6) || Green(v, 3, 6));
  ClickCell(v, IDC_DETAIL_LIST, 3, 6);
  EXPECT_FALSE(v.Get<QLineEdit>(IDC_COST_EDITOR)->isVisible());
  TypeCost(v, 2, 6, "4");
  EXPECT_EQ(ListRows(v, IDC_DETAIL_LIST).mid(2),
            (QStringList{"一号库|开关|86型|个||1|4.00|4.00", "二号库|开关|86型|个|1||4.00|4.00"}));
  EXPECT_EQ(v.Generate(), "");
  EXPECT_EQ(agtest::RowsOf(v.lines()),
            (std::vector<Row>{Stock(1, 1, rows[0], b().area1, "一号库", b().goods1, 2, 5, "50.00"),
                              Stock(1, 2, rows[1], b().area2, "二号库", b().goods1, 1, 5, "50.00"),
                              Stock(1, 3, rows[2], b().area1, "一号库", b().goods3, 2, 1, "4.00"),
                              Stock(1, 4, rows[3], b().area2, "二号库", b().goods3, 1, 1, "4.00")}));
}

// A split is refused until the increases add up to the decreases to the cent; the typed
// cost amounts of the new goods settle it.
TEST_F(GoodsVoucherDlgTest, ASplitWaitsUntilIncreasesEqualDecreases) {
  const auto rows =
      Bill(wire::BT_SPLITMERGE, {BillLine(kOut, b().area1, b().goods1, 1), BillLine(kIn, b().area1, b().goods3, 2),
                                 BillLine(kIn, b().area1, b().goods3, 1)});
  OpenVoucher v(driver, ID_GOODS_SPLIT);
  ImportFirstBill(v);
  ASSERT_EQ(v.RowCount(IDC_DETAIL_LIST), 3);
  TypeCost(v, 1, 7, "3.33");
  TypeCost(v, 2, 7, "6.66");
  EXPECT_EQ(v.Generate(), "拆并减少与增加商品的成本金额合计不相等，请重新核定成本！");
  EXPECT_TRUE(v.Open());
  TypeCost(v, 2, 7, "6.67");
  EXPECT_EQ(ListRows(v, IDC_DETAIL_LIST)[1], "一号库|开关|86型|个|2||1.67|3.33");
  EXPECT_EQ(v.Generate(), "");
  EXPECT_EQ(agtest::RowsOf(v.lines()),
            (std::vector<Row>{Stock(1, 1, rows[0], b().area1, "一号库", b().goods1, 2, 1, "10.00"),
                              Stock(1, 2, rows[1], b().area1, "一号库", b().goods3, 1, 2, "3.33"),
                              Stock(1, 3, rows[2], b().area1, "一号库", b().goods3, 1, 1, "6.67")}));
}

// A consignment out books stock against the partner at the stock's cost. A return that the
// partner's balance on 1261 does not cover drops the whole import with the balance message.
TEST_F(GoodsVoucherDlgTest, AConsignmentBooksStockAgainstThePartnerAndRefusesAnUncoveredReturn) {
  const auto rows = Bill(wire::BT_CONSIGNOUT, {BillLine(kOut, b().area1, b().goods1, 5)}, b().relation);
  OpenVoucher v(driver, ID_GOODS_CONSIGN);
  ImportFirstBill(v);
  EXPECT_EQ(ListRows(v, IDC_DETAIL_LIST), QStringList{"一号库|螺丝钉|M4|盒|5||10.00|50.00"});
  EXPECT_EQ(ListRows(v, goods::IDC_CLIENT), QStringList{"华东商贸"});
  EXPECT_FALSE(v.SaveScreenshot("goods_consign_voucher_dlg").isEmpty());
  EXPECT_EQ(v.Generate(), "");
  Row stock = Stock(1, 1, rows[0], b().area1, "一号库", b().goods1, 2, 5, "50.00");
  stock.relation = b().relation;
  stock.relationName = "华东商贸";
  Row consigned = stock;
  consigned.line = 2;
  consigned.ledger = 1261;
  consigned.ledgerName = "委托商品";
  consigned.sub = 0;
  consigned.subName.clear();
  consigned.side = 1;
  consigned.bill.clear();
  EXPECT_EQ(agtest::RowsOf(v.lines()), (std::vector<Row>{stock, consigned}));
  agtest::ExpectCommon(v.lines(), agtest::SessionCommon(books.session(), "商品委托和返还"));

  // The warehouse takes 2 back, but the consignment's voucher is not posted: the books show
  // no 螺丝钉 with the partner yet.
  Bill(wire::BT_CONSIGNOUT, {BillLine(kIn, b().area1, b().goods1, 2)}, b().relation);
  OpenVoucher back(driver, ID_GOODS_CONSIGN);
  driver.OnNext<CSelectBillDlg>([](DialogAt<CSelectBillDlg>& d) { d.DoubleClickRow(IDC_BILL_LIST, 1); });
  back.Click(IDC_IMPORT_BILL);
  EXPECT_EQ(driver.Messages().Texts().back(), goods::kReturnBeyondBalanceText);
  EXPECT_EQ(back.RowCount(IDC_DETAIL_LIST), 0);
  EXPECT_EQ(back.Generate(), "请先导入出库数据！");
}

// Goods consigned out before the books began are recorded in the opening balances with the
// storage area they left. A return of them, verified by the warehouse, was refused as beyond
// the partner's balance: the opening sat on a key of its own that the return's balance
// question (the partner and goods, no storage area) never reached. The return now takes the
// opening's average cost (5 螺母 at 50.00) and moves the goods back.
TEST_F(GoodsVoucherDlgTest, AReturnOfGoodsConsignedBeforeTheBooksBeganTakesTheirOpeningCost) {
  const auto rows = Bill(wire::BT_CONSIGNOUT, {BillLine(kIn, b().area1, b().goods2, 2)}, b().relation);
  OpenVoucher back(driver, ID_GOODS_CONSIGN);
  ImportFirstBill(back);
  EXPECT_EQ(ListRows(back, IDC_DETAIL_LIST), QStringList{"一号库|螺母|M4|盒||2|10.00|20.00"});
  EXPECT_FALSE(Green(back, 0, 6));
  EXPECT_EQ(back.Generate(), "");
  const Row stock{.tab = 1,
                  .line = 1,
                  .ledger = 1405,
                  .ledgerName = "库存商品",
                  .sub = b().area1,
                  .subName = "一号库",
                  .member = b().handler,
                  .memberStyle = 33,
                  .memberName = "经办甲",
                  .relation = b().relation,
                  .relationName = "华东商贸",
                  .goods = b().goods2,
                  .goodsName = "螺母",
                  .goodsModel = "M4",
                  .goodsUnit = "盒",
                  .side = 2,
                  .quantity = -2,
                  .money = "-20.00",
                  .bill = rows[0],
                  .remark = "[库]" + rows[0]};
  Row consigned = stock;
  consigned.line = 2;
  consigned.ledger = 1261;
  consigned.ledgerName = "委托商品";
  consigned.sub = 0;
  consigned.subName.clear();
  consigned.side = 1;
  consigned.bill.clear();
  EXPECT_EQ(agtest::RowsOf(back.lines()), (std::vector<Row>{stock, consigned}));
}

}  // namespace
}  // namespace velk::finance
