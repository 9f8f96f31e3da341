// The picker-shape voucher dialogs against a real server: parties chosen in the pickers'
// popups, the balance on the party's ledger (50583), the handler in charge (20244), the
// mode's accounts (50142), Generate's messages in order with the caller's lines untouched,
// the lines field by field, and the vouchers posted moving the balances the dialogs show.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "finance/vouchers/picker_voucher_dlgs.h"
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
using testing::CommonLine;
using testing::ExpectLinesEqual;
using testing::LineLike;
using testing::Pick;
using testing::ShownVoucher;
using testing::TradeBooks;
using ui::testing::DialogDriver;

class PickerVoucherDlgTest : public ::testing::Test {
 protected:
  // A line as the dialogs make it, with the summary, ledger, side, money and parties.
  _VOUCHERLINE Line(const std::string& descript, int no, int ledger, const char* name, int side, double money,
                    int member, const char* memberName, int memberStyle, int relation, const char* relationName,
                    int sub = 0, const char* subName = "") {
    return LineLike(CommonLine(books.Maker(), descript), [&](_VOUCHERLINE& l) {
      l.LineId = no;
      l.LedgerId = ledger;
      l.LedgerName = name;
      l.SubId = sub;
      l.SubName = subName;
      l.MemberId = member;
      l.MemberName = memberName;
      l.MemberStyle = static_cast<std::uint8_t>(memberStyle);
      l.BsRelationId = relation;
      l.BsRelationName = relationName;
      l.ActionType = side;
      l.SumofMoney = money;
    });
  }

  QApplication* app = ui::testing::App();
  TradeBooks books;
  DialogDriver driver;
};

// The loan repayment: each missing input stops Generate with its message, in order, and the
// caller's voucher stays; the lender's balance limits the amount to the cent; the voucher
// posted leaves the loan at zero.
TEST_F(PickerVoucherDlgTest, ALoanIsRepaidUpToItsBalanceAfterEveryCheckInOrder) {
  using namespace wire;
  const auto& b = books.ids();
  VoucherLines loan = {books.finance().Line(1, 1, LEDGER_BANK, b.bank, ACTION_DEBIT, 5000),
                       books.finance().Line(1, 2, LEDGER_LOAN, 0, ACTION_CREDIT, 5000)};
  loan[1].BsRelationId = b.supplier;
  books.Post(loan);
  ASSERT_EQ(books.Balance(LEDGER_LOAN, 0, 0, b.supplier), -5000.0);

  ShownVoucher<CLoanRepayVoucherDlg> v(driver);
  struct Step {
    const char* message;
    std::function<void()> fix;
  };
  const std::vector<Step> steps = {
      {"请选择资金来源单位！",
       [&] {
         Pick(driver, v, IDC_PARTY_PICKER, testing::paths::kSupplierPath);
         EXPECT_EQ(v.Text(IDC_BALANCE), "5000.00");
         EXPECT_EQ(v.Text(IDC_HANDLER_PICKER), "");  // nobody is in charge of the supplier
       }},
      {"请选择核算帐户！",
       [&] {
         v.Choose(IDC_REPAY_MODE, 1);
         EXPECT_EQ(v.Text(IDC_LEDGER_NAME), "银行存款");
         EXPECT_EQ(v.Get<QComboBox>(IDC_SETTLE_DETAIL)->currentIndex(), -1);
       }},
      {"请选择核算帐户！", [&] { v.Choose(IDC_SETTLE_DETAIL, "基本户"); }},
      {"请选择此业务的业务负责！", [&] { Pick(driver, v, IDC_HANDLER_PICKER, testing::paths::kHandlerPath); }},
      {"还款金额不能为零！", [&] { v.Type(IDC_AMOUNT, "5000.01"); }},
      {"还款金额不能大于当前借款余额！", [&] { v.SetText(IDC_AMOUNT, "5000"); }},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(v.Generate(), s.message);
    EXPECT_EQ(v.lines(), testing::EarlierVoucher());
    s.fix();
  }
  EXPECT_EQ(v.Generate(), "");
  EXPECT_TRUE(v.Accepted());
  const std::string summary = "归还北方工厂借款";
  ExpectLinesEqual(v.lines(), {Line(summary, 1, LEDGER_LOAN, "融资借款", ACTION_DEBIT, 5000, b.handler, "经办甲",
                                    STYLE_MEMBER, b.supplier, "北方工厂"),
                               Line(summary, 2, LEDGER_BANK, "银行存款", ACTION_CREDIT, 5000, b.handler, "经办甲",
                                    STYLE_MEMBER, b.supplier, "北方工厂", b.bank, "基本户")});
  books.Post(v.lines());
  EXPECT_EQ(books.Balance(LEDGER_LOAN, 0, 0, b.supplier), 0.0);
  EXPECT_EQ(books.Balance(LEDGER_BANK, b.bank, 0, 0), 50000.0);
  EXPECT_TRUE(driver.AllDone());
}

// The advance paid back by turning it into a payable: the mode chosen before a partner
// leaves the account empty; each partner chosen becomes the only, selected entry (an
// earlier one is gone); the partner in charge comes along, one without keeps the handler;
// the balance of each partner shows, 0.00 for one without advances.
TEST_F(PickerVoucherDlgTest, AnAdvanceTurnedPayableNamesOnlyTheLastPartnerChosen) {
  using namespace wire;
  const auto& b = books.ids();
  VoucherLines advance = {books.finance().Line(1, 1, LEDGER_CASH, b.cash, ACTION_DEBIT, 300),
                          books.finance().Line(1, 2, LEDGER_ADVANCE_RECEIPT, 0, ACTION_CREDIT, 300)};
  advance[1].BsRelationId = b.supplier;
  books.Post(advance);

  ShownVoucher<CAdvRecvReturnVoucherDlg> v(driver);
  v.Choose(IDC_REPAY_MODE, 2);
  EXPECT_EQ(v.Text(IDC_LEDGER_NAME), "应付帐款与票据");
  EXPECT_EQ(v.Get<QComboBox>(IDC_SETTLE_DETAIL)->count(), 0);
  Pick(driver, v, IDC_PARTY_PICKER, testing::paths::kPartnerPath);
  EXPECT_EQ(v.Text(IDC_HANDLER_PICKER), "经办甲");
  EXPECT_EQ(v.Text(IDC_BALANCE), "0.00");
  EXPECT_EQ(v.Text(IDC_SETTLE_DETAIL), "华东商贸");
  v.Type(IDC_AMOUNT, "10");
  EXPECT_EQ(v.Generate(), "还款金额不能大于当前预收款余额！");

  Pick(driver, v, IDC_PARTY_PICKER, testing::paths::kSupplierPath);
  EXPECT_EQ(v.Text(IDC_HANDLER_PICKER), "经办甲");
  EXPECT_EQ(v.Text(IDC_BALANCE), "300.00");
  auto* detail = v.Get<QComboBox>(IDC_SETTLE_DETAIL);
  ASSERT_EQ(detail->count(), 1);
  EXPECT_EQ(detail->currentText(), "北方工厂");
  v.SetText(IDC_AMOUNT, "300");
  EXPECT_EQ(v.Generate(), "");
  const std::string summary = "归还预收北方工厂款项";
  ExpectLinesEqual(v.lines(), {Line(summary, 1, LEDGER_ADVANCE_RECEIPT, "预收帐款", ACTION_DEBIT, 300, b.handler,
                                    "经办甲", STYLE_MEMBER, b.supplier, "北方工厂"),
                               Line(summary, 2, LEDGER_PAYABLE, "应付帐款与票据", ACTION_CREDIT, 300, b.handler,
                                    "经办甲", STYLE_MEMBER, b.supplier, "北方工厂")});
  books.Post(v.lines());
  EXPECT_EQ(books.Balance(LEDGER_ADVANCE_RECEIPT, 0, 0, b.supplier), 0.0);
  EXPECT_EQ(books.Balance(LEDGER_PAYABLE, 0, 0, b.supplier), -2300.0);
}

// A member may not have the expense's first category: choosing the member after it, or it
// after the member, says so and takes the catch-all; the member's own other payable is the
// third way's only entry; a negative expense is booked as it stands and the member's key
// moves.
TEST_F(PickerVoucherDlgTest, AMembersExpenseTakesTheCatchAllCategoryAndItsOwnPayable) {
  using namespace wire;
  const auto& b = books.ids();
  ShownVoucher<COtherNonOpExpenseVoucherDlg> v(driver);
  v.Choose(1139, 0);
  Pick(driver, v, IDC_PARTY_PICKER, testing::paths::kKeeperAsCounterpartPath);
  EXPECT_EQ(driver.Messages().Texts(), QStringList{"企业成员不支持的业务类别！"});
  EXPECT_EQ(v.Text(1139), "其他营业外支出");
  v.Choose(IDC_REPAY_MODE, 2);
  EXPECT_EQ(v.Text(IDC_LEDGER_NAME), "其他应付款");
  EXPECT_EQ(v.Text(IDC_SETTLE_DETAIL), "保管丙");
  v.Choose(1139, 0);
  EXPECT_EQ(driver.Messages().Count(), 2);
  EXPECT_EQ(v.Text(1139), "其他营业外支出");
  EXPECT_EQ(v.Text(IDC_SETTLE_DETAIL), "保管丙");
  EXPECT_EQ(v.Generate(), "支出金额不能为零！");
  v.Type(IDC_AMOUNT, "-10");
  EXPECT_EQ(v.Generate(), "");
  const std::string summary = "其他营业外支出-保管丙";
  ExpectLinesEqual(v.lines(), {Line(summary, 1, LEDGER_NONOP_EXPENSE, "营业外支出", ACTION_DEBIT, -10, b.keeper,
                                    "保管丙", STYLE_MEMBER, 0, ""),
                               Line(summary, 2, LEDGER_OTHER_PAYABLE, "其他应付款", ACTION_CREDIT, -10, b.keeper,
                                    "保管丙", STYLE_MEMBER, 0, "")});
  books.Post(v.lines());
  EXPECT_EQ(books.Balance(LEDGER_OTHER_PAYABLE, 0, b.keeper, 0), 10.0);
}

// The income from a partner in cash: the third way would book it to the partner's other
// receivable; a partner may have the first category; the cash accounts come without a
// selection and the change of category fills them again.
TEST_F(PickerVoucherDlgTest, APartnersIncomeInCashCreditsNonOperatingIncome) {
  using namespace wire;
  const auto& b = books.ids();
  ShownVoucher<COtherNonOpIncomeVoucherDlg> v(driver);
  Pick(driver, v, IDC_PARTY_PICKER, testing::paths::kPartnerAsCounterpartPath);
  v.Choose(IDC_REPAY_MODE, 2);
  EXPECT_EQ(v.Text(IDC_LEDGER_NAME), "其他应收款");
  EXPECT_EQ(v.Text(IDC_SETTLE_DETAIL), "华东商贸");
  v.Choose(IDC_REPAY_MODE, 0);
  EXPECT_EQ(v.Text(IDC_LEDGER_NAME), "现金");
  v.Choose(IDC_SETTLE_DETAIL, "现金柜");
  v.Type(IDC_AMOUNT, "66.6");
  EXPECT_EQ(v.Generate(), "请选择收入类别！");
  v.Choose(1137, 0);
  EXPECT_EQ(v.Get<QComboBox>(IDC_SETTLE_DETAIL)->currentIndex(), -1);
  EXPECT_EQ(v.Generate(), "请选择核算帐户！");
  v.Choose(IDC_SETTLE_DETAIL, "现金柜");
  EXPECT_EQ(v.Generate(), "");
  const std::string summary = "税费返还款-华东商贸";
  ExpectLinesEqual(
      v.lines(),
      {Line(summary, 1, LEDGER_NONOP_INCOME, "营业外收入", ACTION_CREDIT, 66.6, 0, "", 0, b.relation, "华东商贸"),
       Line(summary, 2, LEDGER_CASH, "现金", ACTION_DEBIT, 66.6, 0, "", 0, b.relation, "华东商贸", b.cash, "现金柜")});
  EXPECT_EQ(driver.Messages().Count(), 2);
}

// The supplier's payable written off: no account (the detail is emptied and off), income
// without a party; one cent above the balance is refused; back to the bank the accounts
// return without a selection.
TEST_F(PickerVoucherDlgTest, APayableWrittenOffNeedsNoAccountAndStaysWithinItsBalance) {
  using namespace wire;
  const auto& b = books.ids();
  ShownVoucher<CPayableRepayVoucherDlg> v(driver);
  Pick(driver, v, IDC_PARTY_PICKER, testing::paths::kSupplierPath);
  EXPECT_EQ(v.Text(IDC_BALANCE), "2000.00");
  Pick(driver, v, IDC_HANDLER_PICKER, testing::paths::kClerkPath);
  v.Choose(IDC_REPAY_MODE, 1);
  v.Choose(IDC_REPAY_MODE, 2);
  EXPECT_EQ(v.Text(IDC_LEDGER_NAME), "营业外收入");
  EXPECT_FALSE(v.IsEnabled(IDC_SETTLE_DETAIL));
  EXPECT_EQ(v.Get<QComboBox>(IDC_SETTLE_DETAIL)->count(), 0);
  v.Type(IDC_AMOUNT, "2000.01");
  EXPECT_EQ(v.Generate(), "还款或核销金额不能大于当前应付款余额！");
  v.SetText(IDC_AMOUNT, "2000");
  EXPECT_EQ(v.Generate(), "");
  const std::string summary = "无须偿还应支付北方工厂款项 记入营业外收入";
  ExpectLinesEqual(v.lines(),
                   {Line(summary, 1, LEDGER_PAYABLE, "应付帐款与票据", ACTION_DEBIT, 2000, b.clerk, "制单乙",
                         STYLE_MEMBER_FEMALE, b.supplier, "北方工厂"),
                    Line(summary, 2, LEDGER_NONOP_INCOME, "营业外收入", ACTION_CREDIT, 2000, 0, "", 0, 0, "")});
  books.Post(v.lines());
  EXPECT_EQ(books.Balance(LEDGER_PAYABLE, 0, 0, b.supplier), 0.0);
  EXPECT_EQ(books.Balance(LEDGER_NONOP_INCOME, 0, 0, 0), -2000.0);

  ShownVoucher<CPayableRepayVoucherDlg> again(driver);
  again.Choose(IDC_REPAY_MODE, 2);
  again.Choose(IDC_REPAY_MODE, 1);
  EXPECT_TRUE(again.IsEnabled(IDC_SETTLE_DETAIL));
  EXPECT_GT(again.Get<QComboBox>(IDC_SETTLE_DETAIL)->count(), 0);
  EXPECT_EQ(again.Get<QComboBox>(IDC_SETTLE_DETAIL)->currentIndex(), -1);
}

// A member's other payable: its balance is read with the member's id, the payment names
// the member on both lines, and the posted voucher clears it.
TEST_F(PickerVoucherDlgTest, AMembersOtherPayableIsPaidInCash) {
  using namespace wire;
  const auto& b = books.ids();
  VoucherLines owed = {books.finance().Line(1, 1, LEDGER_CASH, b.cash, ACTION_DEBIT, 150),
                       books.finance().Line(1, 2, LEDGER_OTHER_PAYABLE, 0, ACTION_CREDIT, 150)};
  owed[1].MemberId = b.keeper;
  books.Post(owed);

  ShownVoucher<COtherPayableRepayVoucherDlg> v(driver);
  EXPECT_FALSE(v.Has(IDC_HANDLER_PICKER));
  Pick(driver, v, IDC_PARTY_PICKER, testing::paths::kKeeperAsCounterpartPath);
  EXPECT_EQ(v.Text(IDC_BALANCE), "150.00");
  v.Choose(IDC_REPAY_MODE, 0);
  v.Choose(IDC_SETTLE_DETAIL, "现金柜");
  v.Type(IDC_AMOUNT, "150");
  EXPECT_EQ(v.Generate(), "");
  const std::string summary = "偿还应支付保管丙款项";
  ExpectLinesEqual(v.lines(), {Line(summary, 1, LEDGER_OTHER_PAYABLE, "其他应付款", ACTION_DEBIT, 150, b.keeper,
                                    "保管丙", STYLE_MEMBER, 0, ""),
                               Line(summary, 2, LEDGER_CASH, "现金", ACTION_CREDIT, 150, b.keeper, "保管丙",
                                    STYLE_MEMBER, 0, "", b.cash, "现金柜")});
  books.Post(v.lines());
  EXPECT_EQ(books.Balance(LEDGER_OTHER_PAYABLE, 0, b.keeper, 0), 0.0);
}

int FailLatestLine(server::RequestContext& ctx) {
  ctx.reply.SetReplyMessage("余额查询失败");
  return -3;
}

// A balance that cannot be read shows 0.00, never an earlier partner's: the repayment is
// then refused as above the balance. The failure itself says nothing.
TEST(PickerVoucherDlgFailureTest, ABalanceThatCannotBeReadShowsZeroAndRefusesTheRepayment) {
  QApplication* app = ui::testing::App();
  (void)app;
  TradeBooks books([](server::HandlerTable& t) { t.Add(wire::REQ_FINSHEET_LATEST, FailLatestLine); });
  DialogDriver driver;
  ShownVoucher<CLoanRepayVoucherDlg> v(driver);
  Pick(driver, v, IDC_PARTY_PICKER, testing::paths::kPartnerPath);
  EXPECT_EQ(v.Text(IDC_BALANCE), "0.00");
  v.Choose(IDC_REPAY_MODE, 0);
  v.Choose(IDC_SETTLE_DETAIL, "现金柜");
  v.Type(IDC_AMOUNT, "1");
  EXPECT_EQ(driver.Messages().Count(), 0);
  EXPECT_EQ(v.Generate(), "还款金额不能大于当前借款余额！");
  EXPECT_EQ(v.lines(), testing::EarlierVoucher());
}

}  // namespace
}  // namespace velk::finance
