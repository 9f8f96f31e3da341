// The voucher dialog frame against a real server: the Generate contract, the ways out that
// leave the caller's lines alone, the amount field, and the lookup-list shape's handlers.
// A small dialog of the shape stands in for the real ones (as a new voucher dialog is
// built on the frame).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "finance/vouchers/money_ledgers.h"
#include "finance/vouchers/voucher_amount.h"
#include "finance/vouchers/voucher_dlg.h"
#include "finance/vouchers/voucher_messages.h"
#include "funds_books.h"
#include "platform/ui/dialog_builders.h"
#include "selectlib/testing/popup_driver.h"
#include "voucher_test_support.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using selectlib::testing::CancelNextPopup;
using selectlib::testing::ChooseInNextPopup;
using testing::FundsBooks;
using testing::ShownVoucher;
using testing::WantLine;
using ui::testing::DialogDriver;

// A loan-like dialog of the lookup-list shape: partner, amount, cash or bank, handler.
class CSampleVoucherDlg : public CVoucherDlg {
 public:
  CSampleVoucherDlg(QWidget* parent, VoucherLines* lines) : CVoucherDlg(parent, lines) {
    setWindowTitle("样本凭证");
    auto* layout = new QVBoxLayout(this);
    auto* form = ui::AddForm(layout);
    ui::AddFieldRow(form, "资金来源：", LookupRow(MakePartnerList(), MakePartnerLookup("请选择单位")));
    ui::AddFieldRow(form, "融资金额：", MakeAmountEdit());
    layout->addWidget(AccountGroup("收款帐户", MakeAccountCombo(), MakeDetailCombo()));
    auto* bottom = ui::AddForm(layout);
    ui::AddFieldRow(bottom, "经手负责：", LookupRow(MakeHandlerList(), MakeHandlerLookup(kHandlerSelectionTitle)));
    AddGenerateRow(layout);
  }

 protected:
  VoucherDraft MakeVoucher() override {
    const auto partner = Partner();
    const auto detail = Detail();
    const auto handler = Handler();
    if (const char* refusal = FirstFailure({{!partner, "请选择资金来源单位！"},
                                            {!detail, kNoReceivingDetailText},
                                            {!handler, kNoHandlerText},
                                            {IsZeroAmount(Amount()), kZeroAmountText}})) {
      return VoucherDraft::Refuse(refusal);
    }
    const LedgerRef money = *MoneyLedgerAt(AccountPosition());
    const LineValues loan{.LedgerId = wire::LEDGER_LOAN,
                          .LedgerName = "融资借款",
                          .MemberId = handler->id,
                          .MemberName = handler->name,
                          .MemberStyle = handler->style,
                          .BsRelationId = static_cast<int>(partner->id),
                          .BsRelationName = partner->name,
                          .ActionType = wire::ACTION_CREDIT,
                          .SumofMoney = Amount()};
    LineValues cash = loan;
    cash.LedgerId = money.id;
    cash.LedgerName = money.name;
    cash.SubId = static_cast<int>(detail->id);
    cash.SubName = detail->name;
    cash.ActionType = wire::ACTION_DEBIT;
    VoucherBuilder voucher(Maker());
    voucher.Add(loan).Add(cash);
    return VoucherDraft::Of(voucher.Take());
  }
};

class VoucherFrameTest : public ::testing::Test {
 protected:
  // Fills the whole form: partner (its member in charge comes along), bank 基本户, amount.
  void FillAll(ShownVoucher<CSampleVoucherDlg>& v, const QString& amount = "100") {
    ChooseInNextPopup(driver, testing::kPartnerPath);
    v.Click(IDC_PARTNER_LOOKUP);
    v.Choose(IDC_ACCOUNT, 1);
    v.Choose(IDC_DETAIL, "基本户");
    v.SetText(IDC_AMOUNT, amount);
  }

  QApplication* app = ui::testing::App();
  FundsBooks books;
  DialogDriver driver;
};

// Generate must refuse with the first failing check, one input at a time, and only a voucher
// that passed every check may replace what the make-voucher dialog held (on every tab).
TEST_F(VoucherFrameTest, GenerateShowsTheFirstFailedCheckAndReplacesTheLinesOnlyWhenAllPass) {
  ShownVoucher<CSampleVoucherDlg> v(driver);
  const auto& b = books.books();
  struct Step {
    const char* message;
    std::function<void()> fix;
  };
  const std::vector<Step> steps = {
      {"请选择资金来源单位！",
       [&] {
         ChooseInNextPopup(driver, testing::kSupplierPath);
         v.Click(IDC_PARTNER_LOOKUP);
       }},
      {"请选择收款帐户明细科目！",
       [&] {
         v.Choose(IDC_ACCOUNT, 0);
         v.Choose(IDC_DETAIL, "现金柜");
       }},
      {"请选择此业务的业务负责！",
       [&] {
         ChooseInNextPopup(driver, testing::kHandlerPath);
         v.Click(IDC_HANDLER_LOOKUP);
       }},
      {"发生金额不能为零！", [&] { v.SetText(IDC_AMOUNT, "250.5"); }},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(v.Generate(), s.message);
    EXPECT_FALSE(v.Accepted());
    EXPECT_EQ(v.lines().size(), 3u) << "the caller's lines stay as they were";
    s.fix();
  }
  EXPECT_EQ(v.Generate(), "");
  EXPECT_TRUE(v.Accepted());
  testing::ExpectVoucher(v.lines(), "",
                         {{wire::LEDGER_LOAN, "融资借款", 0, "", b.handler, "经办甲", wire::STYLE_MEMBER, b.supplier,
                           "北方工厂", wire::ACTION_CREDIT, 250.50},
                          {wire::LEDGER_CASH, "现金", b.cash, "现金柜", b.handler, "经办甲", wire::STYLE_MEMBER,
                           b.supplier, "北方工厂", wire::ACTION_DEBIT, 250.50}},
                         books.session());
  EXPECT_TRUE(driver.AllDone());
}

// Every way out but Generate leaves the make-voucher dialog's voucher as it was: Cancel,
// Escape, the close box, and Enter in the amount field (which ends the dialog with IDOK, as
// no button is the default).
TEST_F(VoucherFrameTest, CancelEscapeCloseAndEnterInTheAmountLeaveTheCallersLines) {
  struct Way {
    const char* name;
    int result;
    std::function<void(ui::testing::DialogAt<CSampleVoucherDlg>&)> leave;
  };
  const std::vector<Way> ways = {
      {"取消", ui::IDCANCEL, [](auto& d) { d.Click(ui::IDCANCEL); }},
      {"Esc", ui::IDCANCEL, [](auto& d) { d.PressEscape(IDC_AMOUNT); }},
      {"close box", ui::IDCANCEL, [](auto& d) { d->close(); }},
      {"Enter in the amount", ui::IDOK,
       [](auto& d) {
         d.Type(IDC_AMOUNT, "88");
         d.PressEnter(IDC_AMOUNT);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    VoucherLines lines = testing::EarlierVoucher();
    CSampleVoucherDlg dlg(nullptr, &lines);
    driver.OnNext<CSampleVoucherDlg>([&](auto& d) {
      ChooseInNextPopup(driver, testing::kPartnerPath);
      d.Click(IDC_PARTNER_LOOKUP);
      d.Choose(IDC_ACCOUNT, 1);
      d.Choose(IDC_DETAIL, "基本户");
      d.SetText(IDC_AMOUNT, "100");
      way.leave(d);
    });
    EXPECT_EQ(dlg.DoModal(), way.result);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].SumofMoney, 30.0);
    EXPECT_TRUE(driver.AllDone());
  }
  EXPECT_EQ(driver.Messages().Count(), 0);
}

// The amount as the field shows it after it loses the focus: two decimals; a negative amount
// is booked as it stands. A text that is not wholly an amount of cents was read as the number
// it began with ("1,000" booked 1.00, "12abc" 12.00, "1e5" 100000.00, "1.005" 1.01), then as
// 0 and refused as "发生金额不能为零！", which is not what is wrong with it: it stays as typed
// and Generate refuses it as no amount; the zero message stays for 0. Fourteen digits passed
// the format check, read as 0 and were told "发生金额不能为零！": they are out of range.
TEST_F(VoucherFrameTest, TheAmountFieldShowsWhatGenerateReadsAndRefusesWhatReadsZero) {
  struct Case {
    const char* typed;
    const char* shown;
    const char* message;  // "" accepted
  };
  const Case cases[] = {
      {"12.5", "12.50", ""},
      {"-5", "-5.00", ""},
      {"0.00", "0.00", "发生金额不能为零！"},
      {"abc", "abc", "金额格式不正确！"},
      {"12abc", "12abc", "金额格式不正确！"},
      {"1,000", "1,000", "金额格式不正确！"},
      {"1e5", "1e5", "金额格式不正确！"},
      {"nan", "nan", "金额格式不正确！"},
      {"0x10", "0x10", "金额格式不正确！"},
      {"1.005", "1.005", "金额格式不正确！"},
      {"12345678901234", "12345678901234", "金额超出允许的范围！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ShownVoucher<CSampleVoucherDlg> v(driver);
    FillAll(v, "");
    v.Type(IDC_AMOUNT, c.typed);
    testing::LeaveField(v.Get<QWidget>(IDC_AMOUNT));
    EXPECT_EQ(v.Text(IDC_AMOUNT), c.shown);
    v.SetText(IDC_AMOUNT, c.typed);  // Generate reads the text as it stands, focus or not
    EXPECT_EQ(v.Generate(), c.message);
    if (*c.message == '\0') {
      ASSERT_EQ(v.lines().size(), 2u);
      EXPECT_EQ(v.lines()[0].SumofMoney, std::stod(c.shown));
    } else {
      EXPECT_EQ(v.lines().size(), 3u);
    }
  }
}

// A click into an amount showing "0.00" and "20" typed made "200.00" or "0.0020": the field
// selects what it shows when it gets the focus, so that what is typed replaces it.
TEST_F(VoucherFrameTest, AClickIntoTheAmountTypesOverWhatItShows) {
  ShownVoucher<CSampleVoucherDlg> v(driver);
  v.SetText(IDC_AMOUNT, "0.00");
  v.ClickAndType(IDC_AMOUNT, "20");
  EXPECT_EQ(v.Text(IDC_AMOUNT), "20");
}

// The partner lookup brings the partner's member in charge into the handler list, and one
// without empties it; the handler lookup replaces the member; a cancelled lookup changes
// nothing.
TEST_F(VoucherFrameTest, LookupsFillTheirListsAndACancelChangesNothing) {
  ShownVoucher<CSampleVoucherDlg> v(driver);
  const auto& b = books.books();
  ChooseInNextPopup(driver, testing::kPartnerPath);
  v.Click(IDC_PARTNER_LOOKUP);
  EXPECT_EQ(v.CellText(IDC_PARTNER_LIST, 0, 0), "华东商贸");
  EXPECT_EQ(v.CellText(IDC_HANDLER_LIST, 0, 0), "经办甲");

  ChooseInNextPopup(driver, testing::kCashierPath);
  v.Click(IDC_HANDLER_LOOKUP);
  EXPECT_EQ(v.CellText(IDC_HANDLER_LIST, 0, 0), "出纳丁");
  auto* handler = v.Get<CLookupList>(IDC_HANDLER_LIST);
  EXPECT_EQ(handler->RowData(), books.cashier);
  EXPECT_EQ(handler->RowStyle(), wire::STYLE_MEMBER_FEMALE);
  EXPECT_EQ(handler->RowImage(), 0);

  CancelNextPopup(driver);
  v.Click(IDC_PARTNER_LOOKUP);
  CancelNextPopup(driver);
  v.Click(IDC_HANDLER_LOOKUP);
  EXPECT_EQ(v.Get<CLookupList>(IDC_PARTNER_LIST)->RowData(), b.relation);
  EXPECT_EQ(handler->RowData(), books.cashier);

  ChooseInNextPopup(driver, testing::kSupplierPath);
  v.Click(IDC_PARTNER_LOOKUP);
  EXPECT_EQ(v.CellText(IDC_PARTNER_LIST, 0, 0), "北方工厂");
  EXPECT_EQ(v.RowCount(IDC_HANDLER_LIST), 0) << "a partner without a member in charge empties the handler";
  EXPECT_TRUE(driver.AllDone());
}

// The detail combo lists the chosen money ledger's sub-accounts with nothing selected (a
// detail chosen before must be chosen again); a failed request leaves it empty silently.
TEST_F(VoucherFrameTest, ChoosingTheAccountReloadsTheDetailWithoutASelection) {
  ShownVoucher<CSampleVoucherDlg> v(driver);
  auto* detail = v.Get<QComboBox>(IDC_DETAIL);
  EXPECT_EQ(v.Get<QComboBox>(IDC_ACCOUNT)->currentIndex(), -1);
  v.Choose(IDC_ACCOUNT, 1);
  ASSERT_EQ(detail->count(), 2);
  EXPECT_EQ(detail->itemText(0), "基本户");
  EXPECT_EQ(detail->itemData(1).toLongLong(), books.bank2);
  EXPECT_EQ(detail->currentIndex(), -1);
  v.Choose(IDC_DETAIL, "一般户");
  v.Choose(IDC_ACCOUNT, 0);
  ASSERT_EQ(detail->count(), 1);
  EXPECT_EQ(detail->itemText(0), "现金柜");
  EXPECT_EQ(detail->currentIndex(), -1);

  clientnet::SetParaText(books.session().para.Password, "wrong");
  v.Choose(IDC_ACCOUNT, 1);
  EXPECT_EQ(detail->count(), 0);
  EXPECT_EQ(driver.Messages().Count(), 0);
}

}  // namespace
}  // namespace velk::finance
