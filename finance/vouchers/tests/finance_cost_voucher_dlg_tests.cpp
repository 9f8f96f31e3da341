// The finance cost voucher against a real server: one message for a missing category or
// detail, and the sub-account and sign of each category (income booked on the expense sides
// with negative money).
#include <gtest/gtest.h>

#include "finance/vouchers/finance_cost_voucher_dlg.h"
#include "funds_books.h"
#include "selectlib/testing/popup_driver.h"
#include "voucher_test_support.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using selectlib::testing::ChooseInNextPopup;
using testing::FundsBooks;
using ui::testing::DialogDriver;

class FinanceCostVoucherDlgTest : public ::testing::Test {
 protected:
  using Shown = testing::ShownVoucher<CFinanceCostVoucherDlg>;
  QApplication* app = ui::testing::App();
  FundsBooks books;
  DialogDriver driver;
  const velk::testing::StandardBooks& b = books.books();
};

TEST_F(FinanceCostVoucherDlgTest, CategoryAndDetailShareOneMessageThenHandlerThenAmount) {
  Shown v(driver);
  EXPECT_EQ(v.dialog().windowTitle(), "制作财务费用收支记帐凭证");
  EXPECT_EQ(v.Text(2), "退出");
  EXPECT_FALSE(v.Has(IDC_GENERATE));
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"请选择收付款帐户明细科目！", [&] { v.Choose(IDC_FINANCE_COST_CATEGORY, 1); }},
      {"请选择收付款帐户明细科目！",
       [&] {
         v.Choose(IDC_ACCOUNT, 1);
         v.Choose(IDC_DETAIL, "基本户");
       }},
      {"请选择此业务的业务负责！",
       [&] {
         ChooseInNextPopup(driver, testing::kHandlerPath);
         v.Click(IDC_HANDLER_LOOKUP);
       }},
      {"发生金额不能为零！", [&] { v.SetText(IDC_AMOUNT, "12"); }},
  };
  for (const auto& [message, fix] : steps) {
    EXPECT_EQ(v.Generate(IDC_GENERATE_1120), message);
    EXPECT_EQ(v.lines().size(), 3u);
    fix();
  }
  EXPECT_EQ(v.Generate(IDC_GENERATE_1120), "");
  EXPECT_TRUE(v.Accepted());
  EXPECT_TRUE(driver.AllDone());
}

// An amount of fourteen digits is written as an amount but fits no money field: it read as 0
// and was refused "发生金额不能为零！", sending the user to look for a zero that is not there.
// It is refused as out of range, a text that is no number as such, and nothing is generated.
TEST_F(FinanceCostVoucherDlgTest, AnAmountItCannotReadIsRefusedForWhatItIsNotAsZero) {
  const std::pair<const char*, const char*> cases[] = {
      {"12345678901234", "金额超出允许的范围！"},
      {"-99999999999999.99", "金额超出允许的范围！"},
      {"1e5", "金额格式不正确！"},
  };
  for (const auto& [typed, message] : cases) {
    SCOPED_TRACE(typed);
    Shown v(driver);
    v.Choose(IDC_FINANCE_COST_CATEGORY, 1);
    v.Choose(IDC_ACCOUNT, 0);
    v.Choose(IDC_DETAIL, "现金柜");
    ChooseInNextPopup(driver, testing::kHandlerPath);
    v.Click(IDC_HANDLER_LOOKUP);
    v.SetText(IDC_AMOUNT, typed);
    EXPECT_EQ(v.Generate(IDC_GENERATE_1120), message);
    EXPECT_EQ(v.lines().size(), 3u);  // the caller's earlier voucher, untouched
    EXPECT_FALSE(v.Accepted());
  }
}

// A detail without a category is refused with the same message.
TEST_F(FinanceCostVoucherDlgTest, ADetailWithoutACategoryIsRefusedToo) {
  Shown v(driver);
  v.Choose(IDC_ACCOUNT, 0);
  v.Choose(IDC_DETAIL, "现金柜");
  EXPECT_EQ(v.Generate(IDC_GENERATE_1120), "请选择收付款帐户明细科目！");
}

TEST_F(FinanceCostVoucherDlgTest, EachCategoryBooksItsSubAccountWithItsSign) {
  struct Case {
    int category;
    int sub;
    const char* subName;
    double money;
  };
  const Case cases[] = {
      {0, 10000001, "利息收入", -50}, {1, 10000002, "利息支出", 50}, {2, 10000003, "汇兑损益", -50},
      {3, 10000003, "汇兑损益", 50},  {4, 10000004, "其他", -50},    {5, 10000004, "其他", 50},
  };
  const int h = b.handler, s33 = wire::STYLE_MEMBER;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    Shown v(driver);
    v.Choose(IDC_FINANCE_COST_CATEGORY, c.category);
    v.Choose(IDC_ACCOUNT, 0);
    v.Choose(IDC_DETAIL, "现金柜");
    ChooseInNextPopup(driver, testing::kHandlerPath);
    v.Click(IDC_HANDLER_LOOKUP);
    v.SetText(IDC_AMOUNT, "50");
    EXPECT_EQ(v.Generate(IDC_GENERATE_1120), "");
    ASSERT_TRUE(v.Accepted());
    testing::ExpectVoucher(v.lines(), "",
                           {{6603, "财务费用", c.sub, c.subName, h, "经办甲", s33, 0, "", wire::ACTION_DEBIT, c.money},
                            {1001, "现金", b.cash, "现金柜", h, "经办甲", s33, 0, "", wire::ACTION_CREDIT, c.money}},
                           books.session());
  }
}

}  // namespace
}  // namespace velk::finance
