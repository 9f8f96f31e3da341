// The cost of goods sold as quorvel books it: stock histories of one goods record played
// through the program's real start-up in-process against the test server, each purchase
// and sale imported from its verified bill in the purchase and sale dialogs of the
// make-voucher dialog and posted with "记帐"; then the stock ledger (50583 on 1405), the
// balance sheet and the income statement as their dialogs show them, each against the
// arithmetic done by hand.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <ostream>
#include <string>
#include <vector>

#include "finance/queries/balance_sheet_dlg.h"
#include "finance/queries/profit_sheet_dlg.h"
#include "finance/queries/query_dialogs.h"
#include "finance/shell/frame_commands.h"
#include "finance/shell/make_voucher_dlg.h"
#include "finance/shell/select_bill_dlg.h"
#include "finance/shell/voucher_commands.h"
#include "finance/testing/quorvel_run.h"
#include "finance/vouchers/enter_key_filter.h"
#include "finance/vouchers/goods_trade_voucher_dlgs.h"
#include "finance/vouchers/voucher_dialogs.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/select_id_ctrl.h"
#include "selectlib/testing/popup_driver.h"
#include "server/testing/books_builder.h"
#include "trade_books.h"
#include "trade_test_steps.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using testing::QuorvelRun;
using testing::TradeBooks;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using velk::testing::BillLine;

// One bill of the history, posted in its turn: a purchase into 一号库 settled on the
// supplier's account, or a sale out of it settled in cash (its cost typed when given).
struct Event {
  bool sale = false;
  int quantity = 0;
  const char* money = "";
  const char* typedCost = nullptr;
};

struct History {
  const char* name;
  std::vector<Event> events;
  // By hand: what is left of the goods, the balance sheet's 库存商品 (the standard books'
  // 300.00 of 螺丝钉 besides) and 本年利润, and the income statement's 净利润 for the year.
  std::int64_t stockQuantity;
  double stockValue;
  const char* balanceSheetStock;
  const char* balanceSheetProfit;
  const char* netProfit;
};

void PrintTo(const History& h, std::ostream* os) { *os << h.name; }

Event Bought(int quantity, const char* money) { return {false, quantity, money}; }
Event Sold(int quantity, const char* money, const char* typedCost = nullptr) {
  return {true, quantity, money, typedCost};
}

// The cell in `column` of the row whose caption (column 0) holds `caption`.
std::string FigureOf(const ui::testing::Controls& d, int list, const QString& caption, int column = 1) {
  for (int row = 0; row < d.RowCount(list); ++row) {
    if (d.CellText(list, row, 0).contains(caption)) return d.CellText(list, row, column).toStdString();
  }
  return "no row " + caption.toStdString();
}

class CostOfGoodsInQuorvelTest : public ::testing::TestWithParam<History> {};

// The moving average of 100 pieces at 150.00 and 50 at 140.00 is 146.666..., shown as
// 146.67; the sales of 30 and of the remaining 120 were booked at 30 x 146.67 = 4,400.10 and
// 120 x 146.67 = 17,600.40 against the 17,599.90 left: the ledger ended at no pieces worth
// -0.50, the balance sheet's stock 0.50 short and the year's profit 1,999.50. Three sales of
// a third each left 0.01 the same way; a cost typed for goods the books had no cost of is
// booked as typed, and the stock bought later leaves whole with the last piece.
TEST_P(CostOfGoodsInQuorvelTest, TheLedgerTheBalanceSheetAndTheProfitEqualTheHandArithmetic) {
  const History& h = GetParam();
  QApplication* app = ui::testing::App();
  (void)app;
  RegisterVoucherDialogs();
  RegisterQueryDialogs();
  TradeBooks books;
  const auto& b = books.ids();
  const int goods = books.finance().make().AddGoods("阀门", "DN50", "个");
  // The warehouse takes the goods in before it lets any out; the books follow in the
  // history's order, each dialog taking the oldest bill of its kind.
  for (bool sale : {false, true}) {
    for (const Event& e : h.events) {
      if (e.sale != sale) continue;
      books.VerifiedBill(sale ? wire::BT_SALES : wire::BT_PURCHASE, sale ? b.relation : b.supplier,
                         sale ? wire::PAY_CASH : wire::PAY_ON_ACCOUNT,
                         {BillLine(sale ? wire::ACT_OUT : wire::ACT_IN, b.area1, goods, e.quantity, e.money)},
                         sale ? "出货" : "进货");
    }
  }
  QuorvelRun quorvel(books.finance());
  DialogDriver& driver = quorvel.driver();

  driver.OnNext<CMakeVoucherDlg>([&](DialogAt<CMakeVoucherDlg>& m) {
    for (const Event& e : h.events) {
      testing::TriggerCommand(m.root(), e.sale ? ID_GOODS_SALE : ID_GOODS_PURCHASE);
      m.Click(IDC_POST_VOUCHER);
    }
    m.Click(ui::IDCANCEL);
  });
  for (const Event& e : h.events) {
    auto fill = [e](auto& d) {
      d.Click(IDC_IMPORT_BILL);  // the oldest bill waiting, taken by the step below
      if (e.typedCost != nullptr) {
        testing::ClickListCell(d, IDC_GOODS_LIST, 0, trade::COL_COST);
        d.Type(IDC_IN_CELL_EDITOR, e.typedCost);
        d.PressEnter(IDC_IN_CELL_EDITOR);
      }
      if (e.sale) {
        d.Choose(IDC_SETTLE_WAY, 0);  // 现金收款
        d.Choose(IDC_SETTLE_ACCOUNT, "现金柜");
      } else {
        d.Choose(IDC_SETTLE_WAY, 2);  // 记应付帐: the supplier
      }
      d.Click(IDC_GENERATE);
    };
    if (e.sale) {
      driver.OnNext<CGoodsSaleVoucherDlg>(fill);
    } else {
      driver.OnNext<CGoodsPurchaseVoucherDlg>(fill);
    }
    driver.OnNext<CSelectBillDlg>([](DialogAt<CSelectBillDlg>& s) { s.DoubleClickRow(IDC_BILL_LIST, 0); });
  }
  std::string stock, profit, netProfit;
  driver.OnNext<CBalanceSheetDlg>([&](DialogAt<CBalanceSheetDlg>& d) {
    stock = FigureOf(d, CBalanceSheetDlg::IDC_ASSET_LIST, "库存商品");
    profit = FigureOf(d, CBalanceSheetDlg::IDC_EQUITY_LIST, "本年利润");
    d.Click(ui::IDCANCEL);
  });
  driver.OnNext<CProfitSheetDlg>([&](DialogAt<CProfitSheetDlg>& d) {
    d.Get<selectlib::CSelectIdCtrl>(CProfitSheetDlg::IDC_SCOPE_PICKER)->showPopup();
    netProfit = FigureOf(d, CProfitSheetDlg::IDC_PROFIT_LIST, "净利润", 2);
    d.Click(ui::IDCANCEL);
  });
  selectlib::testing::ChooseInNextPopup(driver, {"企业成员目录"});  // the whole enterprise

  EXPECT_EQ(quorvel.Run([](CMainFrame& frame) {
    frame.RunCommand(ID_MAKE_VOUCHER);
    frame.RunCommand(ID_BALANCE_SHEET);
    frame.RunCommand(ID_PROFIT_SHEET);
  }),
            0);
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  EXPECT_EQ(quorvel.Messages().Texts(), QStringList(static_cast<int>(h.events.size()), QString::fromUtf8(kPostedText)));
  EXPECT_EQ(books.Quantity(wire::LEDGER_STOCK, b.area1, 0, 0, goods), h.stockQuantity);
  EXPECT_EQ(books.Balance(wire::LEDGER_STOCK, b.area1, 0, 0, goods), h.stockValue);
  EXPECT_EQ(stock, h.balanceSheetStock);
  EXPECT_EQ(profit, h.balanceSheetProfit);
  EXPECT_EQ(netProfit, h.netProfit);
  EXPECT_TRUE(books.PendingBills(wire::BT_SALES).empty());
}

const History kHistories[] = {
    // 22,000.00 of 150 pieces: 4,400.00 for 30, the 17,600.00 left for 120; sold for
    // 4,800.00 and 19,200.00.
    {"BoughtTwiceThenSoldOut",
     {Bought(100, "15000.00"), Bought(50, "7000.00"), Sold(30, "4800.00"), Sold(120, "19200.00")},
     0,
     0.00,
     "300.00",
     "2000.00",
     "2000.00"},
    // 100.00 of 9 pieces (11.11 shown): 33.33, 33.34 of the 66.67 left, the last 33.33 (at
    // 3 x 11.11 each they left 0.01 with no piece); sold for 50.00 each.
    {"SoldInThirds",
     {Bought(9, "100.00"), Sold(3, "50.00"), Sold(3, "50.00"), Sold(3, "50.00")},
     0,
     0.00,
     "300.00",
     "50.00",
     "50.00"},
    // The purchase waits in the books while 3 pieces go: no cost known, they cost the typed
    // 7.13 x 3 = 21.39 and leave -3 worth -21.39; the 10 bought for 80.00 leave 7 worth 58.61
    // (8.37 shown), all of it the cost of the last 7. Sold for 30.00 and 70.00.
    {"TypedCostThenBoughtAndSoldOut",
     {Sold(3, "30.00", "7.13"), Bought(10, "80.00"), Sold(7, "70.00")},
     0,
     0.00,
     "300.00",
     "20.00",
     "20.00"},
};

INSTANTIATE_TEST_SUITE_P(Histories, CostOfGoodsInQuorvelTest, ::testing::ValuesIn(kHistories),
                         [](const ::testing::TestParamInfo<History>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velk::finance
