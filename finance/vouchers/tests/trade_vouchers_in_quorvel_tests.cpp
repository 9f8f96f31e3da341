// The trade and repayment voucher dialogs in the real program: quorvel's start-up run
// in-process against the test server, the make-voucher dialog opened from the frame, each
// of the ten commands opening its dialog with its caption and controls, a sale on account
// made in the sale dialog from a bill imported through the bill selection and posted with
// "记帐", and a collection of part of that sale's item in three sub-numbers shown with its
// three tabs and posted, moving the items, the revenue and cost sub-accounts and the
// partner's balances as its lines say.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabBar>

#include <string>
#include <tuple>
#include <vector>

#include "finance/shell/frame_commands.h"
#include "finance/shell/make_voucher_dlg.h"
#include "finance/shell/select_bill_dlg.h"
#include "finance/shell/voucher_commands.h"
#include "finance/testing/quorvel_run.h"
#include "finance/vouchers/enter_key_filter.h"
#include "finance/vouchers/goods_trade_voucher_dlgs.h"
#include "finance/vouchers/picker_voucher_dlgs.h"
#include "finance/vouchers/receivable_collect_voucher_dlg.h"
#include "finance/vouchers/salary_pay_voucher_dlg.h"
#include "finance/vouchers/voucher_dialogs.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/testing/books_builder.h"
#include "trade_books.h"
#include "trade_test_steps.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using testing::ExpectVoucherDialogOpens;
using testing::QuorvelRun;
using testing::TradeBooks;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using velk::testing::BillLine;

const std::vector<int> kGoodsIds = {1118, 1078, 1070, 1094, 1100, 1086, 1121, 1000,
                                    1059, 1075, 1104, 1112, 1114, 1110, 2};
const std::vector<int> kRepayIds = {1132, 1130, 1088, 1135, 1136, 1124, 1134, 1110, 2};

using Item = std::tuple<std::string, int, std::int64_t, double>;  // id, style, quantity, money

// The partner's open receivable items (50586).
std::vector<Item> OpenItems(TradeBooks& books) {
  std::vector<Item> items;
  for (const auto& i : books.OpenItems(books.ids().relation)) {
    items.emplace_back(i.RecvItemId, i.Style, i.Amount, i.SumofMoney);
  }
  return items;
}

// Two lines of 螺丝钉 sold on account in the sale dialog (the bill imported through the bill
// selection, each line priced by its storage area's cost) and posted leave an item per line;
// part of the first of them and the whole of an income are then collected in cash with a
// surplus.
TEST(TradeVouchersInQuorvelTest, EachCommandOpensItsDialogAndASaleMadeThereIsCollectedInThreeSubNumbers) {
  using namespace wire;
  QApplication* app = ui::testing::App();
  (void)app;
  RegisterVoucherDialogs();
  TradeBooks books;
  books.PostIncome();
  const auto& b = books.ids();
  books.VerifiedBill(
      BT_SALES, b.relation, PAY_ON_ACCOUNT,
      {BillLine(ACT_OUT, b.area1, b.goods1, 4, "120.00"), BillLine(ACT_OUT, b.area2, b.goods1, 3, "45.00")}, "出货");
  QuorvelRun quorvel(books.finance());
  DialogDriver& driver = quorvel.driver();

  struct Command {
    int id;
    void (*expect)(DialogDriver&, int, const std::vector<int>&);
    std::vector<int> ids;
  };
  const std::vector<Command> cancelled = {
      {ID_GOODS_PURCHASE, &ExpectVoucherDialogOpens<CGoodsPurchaseVoucherDlg>, kGoodsIds},
      {ID_GOODS_SALE, &ExpectVoucherDialogOpens<CGoodsSaleVoucherDlg>, kGoodsIds},
      {ID_SALARY_PAY,
       &ExpectVoucherDialogOpens<CSalaryPayVoucherDlg>,
       {1083, 1043, 1045, 1127, 1088, 1104, 1112, 1110, 2}},
      {ID_ADV_RECV_RETURN, &ExpectVoucherDialogOpens<CAdvRecvReturnVoucherDlg>, kRepayIds},
      {ID_LOAN_REPAY, &ExpectVoucherDialogOpens<CLoanRepayVoucherDlg>, kRepayIds},
      {ID_OTHER_NONOP_INCOME,
       &ExpectVoucherDialogOpens<COtherNonOpIncomeVoucherDlg>,
       {1132, 1137, 1088, 1135, 1136, 1124, 1110, 2}},
      {ID_OTHER_NONOP_EXPENSE,
       &ExpectVoucherDialogOpens<COtherNonOpExpenseVoucherDlg>,
       {1132, 1139, 1088, 1135, 1136, 1124, 1110, 2}},
      {ID_PAYABLE_REPAY, &ExpectVoucherDialogOpens<CPayableRepayVoucherDlg>, kRepayIds},
      {ID_OTHER_PAYABLE_REPAY,
       &ExpectVoucherDialogOpens<COtherPayableRepayVoucherDlg>,
       {1132, 1130, 1088, 1135, 1136, 1124, 1110, 2}},
  };

  std::vector<Item> afterSale;
  int tabs = 0;
  QString partner, member;
  std::size_t lines = 0;
  driver.OnNext<CMakeVoucherDlg>([&](DialogAt<CMakeVoucherDlg>& m) {
    for (const Command& c : cancelled) testing::TriggerCommand(m.root(), c.id);
    testing::TriggerCommand(m.root(), ID_GOODS_SALE);
    m.Click(IDC_POST_VOUCHER);
    afterSale = OpenItems(books);
    testing::TriggerCommand(m.root(), ID_RECEIVABLE_COLLECT);
    lines = m->Lines().size();
    tabs = m.Get<QTabBar>(IDC_VOUCHER_TABS)->count();
    partner = m.CellText(IDC_VOUCHER_PARTNER, 0, 0);
    member = m.CellText(IDC_VOUCHER_MEMBER, 0, 0);
    m.SetText(IDC_VOUCHER_SUMMARY, "收回华东商贸货款");
    m.Click(IDC_POST_VOUCHER);
    m.Click(ui::IDCANCEL);
  });
  for (const Command& c : cancelled) c.expect(driver, c.id, c.ids);
  QStringList costs;
  driver.OnNext<CGoodsSaleVoucherDlg>([&](DialogAt<CGoodsSaleVoucherDlg>& d) {
    d.Click(IDC_IMPORT_BILL);  // the whole bill taken by the step below
    for (int row = 0; row < d.RowCount(IDC_GOODS_LIST); ++row)
      costs << d.CellText(IDC_GOODS_LIST, row, 7) + "|" + d.CellText(IDC_GOODS_LIST, row, 8);
    d.Choose(IDC_SETTLE_WAY, 2);
    d.Click(IDC_GENERATE);
  });
  driver.OnNext<CSelectBillDlg>([](DialogAt<CSelectBillDlg>& s) { s.DoubleClickRow(IDC_BILL_LIST, 0); });
  driver.OnNext<CReceivableCollectVoucherDlg>([&](DialogAt<CReceivableCollectVoucherDlg>& d) {
    EXPECT_EQ(d->windowTitle(), "制作应收帐款收款核销记帐凭证");
    testing::Pick(driver, d, IDC_PARTY_PICKER, testing::paths::kPartnerPath);
    for (int row = 0; row < d.RowCount(IDC_RECV_ITEMS); ++row) {
      const QString style = d.CellText(IDC_RECV_ITEMS, row, 0);
      const bool firstSold = style == "未结销售" && d.CellText(IDC_RECV_ITEMS, row, 5) == "4";
      if (!firstSold && style != "未结收入") continue;
      testing::ClickListCell(d, IDC_RECV_ITEMS, row, firstSold ? 8 : 7);
      d.Type(IDC_IN_CELL_EDITOR, firstSold ? "2" : "80");
      d.PressEnter(IDC_IN_CELL_EDITOR);
    }
    d.Choose(IDC_ACCOUNT, 0);
    d.Choose(IDC_DETAIL, "现金柜");
    d.Type(IDC_AMOUNT, "200");
    d.Click(IDC_GENERATE_1120);
  });

  EXPECT_EQ(quorvel.Run([](CMainFrame& frame) { frame.RunCommand(ID_MAKE_VOUCHER); }), 0);
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  // 100.00 for 10 in 一号库; 200.00 for 30 in 二号库, whose 3 take their share, 20.00, shown
  // over the quantity rounded to the cent
  EXPECT_EQ(costs, (QStringList{"10.00|40.00", "6.67|20.00"}));
  EXPECT_EQ(lines, 9u);
  EXPECT_EQ(tabs, 3);
  EXPECT_EQ(partner, "华东商贸");
  EXPECT_EQ(member, "经办甲");
  EXPECT_EQ(quorvel.Messages().Texts(), QStringList(2, QString::fromUtf8(kPostedText)));

  // An item per line of the sale, as sold; then half of the first left, the second untouched,
  // the income settled.
  ASSERT_EQ(afterSale.size(), 4u);
  auto id = [&](std::size_t i) { return std::get<0>(afterSale[i]); };
  EXPECT_EQ(afterSale, (std::vector<Item>{{id(0), RECVITEM_BSRL, 0, 3000.0},
                                          {id(1), RECVITEM_REVENUE_TRANSIT, 0, 80.0},
                                          {id(2), RECVITEM_SALES_TRANSIT, 4, 120.0},
                                          {id(3), RECVITEM_SALES_TRANSIT, 3, 45.0}}));
  EXPECT_EQ(OpenItems(books), (std::vector<Item>{{id(0), RECVITEM_BSRL, 0, 3000.0},
                                                 {id(2), RECVITEM_SALES_TRANSIT, 2, 60.0},
                                                 {id(3), RECVITEM_SALES_TRANSIT, 3, 45.0}}));
  EXPECT_EQ(books.Balance(LEDGER_REVENUE, SUBACC_GOODS_TRANSIT, b.handler, b.relation, b.goods1), -105.0);
  EXPECT_EQ(books.Balance(LEDGER_REVENUE, SUBACC_GOODS_SALES, b.handler, b.relation, b.goods1), -60.0);
  EXPECT_EQ(books.Balance(LEDGER_REVENUE, SUBACC_OPERATING_TRANSIT, b.handler, b.relation), 0.0);
  EXPECT_EQ(books.Balance(LEDGER_REVENUE, SUBACC_OPERATING, b.handler, b.relation), -80.0);
  // The cost realised: 2 of the 7 pieces in transit at 40.00 + 20.00 (3 of 二号库's 30 worth
  // 200.00), 17.14.
  EXPECT_EQ(books.Balance(LEDGER_COST, SUBACC_GOODS_TRANSIT, b.handler, b.relation, b.goods1), 42.86);
  EXPECT_EQ(books.Quantity(LEDGER_COST, SUBACC_GOODS_TRANSIT, b.handler, b.relation, b.goods1), 5);
  EXPECT_EQ(books.Balance(LEDGER_COST, SUBACC_GOODS_SALES, b.handler, b.relation, b.goods1), 17.14);
  EXPECT_EQ(books.Balance(LEDGER_RECEIVABLE, 0, 0, b.relation), 3105.0);
  EXPECT_EQ(books.Balance(LEDGER_ADVANCE_RECEIPT, 0, 0, b.relation), -60.0);
  EXPECT_EQ(books.Balance(LEDGER_CASH, b.cash, 0, 0), 10200.0);
}

}  // namespace
}  // namespace velk::finance
