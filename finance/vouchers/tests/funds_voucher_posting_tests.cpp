// One voucher of each family made in its dialog inside the make-voucher dialog and posted
// with "记帐" to the real server: the make-voucher dialog shows what the dialog proposed,
// the balances read back (50583) move exactly as the lines say, and the lending, income on
// account and prepayment turned receivable leave their open items (50586).
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "finance/shell/make_voucher_dlg.h"
#include "finance/shell/voucher_commands.h"
#include "finance/testing/quorvel_run.h"
#include "finance/vouchers/equity_voucher_dlg.h"
#include "finance/vouchers/lookup_voucher_dlgs.h"
#include "finance/vouchers/tax_expense_voucher_dlg.h"
#include "finance/vouchers/voucher_dialogs.h"
#include "funds_books.h"
#include "platform/text/number.h"
#include "selectlib/testing/popup_driver.h"
#include "voucher_test_support.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using selectlib::testing::ChooseInNextPopup;
using testing::FundsBooks;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;

// What the make-voucher dialog showed after the sub-dialog: summary, partner, member.
struct Shown {
  QString summary, partner, member;
};

class FundsVoucherPostingTest : public ::testing::Test {
 protected:
  FundsVoucherPostingTest() { RegisterVoucherDialogs(); }

  // Opens the make-voucher dialog, runs `command` there, fills its dialog with `fill` and
  // presses Generate, then posts what the make-voucher dialog holds and closes it. Returns
  // the posted lines; `before` gets the balances of their keys just before the posting.
  template <class Dlg>
  VoucherLines MakeAndPost(int command, const std::function<void(DialogAt<Dlg>&)>& fill, Shown& shown,
                           std::vector<double>& before) {
    VoucherLines posted;
    CMakeVoucherDlg make(nullptr, nullptr, "");
    driver.OnNext<CMakeVoucherDlg>([&](DialogAt<CMakeVoucherDlg>& m) {
      testing::TriggerCommand(m.root(), command);
      posted = m->Lines();
      shown = {m.Text(IDC_VOUCHER_SUMMARY), m.RowCount(1003) ? m.CellText(1003, 0, 0) : QString(),
               m.RowCount(1001) ? m.CellText(1001, 0, 0) : QString()};
      before = books.BalancesOf(posted);
      m.Click(IDC_POST_VOUCHER);
      m.Click(ui::IDCANCEL);
    });
    driver.OnNext<Dlg>([&](DialogAt<Dlg>& d) {
      fill(d);
      d.Click(IDC_GENERATE);
    });
    make.DoModal();
    EXPECT_TRUE(driver.AllDone());
    EXPECT_EQ(driver.Messages().Texts().value(driver.Messages().Count() - 1), kPostedText)
        << driver.Messages().Texts().join("|").toStdString();
    return posted;
  }

  // Every key moved by the sum of its lines, debit up and credit down, in cents.
  void ExpectBalancesMoved(const VoucherLines& lines, const std::vector<double>& before) {
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<double> after = books.BalancesOf(lines);
    std::map<std::tuple<int, int, int, int>, std::int64_t> moved;
    for (const auto& l : lines) {
      const std::int64_t cents = text::ToCents(l.SumofMoney);
      moved[{l.LedgerId, l.SubId, l.MemberId, l.BsRelationId}] += wire::IsDebit(l.ActionType) ? cents : -cents;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto& l = lines[i];
      SCOPED_TRACE("ledger " + std::to_string(l.LedgerId));
      EXPECT_EQ(text::ToCents(after[i]) - text::ToCents(before[i]),
                (moved[{l.LedgerId, l.SubId, l.MemberId, l.BsRelationId}]));
    }
  }

  // The partner's open items made by the posting: those not there before.
  std::vector<clientnet::_RECEIVABLE_ITEM> NewItems(const std::vector<clientnet::_RECEIVABLE_ITEM>& before,
                                                    int relation) {
    std::vector<clientnet::_RECEIVABLE_ITEM> added;
    for (const auto& item : books.OpenItems(relation)) {
      bool old = false;
      for (const auto& b : before) old = old || b.RecvItemId == item.RecvItemId;
      if (!old) added.push_back(item);
    }
    return added;
  }

  void ChooseIn(ui::testing::Controls& d, int lookup, const QStringList& path) {
    ChooseInNextPopup(driver, path);
    d.Click(lookup);
  }

  QApplication* app = ui::testing::App();
  FundsBooks books;
  DialogDriver driver;
  const velk::testing::StandardBooks& b = books.books();
  Shown shown;
  std::vector<double> before;
};

TEST_F(FundsVoucherPostingTest, ATaxAndExpenseVoucherPostsOnTheExpenseAndTheCash) {
  const VoucherLines lines = MakeAndPost<CTaxExpenseVoucherDlg>(
      ID_TAX_EXPENSE,
      [&](auto& d) {
        d.Choose(IDC_EXPENSE_ACCOUNT, 1);
        d.Choose(IDC_EXPENSE_DETAIL, "差旅费");
        d.Choose(IDC_ACCOUNT, 0);
        d.Choose(IDC_DETAIL, "现金柜");
        d.SetText(IDC_AMOUNT, "86.4");
        ChooseInNextPopup(driver, testing::kHandlerPath);
        d.Click(IDC_HANDLER_LOOKUP);
      },
      shown, before);
  EXPECT_EQ(shown.member, "经办甲");
  EXPECT_EQ(shown.partner, "");
  ExpectBalancesMoved(lines, before);
}

TEST_F(FundsVoucherPostingTest, ALoanPostsOnTheLenderAndTheBank) {
  const VoucherLines lines = MakeAndPost<CLoanVoucherDlg>(
      ID_LOAN,
      [&](auto& d) {
        ChooseIn(d, IDC_PARTNER_LOOKUP, testing::kPartnerPath);
        d.Choose(IDC_ACCOUNT, 1);
        d.Choose(IDC_DETAIL, "基本户");
        d.SetText(IDC_AMOUNT, "20000");
      },
      shown, before);
  EXPECT_EQ(shown.partner, "华东商贸");
  EXPECT_EQ(shown.member, "经办甲");
  ExpectBalancesMoved(lines, before);
}

// Lent funds become the partner's receivable item with the handler (style 4).
TEST_F(FundsVoucherPostingTest, FundsLentPostAndLeaveAnOpenItemWithTheHandler) {
  const auto items = books.OpenItems(b.relation);
  const VoucherLines lines = MakeAndPost<CLendFundsVoucherDlg>(
      ID_LEND_FUNDS,
      [&](auto& d) {
        ChooseIn(d, IDC_PARTNER_LOOKUP, testing::kPartnerPath);
        d.Choose(IDC_ACCOUNT, 0);
        d.Choose(IDC_DETAIL, "现金柜");
        d.SetText(IDC_AMOUNT, "300");
      },
      shown, before);
  EXPECT_EQ(shown.summary, "借出资金：");
  ExpectBalancesMoved(lines, before);
  const auto added = NewItems(items, b.relation);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].Style, wire::RECVITEM_MEMBER);
  EXPECT_EQ(added[0].MemberId, b.handler);
  EXPECT_EQ(text::ToCents(added[0].SumofMoney), 30000);
}

TEST_F(FundsVoucherPostingTest, NonOperatingLendingToAMemberPostsOnTheMembersReceivable) {
  const VoucherLines lines = MakeAndPost<CNonOpLendVoucherDlg>(
      ID_NONOP_LEND,
      [&](auto& d) {
        ChooseIn(d, IDC_PARTNER_LOOKUP, testing::kCashierAsCounterpartPath);
        d.Choose(IDC_ACCOUNT, 0);
        d.Choose(IDC_DETAIL, "现金柜");
        d.SetText(IDC_AMOUNT, "200");
      },
      shown, before);
  EXPECT_EQ(shown.member, "出纳丁");
  EXPECT_EQ(lines[0].MemberId, books.cashier);
  ExpectBalancesMoved(lines, before);
}

TEST_F(FundsVoucherPostingTest, CapitalPutInPostsOnPaidInCapitalAndTheBank) {
  const VoucherLines lines = MakeAndPost<CCapitalChangeVoucherDlg>(
      ID_CAPITAL_CHANGE,
      [&](auto& d) {
        d.Choose(IDC_EQUITY_KIND, "资本投入");
        d.Choose(IDC_ACCOUNT, 1);
        d.Choose(IDC_DETAIL, "一般户");
        d.Type(IDC_AMOUNT, "5000");
      },
      shown, before);
  EXPECT_EQ(shown.summary, "资本投入");
  EXPECT_EQ(shown.partner + shown.member, "");
  ExpectBalancesMoved(lines, before);
}

// A prepayment turned receivable is a receivable item with the handler (style 4).
TEST_F(FundsVoucherPostingTest, APrepaymentTurnedReceivablePostsAndLeavesAnOpenItem) {
  const auto items = books.OpenItems(b.relation);
  const VoucherLines lines = MakeAndPost<CPrepayTransferVoucherDlg>(
      ID_PREPAY_TRANSFER,
      [&](auto& d) {
        d.Choose(IDC_ACCOUNT, 2);
        ChooseIn(d, IDC_PARTNER_LOOKUP, testing::kPartnerPath);
        d.SetText(IDC_AMOUNT, "150");
      },
      shown, before);
  ExpectBalancesMoved(lines, before);
  const auto added = NewItems(items, b.relation);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].Style, wire::RECVITEM_MEMBER);
  EXPECT_EQ(text::ToCents(added[0].SumofMoney), 15000);
}

// Income on account is booked in transit and leaves an item of its own kind (style 2).
TEST_F(FundsVoucherPostingTest, OperatingIncomeOnAccountPostsAndLeavesAnOpenItemInTransit) {
  const auto items = books.OpenItems(b.relation);
  const VoucherLines lines = MakeAndPost<COperatingIncomeVoucherDlg>(
      ID_OPERATING_INCOME,
      [&](auto& d) {
        d.Choose(IDC_ACCOUNT, 2);
        ChooseIn(d, IDC_PARTNER_LOOKUP, testing::kPartnerPath);
        d.SetText(IDC_AMOUNT, "1200");
      },
      shown, before);
  EXPECT_EQ(shown.summary, "营业收入：");
  ExpectBalancesMoved(lines, before);
  const auto added = NewItems(items, b.relation);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].Style, wire::RECVITEM_REVENUE_TRANSIT);
  EXPECT_EQ(text::ToCents(added[0].SumofMoney), 120000);
}

// An amount too wide for the voucher's money field is refused before anything is sent:
// the make-voucher dialog keeps the voucher and the balances stay.
TEST_F(FundsVoucherPostingTest, AnAmountBeyondTheMoneyFieldIsRefusedAndNothingIsSent) {
  VoucherLines held;
  std::vector<double> balances;
  CMakeVoucherDlg make(nullptr, nullptr, "");
  driver.OnNext<CMakeVoucherDlg>([&](DialogAt<CMakeVoucherDlg>& m) {
    testing::TriggerCommand(m.root(), ID_LOAN);
    held = m->Lines();
    balances = books.BalancesOf(held);
    m.Click(IDC_POST_VOUCHER);
    EXPECT_EQ(m->Lines().size(), 2u);
    m.Click(ui::IDCANCEL);
  });
  driver.OnNext<CLoanVoucherDlg>([&](auto& d) {
    ChooseIn(d, IDC_PARTNER_LOOKUP, testing::kPartnerPath);
    d.Choose(IDC_ACCOUNT, 1);
    d.Choose(IDC_DETAIL, "基本户");
    d.Type(IDC_AMOUNT, "99999999999.99");
    d.Click(IDC_GENERATE);
  });
  make.DoModal();
  EXPECT_TRUE(driver.AllDone());
  EXPECT_EQ(driver.Messages().Texts(), QStringList{"金额超出允许的范围！"});
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].SumofMoney, 99999999999.99);
  EXPECT_EQ(books.BalancesOf(held), balances);
}

}  // namespace
}  // namespace velk::finance
