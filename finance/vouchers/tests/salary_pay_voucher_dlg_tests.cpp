// The pay run dialog against a real server: the pay items of 6601 as columns, employees
// added through the member selection (once each), amounts typed into cells, Generate's
// messages in order, and the pay runs by bank and by other payables posted, moving each
// member's expense and payable keys.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include "clientnet/request_call.h"
#include "finance/vouchers/enter_key_filter.h"
#include "finance/vouchers/salary_pay_voucher_dlg.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/testing/popup_driver.h"
#include "trade_books.h"
#include "trade_test_steps.h"
#include "voucher_test_support.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using selectlib::testing::ChooseInNextPopup;
using testing::ClickListCell;
using testing::ShownVoucher;
using testing::TradeBooks;
using ui::testing::DialogDriver;

class SalaryPayDlgTest : public ::testing::Test {
 protected:
  void AddEmployee(ShownVoucher<CSalaryPayVoucherDlg>& v, const QStringList& path) {
    ChooseInNextPopup(driver, path);
    v.Click(IDC_ADD_EMPLOYEE);
  }
  int ColumnOf(ShownVoucher<CSalaryPayVoucherDlg>& v, const QString& heading) {
    auto* sheet = v.Get<QTableWidget>(IDC_PAY_SHEET);
    for (int c = 0; c < sheet->columnCount(); ++c) {
      if (sheet->horizontalHeaderItem(c)->text() == heading) return c;
    }
    ADD_FAILURE() << "no column " << heading.toStdString();
    return 0;
  }
  void TypeCell(ShownVoucher<CSalaryPayVoucherDlg>& v, int row, int column, const QString& text) {
    ClickListCell(v, IDC_PAY_SHEET, row, column);
    v.Get<QLineEdit>(IDC_IN_CELL_EDITOR)->clear();
    v.Type(IDC_IN_CELL_EDITOR, text);
    v.PressEnter(IDC_IN_CELL_EDITOR);
  }
  // 经办甲 1200 of 基本工资; 制单乙 800 of 基本工资 and 50.5 of 差旅费.
  void FillSheet(ShownVoucher<CSalaryPayVoucherDlg>& v) {
    AddEmployee(v, testing::paths::kHandlerPath);
    AddEmployee(v, testing::paths::kClerkPath);
    const int wage = ColumnOf(v, "基本工资"), travel = ColumnOf(v, "差旅费");
    TypeCell(v, 0, wage, "1200");
    TypeCell(v, 1, wage, "800");
    TypeCell(v, 1, travel, "50.5");
  }

  QApplication* app = ui::testing::App();
  TradeBooks books;
  DialogDriver driver;
};

// The sheet: the pay items as columns, each employee once, typed amounts shown with two
// decimals; Enter never closes the dialog; a row deleted takes its amounts with it; the
// checks in order; paid by bank, the posted voucher moves each member's expense and the
// bank by the total.
TEST_F(SalaryPayDlgTest, APayRunByBankMovesEachMembersExpenseAndTheBank) {
  using namespace wire;
  const auto& b = books.ids();
  ShownVoucher<CSalaryPayVoucherDlg> v(driver);
  auto* sheet = v.Get<QTableWidget>(IDC_PAY_SHEET);
  ASSERT_EQ(sheet->columnCount(), 3);
  EXPECT_EQ(sheet->horizontalHeaderItem(0)->text(), "员工姓名");
  FillSheet(v);
  AddEmployee(v, testing::paths::kHandlerPath);
  EXPECT_EQ(driver.Messages().Texts(), QStringList{"该员工条目已经存在！"});
  ASSERT_EQ(v.RowCount(IDC_PAY_SHEET), 2);
  EXPECT_EQ(v.CellText(IDC_PAY_SHEET, 0, 0), "经办甲");
  EXPECT_EQ(v.CellText(IDC_PAY_SHEET, 1, ColumnOf(v, "差旅费")), "50.50");
  EXPECT_TRUE(v.dialog().isVisible());

  AddEmployee(v, testing::paths::kKeeperPath);
  TypeCell(v, 2, ColumnOf(v, "基本工资"), "999");
  v.SelectRow(IDC_PAY_SHEET, 2);
  v.Click(IDC_DELETE_EMPLOYEE);
  EXPECT_EQ(v.RowCount(IDC_PAY_SHEET), 2);

  EXPECT_EQ(v.Generate(), "请选择支付帐户！");
  v.Choose(IDC_PAY_WAY, 1);
  EXPECT_EQ(v.CellText(IDC_PAY_LEDGER, 0, 0), "银行存款");
  EXPECT_EQ(v.Generate(), "请选择支付明细帐户！");
  EXPECT_EQ(v.lines(), testing::EarlierVoucher());
  v.Choose(IDC_PAY_ACCOUNT, "基本户");
  EXPECT_EQ(v.Generate(), "");
  ASSERT_TRUE(v.Accepted());
  ASSERT_EQ(v.lines().size(), 4u);
  EXPECT_EQ(v.lines()[0].LedgerId, LEDGER_BANK);
  EXPECT_EQ(v.lines()[0].LineId, 4);
  EXPECT_EQ(v.lines()[0].SumofMoney, 2050.5);
  EXPECT_EQ(v.lines()[1].MemberStyle, 35);

  books.Post(v.lines());
  EXPECT_EQ(books.Balance(LEDGER_EXPENSE, books.wage, b.handler, 0), 1200.0);
  EXPECT_EQ(books.Balance(LEDGER_EXPENSE, books.wage, b.clerk, 0), 800.0);
  EXPECT_EQ(books.Balance(LEDGER_EXPENSE, b.travel, b.clerk, 0), 50.5);
  EXPECT_EQ(books.Balance(LEDGER_BANK, b.bank, 0, 0), 50000.0 - 2050.5);
}

// Typed figures must mean what was typed. A cell's editor opened with the caret after the
// amount it showed, so "20" typed into "1200.00" made "1200.0020"; a text that was not
// wholly an amount paid the number it began with ("12abc" 12.00, "1,000" 1.00, "1e5"
// 100000.00). The editor now opens with the cell's text selected, and a text that is no
// amount of cents is refused as such (it was told "金额超出允许的范围！"), the editor open on
// it and the cell as it was; Generate pays what the cell shows.
TEST_F(SalaryPayDlgTest, TypedFiguresMeanWhatWasTyped) {
  const QString refused = QStringLiteral("金额格式不正确！");
  struct Case {
    const char* keys;
    const char* cell;  // what the cell shows afterwards
    bool refused;
  };
  const Case cases[] = {
      {"1200", "1200.00", false}, {"20", "20.00", false},   {"12abc", "20.00", true}, {"1,000", "20.00", true},
      {"1e5", "20.00", true},     {"9.999", "20.00", true}, {"35.5", "35.50", false},
  };
  ShownVoucher<CSalaryPayVoucherDlg> v(driver);
  AddEmployee(v, testing::paths::kHandlerPath);
  const int wage = ColumnOf(v, "基本工资");
  auto* editor = v.Get<QLineEdit>(IDC_IN_CELL_EDITOR);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    driver.Messages().Clear();
    ClickListCell(v, IDC_PAY_SHEET, 0, wage);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->selectedText(), editor->text());
    v.Type(IDC_IN_CELL_EDITOR, c.keys);
    v.PressEnter(IDC_IN_CELL_EDITOR);
    EXPECT_EQ(driver.Messages().Texts(), c.refused ? QStringList{refused} : QStringList{});
    EXPECT_EQ(editor->isVisible(), c.refused);
    if (c.refused) {
      EXPECT_EQ(editor->text(), c.keys);
    }
    EXPECT_EQ(v.CellText(IDC_PAY_SHEET, 0, wage), c.cell);
  }
  v.Choose(IDC_PAY_WAY, 1);
  v.Choose(IDC_PAY_ACCOUNT, "基本户");
  EXPECT_EQ(v.Generate(), "");
  ASSERT_EQ(v.lines().size(), 2u);
  EXPECT_EQ(v.lines()[1].SumofMoney, 35.5);
}

// Owed as other payables: no account (the combo is off), each pay line followed by the
// employee's payable, and each member's payable key moves by the member's total.
TEST_F(SalaryPayDlgTest, APayRunOwedMovesEachMembersOtherPayable) {
  using namespace wire;
  const auto& b = books.ids();
  ShownVoucher<CSalaryPayVoucherDlg> v(driver);
  EXPECT_EQ(v.Generate(), "请选择支付帐户！");
  v.Choose(IDC_PAY_WAY, 2);
  EXPECT_FALSE(v.IsEnabled(IDC_PAY_ACCOUNT));
  EXPECT_EQ(v.CellText(IDC_PAY_LEDGER, 0, 0), "其他应付款");
  EXPECT_EQ(v.Generate(), "空工资单不能生成凭证！");
  FillSheet(v);
  EXPECT_EQ(v.Generate(), "");
  ASSERT_EQ(v.lines().size(), 6u);
  EXPECT_EQ(v.lines()[1].LedgerId, LEDGER_OTHER_PAYABLE);
  EXPECT_EQ(v.lines()[1].MemberId, b.handler);
  books.Post(v.lines());
  EXPECT_EQ(books.Balance(LEDGER_OTHER_PAYABLE, 0, b.handler, 0), -1200.0);
  EXPECT_EQ(books.Balance(LEDGER_OTHER_PAYABLE, 0, b.clerk, 0), -850.5);
  EXPECT_EQ(books.Balance(LEDGER_EXPENSE, b.travel, b.clerk, 0), 50.5);
}

}  // namespace
}  // namespace velk::finance
