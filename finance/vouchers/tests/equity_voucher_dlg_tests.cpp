// The capital change and profit distribution vouchers against a real server: their
// messages in order (the capital's kind first), the sides by kind, the summary, and the
// amount as the money edit holds it.
#include <gtest/gtest.h>

#include "finance/vouchers/equity_voucher_dlg.h"
#include "funds_books.h"
#include "voucher_test_support.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using testing::FundsBooks;
using ui::testing::DialogDriver;

// Members are built in declaration order: app first, so the application exists before the books
// and driver are made, and b, a reference into books, after books.
class EquityVoucherDlgTest : public ::testing::Test {
 protected:
  QApplication* app = ui::testing::App();
  FundsBooks books;
  DialogDriver driver;
  const velk::testing::StandardBooks& b = books.books();
};

TEST_F(EquityVoucherDlgTest, TheCapitalChangeAsksForItsKindFirst) {
  testing::ShownVoucher<CCapitalChangeVoucherDlg> v(driver);
  EXPECT_EQ(v.dialog().windowTitle(), "制作实收资本变动记帐凭证");
  // Each pair is a refusal that Generate must return and the action that clears it, so the list
  // also fixes the order in which the dialog checks its fields.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"请选择实收资本变动类别！", [&] { v.Choose(IDC_EQUITY_KIND, "资本撤出"); }},
      {"请选择核算帐户！",
       [&] {
         v.Choose(IDC_ACCOUNT, 1);
         v.Choose(IDC_DETAIL, "基本户");
       }},
      {"发生金额不能为零！", [&] { v.Type(IDC_AMOUNT, "8000.5"); }},
  };
  for (const auto& [message, fix] : steps) {
    EXPECT_EQ(v.Generate(), message);
    // There are still three lines after each refusal, so a refused Generate leaves the lines it
    // was given as they were.
    EXPECT_EQ(v.lines().size(), 3u);
    fix();
  }
  EXPECT_EQ(v.Generate(), "");
  // This is fatal, so the lines are not compared when the dialog did not accept.
  ASSERT_TRUE(v.Accepted());
  // A withdrawal debits paid-in capital and credits the chosen bank detail; the typed 8000.5 is
  // held as 8000.50 on both lines.
  testing::ExpectVoucher(v.lines(), "资本撤出",
                         {{4001, "实收资本", 0, "", 0, "", 0, 0, "", wire::ACTION_DEBIT, 8000.50},
                          {1002, "银行存款", b.bank, "基本户", 0, "", 0, 0, "", wire::ACTION_CREDIT, 8000.50}},
                         books.session());
}

TEST_F(EquityVoucherDlgTest, CapitalPutInCreditsPaidInCapital) {
  testing::ShownVoucher<CCapitalChangeVoucherDlg> v(driver);
  // Account index 0 is cash here, as the 1001 line shows; putting capital in swaps the sides of
  // the withdrawal above.
  v.Choose(IDC_EQUITY_KIND, "资本投入");
  v.Choose(IDC_ACCOUNT, 0);
  v.Choose(IDC_DETAIL, "现金柜");
  v.Type(IDC_AMOUNT, "100");
  EXPECT_EQ(v.Generate(), "");
  testing::ExpectVoucher(v.lines(), "资本投入",
                         {{4001, "实收资本", 0, "", 0, "", 0, 0, "", wire::ACTION_CREDIT, 100},
                          {1001, "现金", b.cash, "现金柜", 0, "", 0, 0, "", wire::ACTION_DEBIT, 100}},
                         books.session());
}

TEST_F(EquityVoucherDlgTest, TheProfitDistributionPaysOutOfCashOrBank) {
  testing::ShownVoucher<CProfitDistVoucherDlg> v(driver);
  EXPECT_EQ(v.dialog().windowTitle(), "制作利润分配记帐凭证");
  // With no kind control, the paying account is the first refusal.
  EXPECT_FALSE(v.Has(IDC_EQUITY_KIND));
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"请选择支付帐户！",
       [&] {
         v.Choose(IDC_ACCOUNT, 1);
         v.Choose(IDC_DETAIL, "一般户");
       }},
      {"分配金额不能为零！", [&] { v.Type(IDC_AMOUNT, "2500"); }},
  };
  for (const auto& [message, fix] : steps) {
    EXPECT_EQ(v.Generate(), message);
    fix();
  }
  EXPECT_EQ(v.Generate(), "");
  // The detail 一般户 books on books.bank2, the bank sub-account that FundsBooks adds.
  testing::ExpectVoucher(v.lines(), "利润分配",
                         {{4104, "利润分配", 0, "", 0, "", 0, 0, "", wire::ACTION_DEBIT, 2500},
                          {1002, "银行存款", books.bank2, "一般户", 0, "", 0, 0, "", wire::ACTION_CREDIT, 2500}},
                         books.session());
}

}  // namespace
}  // namespace velk::finance
