// The fund transfer voucher against a real server: the amount checked first, the same
// account refused on both sides, the lines, and the amount field's typing limit.
#include <gtest/gtest.h>

#include "finance/vouchers/fund_transfer_voucher_dlg.h"
#include "funds_books.h"
#include "selectlib/testing/popup_driver.h"
#include "voucher_test_support.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using selectlib::testing::ChooseInNextPopup;
using testing::FundsBooks;
using ui::testing::DialogDriver;

class FundTransferVoucherDlgTest : public ::testing::Test {
 protected:
  using Shown = testing::ShownVoucher<CFundTransferVoucherDlg>;
  QApplication* app = ui::testing::App();
  FundsBooks books;
  DialogDriver driver;
  const velk::testing::StandardBooks& b = books.books();
};

// The amount comes first; the same bank account on both sides is refused, two accounts of
// the bank are a transfer like any other.
TEST_F(FundTransferVoucherDlgTest, GenerateRefusesWithItsMessagesInOrderThenMovesTheMoney) {
  Shown v(driver);
  EXPECT_EQ(v.dialog().windowTitle(), "制作货币资产内部流转凭证");
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"金额不能为零！", [&] { v.SetText(IDC_AMOUNT, "3000"); }},
      {"请选择经手负责企业成员！",
       [&] {
         ChooseInNextPopup(driver, testing::kHandlerPath);
         v.Click(IDC_HANDLER_LOOKUP);
       }},
      {"请选择付款帐户！",
       [&] {
         v.Choose(IDC_PAYING_ACCOUNT, 1);
         v.Choose(IDC_PAYING_DETAIL, "基本户");
       }},
      {"请选择收款帐户！",
       [&] {
         v.Choose(IDC_RECEIVING_ACCOUNT, 1);
         v.Choose(IDC_RECEIVING_DETAIL, "基本户");
       }},
      {"付款帐户和收款帐户不能是同一帐户！", [&] { v.Choose(IDC_RECEIVING_DETAIL, "一般户"); }},
  };
  for (const auto& [message, fix] : steps) {
    EXPECT_EQ(v.Generate(), message);
    EXPECT_EQ(v.lines().size(), 3u);
    fix();
  }
  EXPECT_EQ(v.Generate(), "");
  ASSERT_TRUE(v.Accepted());
  // the handler rides on both lines with member style 0
  testing::ExpectVoucher(
      v.lines(), "",
      {{1002, "银行存款", b.bank, "基本户", b.handler, "经办甲", 0, 0, "", wire::ACTION_CREDIT, 3000},
       {1002, "银行存款", books.bank2, "一般户", b.handler, "经办甲", 0, 0, "", wire::ACTION_DEBIT, 3000}},
      books.session());
  EXPECT_TRUE(driver.AllDone());
}

// Cash paid into the bank is accepted (same position only counts with the same ledger).
TEST_F(FundTransferVoucherDlgTest, CashIntoTheBankIsATransfer) {
  Shown v(driver);
  v.SetText(IDC_AMOUNT, "50");
  ChooseInNextPopup(driver, testing::kHandlerPath);
  v.Click(IDC_HANDLER_LOOKUP);
  v.Choose(IDC_PAYING_ACCOUNT, 0);
  v.Choose(IDC_PAYING_DETAIL, "现金柜");
  v.Choose(IDC_RECEIVING_ACCOUNT, 1);
  v.Choose(IDC_RECEIVING_DETAIL, "基本户");
  EXPECT_EQ(v.Generate(), "");
  ASSERT_EQ(v.lines().size(), 2u);
  EXPECT_EQ(v.lines()[0].LedgerId, wire::LEDGER_CASH);
  EXPECT_EQ(v.lines()[1].LedgerId, wire::LEDGER_BANK);
}

// Eleven characters hold for typing; the two decimals written back after the focus leaves
// are never cut off (the text then stands for another amount).
TEST_F(FundTransferVoucherDlgTest, TheAmountTakesElevenTypedCharactersAndKeepsItsDecimals) {
  Shown v(driver);
  v.Type(IDC_AMOUNT, "123456789012");
  EXPECT_EQ(v.Text(IDC_AMOUNT), "12345678901");
  testing::LeaveField(v.Get<QWidget>(IDC_AMOUNT));
  EXPECT_EQ(v.Text(IDC_AMOUNT), "12345678901.00");
  v.PressKey(IDC_AMOUNT, Qt::Key_Backspace);
  EXPECT_EQ(v.Text(IDC_AMOUNT), "12345678901.0");
  v.Type(IDC_AMOUNT, "5");
  EXPECT_EQ(v.Text(IDC_AMOUNT), "12345678901.0") << "no typing beyond the limit";
}

}  // namespace
}  // namespace velk::finance
