// The tax and expense voucher against a real server: its messages in order, the rule that
// taxes are never paid against a current account (and the lookup it disables), the expense
// details it offers, and its lines for each way of paying.
#include <gtest/gtest.h>

#include <QComboBox>

#include "finance/vouchers/tax_expense_voucher.h"
#include "finance/vouchers/tax_expense_voucher_dlg.h"
#include "funds_books.h"
#include "selectlib/testing/popup_driver.h"
#include "voucher_test_support.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using selectlib::testing::ChooseInNextPopup;
using testing::FundsBooks;
using testing::WantLine;
using ui::testing::DialogDriver;
using wire::ACTION_CREDIT;
using wire::ACTION_DEBIT;

constexpr int kExpenseTaxes = 0, kExpenseManagement = 1;
constexpr int kPayCash = 0, kPayOtherReceivable = 2, kPayOtherPayable = 3;

class TaxExpenseVoucherDlgTest : public ::testing::Test {
 protected:
  using Shown = testing::ShownVoucher<CTaxExpenseVoucherDlg>;

  void ChooseOwed(Shown& v, const QStringList& path) {
    ChooseInNextPopup(driver, path);
    v.Click(IDC_CURRENT_ACCOUNT_LOOKUP);
  }

  QApplication* app = ui::testing::App();
  FundsBooks books;
  DialogDriver driver;
  const velk::testing::StandardBooks& b = books.books();
};

TEST_F(TaxExpenseVoucherDlgTest, GenerateRefusesWithItsMessagesInOrder) {
  Shown v(driver);
  EXPECT_EQ(v.dialog().windowTitle(), "制作税金交纳及经营管理费用支出记帐凭证");
  EXPECT_FALSE(v.IsEnabled(IDC_CURRENT_ACCOUNT_LOOKUP));
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"请选择支出帐户！",
       [&] {
         v.Choose(IDC_EXPENSE_ACCOUNT, kExpenseManagement);
         v.Choose(IDC_EXPENSE_DETAIL, "差旅费");
       }},
      {"请选择支付帐户！",
       [&] {
         v.Choose(IDC_ACCOUNT, kPayCash);
         v.Choose(IDC_DETAIL, "现金柜");
       }},
      {"发生金额不能为零！", [&] { v.SetText(IDC_AMOUNT, "45.6"); }},
      {"请选择经手负责对象！",
       [&] {
         ChooseInNextPopup(driver, testing::kHandlerPath);
         v.Click(IDC_HANDLER_LOOKUP);
       }},
  };
  for (const auto& [message, fix] : steps) {
    EXPECT_EQ(v.Generate(), message);
    EXPECT_EQ(v.lines().size(), 3u);
    fix();
  }
  EXPECT_EQ(v.Generate(), "");
  EXPECT_TRUE(v.Accepted());
  testing::ExpectVoucher(
      v.lines(), "",
      {{6601, "经营管理费用", b.travel, "差旅费", b.handler, "经办甲", wire::STYLE_MEMBER, 0, "", ACTION_DEBIT, 45.60},
       {1001, "现金", b.cash, "现金柜", 0, "", 0, 0, "", ACTION_CREDIT, 45.60}},
      books.session());
}

// Taxes against a current account are refused whichever combo makes the pair: the payment
// account loses its selection and its detail, and the current-account lookup goes with it,
// so no member or partner can be chosen for a payment account that is not there.
TEST_F(TaxExpenseVoucherDlgTest, TaxesAgainstACurrentAccountAreRefusedEitherWay) {
  Shown v(driver);
  v.Choose(IDC_EXPENSE_ACCOUNT, kExpenseTaxes);
  v.Choose(IDC_ACCOUNT, kPayOtherReceivable);
  EXPECT_EQ(driver.Messages().Texts().back(), kTaxOnCurrentAccountText);
  EXPECT_EQ(v.Get<QComboBox>(IDC_ACCOUNT)->currentIndex(), -1);
  EXPECT_FALSE(v.IsEnabled(IDC_CURRENT_ACCOUNT_LOOKUP));

  v.Choose(IDC_EXPENSE_ACCOUNT, kExpenseManagement);
  v.Choose(IDC_ACCOUNT, kPayOtherPayable);
  EXPECT_TRUE(v.IsEnabled(IDC_CURRENT_ACCOUNT_LOOKUP));
  ChooseOwed(v, testing::kCashierAsCounterpartPath);
  EXPECT_FALSE(v.IsEnabled(IDC_HANDLER_LOOKUP)) << "a member owed is the handler";
  EXPECT_EQ(v.CellText(IDC_HANDLER_LIST, 0, 0), "出纳丁");

  const int before = driver.Messages().Count();
  v.Choose(IDC_EXPENSE_ACCOUNT, kExpenseTaxes);
  ASSERT_EQ(driver.Messages().Count(), before + 1);
  EXPECT_EQ(driver.Messages().Texts().back(), kTaxOnCurrentAccountText);
  EXPECT_EQ(v.Get<QComboBox>(IDC_ACCOUNT)->currentIndex(), -1);
  EXPECT_EQ(v.Get<QComboBox>(IDC_DETAIL)->count(), 0);
  EXPECT_EQ(v.Get<QComboBox>(IDC_EXPENSE_DETAIL)->count(), 0);
  EXPECT_FALSE(v.IsEnabled(IDC_CURRENT_ACCOUNT_LOOKUP));
  EXPECT_TRUE(v.IsEnabled(IDC_HANDLER_LOOKUP));

  v.Choose(IDC_EXPENSE_ACCOUNT, kExpenseTaxes);
  v.Choose(IDC_EXPENSE_DETAIL, "增值税");
  v.SetText(IDC_AMOUNT, "10");
  EXPECT_EQ(v.Generate(), "请选择支付帐户！");
  EXPECT_TRUE(driver.AllDone());
}

// The expense detail offers the ledger's own sub-accounts, never 6601's fixed allocations
// (depreciation, amortisation, bad debts), which other vouchers book.
TEST_F(TaxExpenseVoucherDlgTest, TheExpenseDetailOffersTheLedgersOwnSubAccounts) {
  Shown v(driver);
  auto* detail = v.Get<QComboBox>(IDC_EXPENSE_DETAIL);
  v.Choose(IDC_EXPENSE_ACCOUNT, kExpenseManagement);
  QStringList offered;
  for (int i = 0; i < detail->count(); ++i) offered << detail->itemText(i);
  EXPECT_EQ(offered, QStringList{"差旅费"});
  EXPECT_EQ(detail->currentIndex(), -1);
  v.Choose(IDC_EXPENSE_ACCOUNT, kExpenseTaxes);
  ASSERT_EQ(detail->count(), 1);
  EXPECT_EQ(detail->itemText(0), "增值税");
  EXPECT_EQ(detail->itemData(0).toLongLong(), books.vat);
}

// Against an other receivable both lines name the partner; against an other payable only
// the payment line does; a member owed is the payment line's member.
TEST_F(TaxExpenseVoucherDlgTest, TheLinesNameWhoIsOwedAsThePaymentAccountSays) {
  struct Case {
    const char* name;
    int payment;
    QStringList owed;
    std::vector<WantLine> want;
  };
  const int h = b.handler, r = b.relation, s33 = wire::STYLE_MEMBER, s32 = wire::STYLE_MEMBER_FEMALE;
  const std::vector<Case> cases = {
      {"partner, other receivable",
       kPayOtherReceivable,
       testing::kPartnerAsCounterpartPath,
       {{6601, "经营管理费用", b.travel, "差旅费", h, "经办甲", s33, r, "华东商贸", ACTION_DEBIT, 33},
        {1221, "其他应收款", 0, "", 0, "", 0, r, "华东商贸", ACTION_CREDIT, 33}}},
      {"partner, other payable",
       kPayOtherPayable,
       testing::kPartnerAsCounterpartPath,
       {{6601, "经营管理费用", b.travel, "差旅费", h, "经办甲", s33, 0, "", ACTION_DEBIT, 33},
        {2241, "其他应付款", 0, "", 0, "", 0, r, "华东商贸", ACTION_CREDIT, 33}}},
      {"member, other payable",
       kPayOtherPayable,
       testing::kCashierAsCounterpartPath,
       {{6601, "经营管理费用", b.travel, "差旅费", books.cashier, "出纳丁", s32, 0, "", ACTION_DEBIT, 33},
        {2241, "其他应付款", 0, "", books.cashier, "出纳丁", s32, 0, "", ACTION_CREDIT, 33}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shown v(driver);
    v.Choose(IDC_EXPENSE_ACCOUNT, kExpenseManagement);
    v.Choose(IDC_EXPENSE_DETAIL, "差旅费");
    ChooseInNextPopup(driver, testing::kHandlerPath);
    v.Click(IDC_HANDLER_LOOKUP);
    v.Choose(IDC_ACCOUNT, c.payment);
    ChooseOwed(v, c.owed);
    v.SetText(IDC_AMOUNT, "33");
    EXPECT_EQ(v.Generate(), "");
    ASSERT_TRUE(v.Accepted());
    testing::ExpectVoucher(v.lines(), "", c.want, books.session());
  }
  EXPECT_TRUE(driver.AllDone());
}

// A picture of the dialog filled for a tax paid from the bank, for people to look at.
TEST_F(TaxExpenseVoucherDlgTest, ScreenshotOfATaxPaidFromTheBank) {
  Shown v(driver);
  v.Choose(IDC_EXPENSE_ACCOUNT, kExpenseTaxes);
  v.Choose(IDC_EXPENSE_DETAIL, "增值税");
  v.Choose(IDC_ACCOUNT, 1);
  v.Choose(IDC_DETAIL, "基本户");
  v.Type(IDC_AMOUNT, "1288.4");
  testing::LeaveField(v.Get<QWidget>(IDC_AMOUNT));
  ChooseInNextPopup(driver, testing::kHandlerPath);
  v.Click(IDC_HANDLER_LOOKUP);
  EXPECT_FALSE(v.SaveScreenshot("tax_expense_voucher_dlg").isEmpty());
}

// Without widgets: the payment account must be there, not only a detail (a detail chosen
// through the current-account lookup while no payment account was selected would otherwise
// give line 2 no ledger of its own).
TEST(TaxExpenseVoucherTest, ADetailWithoutAPaymentAccountIsRefused) {
  TaxExpenseInputs in{.expensePosition = 1,
                      .expenseDetail = ChosenItem{32400001, "差旅费"},
                      .paymentPosition = -1,
                      .paymentDetail = ChosenItem{224100001, "华东商贸"},
                      .handler = ChosenMember{24000001, "经办甲", 33},
                      .amount = 10};
  EXPECT_EQ(MakeTaxExpenseVoucher(in, {}).refusal, kNoPaymentText);
  in.paymentPosition = 2;
  EXPECT_FALSE(MakeTaxExpenseVoucher(in, {}).Refused());
  EXPECT_TRUE(TaxOnCurrentAccount(0, 3));
  EXPECT_FALSE(TaxOnCurrentAccount(1, 3));
  EXPECT_FALSE(TaxOnCurrentAccount(0, 1));
  EXPECT_FALSE(OffersExpenseSubAccount(wire::LEDGER_EXPENSE, wire::SUBACC_BAD_DEBT));
  EXPECT_TRUE(OffersExpenseSubAccount(wire::LEDGER_TAXES, 20000001)) << "a tax made in 2020 has such an id";
}

}  // namespace
}  // namespace velk::finance
