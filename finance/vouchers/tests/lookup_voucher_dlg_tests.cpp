// The ten lookup-list voucher dialogs against a real server, driven as a user does: each
// dialog's caption and controls, its Generate messages in order, its lines per account
// position field by field, and the detail combo that holds the partner or the bad-debt item.
#include <gtest/gtest.h>

#include <QComboBox>

#include "finance/vouchers/lookup_voucher_dlgs.h"
#include "funds_books.h"
#include "selectlib/testing/popup_driver.h"
#include "voucher_test_support.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using selectlib::testing::ChooseInNextPopup;
using testing::FundsBooks;
using testing::ShownVoucher;
using testing::WantLine;
using ui::testing::DialogDriver;
using wire::ACTION_CREDIT;
using wire::ACTION_DEBIT;

class LookupVoucherDlgTest : public ::testing::Test {
 protected:
  using Shown = ShownVoucher<CLookupVoucherDlg>;

  void ChooseParty(Shown& v, const QStringList& path) {
    ChooseInNextPopup(driver, path);
    v.Click(IDC_PARTNER_LOOKUP);
  }
  void ChooseHandler(Shown& v, const QStringList& path) {
    ChooseInNextPopup(driver, path);
    v.Click(IDC_HANDLER_LOOKUP);
  }

  QApplication* app = ui::testing::App();
  FundsBooks books;
  DialogDriver driver;
  const velk::testing::StandardBooks& b = books.books();
};

struct DialogCase {
  const LookupVoucherKind* entry;
  const char* caption;
  bool partner;  // a business partner (else a member or partner)
  bool handler;  // has the handler list and its lookup
  std::vector<const char*> messages;
};

std::vector<DialogCase> DialogCases() {
  const char* amountZero = "发生金额不能为零！";
  const char* noHandler = "请选择此业务的业务负责！";
  return {
      {&kAdvRecvVoucher,
       "制作预收帐款发生记帐凭证",
       true,
       true,
       {"请选择预收款单位！", "请选择收款帐户明细科目！", noHandler, "融资金额不能为零！"}},
      {&kLoanVoucher,
       "制作借款融资发生记帐凭证",
       true,
       true,
       {"请选择资金来源单位！", "请选择收款帐户明细科目！", noHandler, "融资金额不能为零！"}},
      {&kLendFundsVoucher,
       "制作借出资金记帐凭证",
       true,
       true,
       {"请选择对方单位！", "请选择支付帐户明细科目！", noHandler, amountZero}},
      {&kOtherPayableVoucher,
       "制作其他应付款产生记帐凭证",
       false,
       false,
       {"请选择业务对象！", "请选择收款帐户明细科目！", amountZero}},
      {&kNonOpLendVoucher,
       "制作非经营活动借出资金记帐凭证",
       false,
       false,
       {"请选择业务对象！", "请选择支付帐户明细科目！", amountZero}},
      {&kOtherReceivableVoucher,
       "制作其他应收款转帐或核销记帐凭证",
       false,
       false,
       {"请选择业务对象！", "请选择核销帐户明细科目！", amountZero}},
      {&kPrepayVoucher,
       "制作预付帐款记帐凭证",
       true,
       true,
       {"请选择对方单位！", "请选择支付帐户明细科目！", noHandler, amountZero}},
      {&kPrepayTransferVoucher,
       "制作预付帐款转帐或核销记帐凭证",
       true,
       true,
       {"请选择对方单位！", "请选择接收或核销帐户明细科目！", noHandler, amountZero}},
      {&kOperatingCostVoucher,
       "制作营业支出记帐凭证",
       true,
       true,
       {"请选择对方单位！", "请选择结算或付款帐户明细科目！", noHandler, amountZero}},
      {&kOperatingIncomeVoucher,
       "制作营业收入核算记帐凭证",
       true,
       true,
       {"请选择对方单位！", "请选择结算帐户明细科目！", noHandler, amountZero}},
  };
}

// From an empty form each Generate shows the next check's message, one input fixed at a
// time, and the make-voucher dialog's lines stay as they were until all pass.
TEST_F(LookupVoucherDlgTest, EachDialogRefusesWithItsMessagesInOrderUntilTheFormIsComplete) {
  for (const DialogCase& c : DialogCases()) {
    SCOPED_TRACE(c.caption);
    Shown v(driver, *c.entry);
    EXPECT_EQ(v.dialog().windowTitle(), c.caption);
    for (int id : {IDC_PARTNER_LIST, IDC_PARTNER_LOOKUP, IDC_AMOUNT, IDC_ACCOUNT, IDC_DETAIL, IDC_GENERATE, 2})
      EXPECT_TRUE(v.Has(id)) << id;
    EXPECT_EQ(v.Has(IDC_HANDLER_LIST), c.handler);
    EXPECT_EQ(v.Has(IDC_HANDLER_LOOKUP), c.handler);

    std::vector<std::function<void()>> fixes = {
        // a partner without a member in charge, so that the handler stays to be chosen
        [&] { ChooseParty(v, c.partner ? testing::kSupplierPath : testing::kPartnerAsCounterpartPath); },
        [&] {
          v.Choose(IDC_ACCOUNT, 0);
          v.Choose(IDC_DETAIL, "现金柜");
        },
    };
    if (c.handler) {
      fixes.push_back([&] {
        // the advance receipt's handler comes only with a partner's member in charge
        if (c.entry == &kAdvRecvVoucher)
          ChooseParty(v, testing::kPartnerPath);
        else
          ChooseHandler(v, testing::kHandlerPath);
      });
    }
    fixes.push_back([&] { v.SetText(IDC_AMOUNT, "100"); });
    ASSERT_EQ(fixes.size(), c.messages.size());
    for (std::size_t i = 0; i < fixes.size(); ++i) {
      EXPECT_EQ(v.Generate(), c.messages[i]);
      EXPECT_EQ(v.lines().size(), 3u);
      fixes[i]();
    }
    EXPECT_EQ(v.Generate(), "");
    EXPECT_TRUE(v.Accepted());
    EXPECT_EQ(v.lines().size(), 2u);
  }
  EXPECT_TRUE(driver.AllDone());
}

// The advance receipt's handler lookup does nothing: its handler is the partner's member in
// charge or nobody.
TEST_F(LookupVoucherDlgTest, TheAdvanceReceiptsHandlerComesOnlyWithThePartner) {
  Shown v(driver, kAdvRecvVoucher);
  v.Click(IDC_HANDLER_LOOKUP);
  EXPECT_EQ(v.RowCount(IDC_HANDLER_LIST), 0);
  ChooseParty(v, testing::kPartnerPath);
  EXPECT_EQ(v.CellText(IDC_HANDLER_LIST, 0, 0), "经办甲");
  ChooseParty(v, testing::kSupplierPath);
  EXPECT_EQ(v.RowCount(IDC_HANDLER_LIST), 0);
  EXPECT_TRUE(driver.AllDone());
}

// Valid inputs give exactly the dialog's two lines, per account position.
TEST_F(LookupVoucherDlgTest, ValidInputsGiveTheDialogsLinesForEachAccountPosition) {
  struct Case {
    const char* name;
    const LookupVoucherKind* entry;
    QStringList party;
    int position;
    const char* detail;   // chosen in the detail combo; nullptr: the dialog selected it
    QStringList handler;  // empty: the partner's member in charge (or none)
    const char* amount;
    std::string descript;
    std::vector<WantLine> want;
  };
  const int h = b.handler, r = b.relation, cash = b.cash, cashier = books.cashier;
  const int s33 = wire::STYLE_MEMBER, s32 = wire::STYLE_MEMBER_FEMALE;
  const std::vector<Case> cases = {
      {"advance receipt in cash",
       &kAdvRecvVoucher,
       testing::kPartnerPath,
       0,
       "现金柜",
       {},
       "500",
       "",
       {{2203, "预收帐款", 0, "", h, "经办甲", s33, r, "华东商贸", ACTION_CREDIT, 500},
        {1001, "现金", cash, "现金柜", h, "经办甲", s33, r, "华东商贸", ACTION_DEBIT, 500}}},
      {"loan into the second bank account, handler replaced",
       &kLoanVoucher,
       testing::kPartnerPath,
       1,
       "一般户",
       testing::kCashierPath,
       "20000",
       "",
       {{2001, "融资借款", 0, "", cashier, "出纳丁", s32, r, "华东商贸", ACTION_CREDIT, 20000},
        {1002, "银行存款", books.bank2, "一般户", cashier, "出纳丁", s32, r, "华东商贸", ACTION_DEBIT, 20000}}},
      {"funds lent from cash",
       &kLendFundsVoucher,
       testing::kPartnerPath,
       0,
       "现金柜",
       {},
       "300",
       "借出资金：",
       {{1122, "应收帐款与票据", 0, "", h, "经办甲", s33, r, "华东商贸", ACTION_DEBIT, 300, 0},
        {1001, "现金", cash, "现金柜", h, "经办甲", s33, r, "华东商贸", ACTION_CREDIT, 300, wire::VFLAG_RECV}}},
      {"other payable to a member",
       &kOtherPayableVoucher,
       testing::kCashierAsCounterpartPath,
       0,
       "现金柜",
       {},
       "80",
       "",
       {{2241, "其他应付款", 0, "", cashier, "出纳丁", s32, 0, "", ACTION_CREDIT, 80},
        {1001, "现金", cash, "现金柜", cashier, "出纳丁", s32, 0, "", ACTION_DEBIT, 80}}},
      {"other payable to a partner",
       &kOtherPayableVoucher,
       testing::kPartnerAsCounterpartPath,
       1,
       "基本户",
       {},
       "80",
       "",
       {{2241, "其他应付款", 0, "", 0, "", 0, r, "华东商贸", ACTION_CREDIT, 80},
        {1002, "银行存款", b.bank, "基本户", 0, "", 0, r, "华东商贸", ACTION_DEBIT, 80}}},
      {"non-operating lending, negative",
       &kNonOpLendVoucher,
       testing::kPartnerAsCounterpartPath,
       1,
       "基本户",
       {},
       "-20",
       "",
       {{1221, "其他应收款", 0, "", 0, "", 0, r, "华东商贸", ACTION_DEBIT, -20},
        {1002, "银行存款", b.bank, "基本户", 0, "", 0, r, "华东商贸", ACTION_CREDIT, -20}}},
      {"other receivable written off",
       &kOtherReceivableVoucher,
       testing::kCashierAsCounterpartPath,
       2,
       nullptr,
       {},
       "60",
       "",
       {{1221, "其他应收款", 0, "", cashier, "出纳丁", s32, 0, "", ACTION_CREDIT, 60},
        {6601, "经营管理费用", 20000003, "坏帐计提", cashier, "出纳丁", s32, 0, "", ACTION_DEBIT, 60}}},
      {"prepayment from the bank",
       &kPrepayVoucher,
       testing::kPartnerPath,
       1,
       "基本户",
       {},
       "700",
       "预付帐款：",
       {{1123, "预付帐款", 0, "", h, "经办甲", s33, r, "华东商贸", ACTION_DEBIT, 700},
        {1002, "银行存款", b.bank, "基本户", h, "经办甲", s33, r, "华东商贸", ACTION_CREDIT, 700}}},
      {"prepayment turned receivable",
       &kPrepayTransferVoucher,
       testing::kPartnerPath,
       2,
       nullptr,
       {},
       "150",
       "",
       {{1123, "预付帐款", 0, "", h, "经办甲", s33, r, "华东商贸", ACTION_CREDIT, 150, wire::VFLAG_RECV},
        {1122, "应收帐款与票据", 0, "", h, "经办甲", s33, r, "华东商贸", ACTION_DEBIT, 150}}},
      {"prepayment written off",
       &kPrepayTransferVoucher,
       testing::kPartnerPath,
       3,
       nullptr,
       {},
       "40",
       "",
       {{1123, "预付帐款", 0, "", h, "经办甲", s33, r, "华东商贸", ACTION_CREDIT, 40},
        {6601, "经营管理费用", 20000003, "坏帐计提", h, "经办甲", s33, r, "华东商贸", ACTION_DEBIT, 40}}},
      {"operating cost in cash",
       &kOperatingCostVoucher,
       testing::kPartnerPath,
       0,
       "现金柜",
       {},
       "90",
       "营业支出：",
       {{6401, "营业和销售成本", 10000001, "营业成本", h, "经办甲", s33, r, "华东商贸", ACTION_DEBIT, 90},
        {1001, "现金", cash, "现金柜", h, "经办甲", s33, r, "华东商贸", ACTION_CREDIT, 90}}},
      {"operating cost on account",
       &kOperatingCostVoucher,
       testing::kPartnerPath,
       2,
       nullptr,
       {},
       "90",
       "营业支出：",
       {{6401, "营业和销售成本", 10000001, "营业成本", h, "经办甲", s33, r, "华东商贸", ACTION_DEBIT, 90},
        {2202, "应付帐款与票据", 0, "", h, "经办甲", s33, r, "华东商贸", ACTION_CREDIT, 90}}},
      {"operating cost against a prepayment",
       &kOperatingCostVoucher,
       testing::kPartnerPath,
       3,
       nullptr,
       {},
       "90",
       "营业支出：",
       {{6401, "营业和销售成本", 10000001, "营业成本", h, "经办甲", s33, r, "华东商贸", ACTION_DEBIT, 90},
        {1123, "预付帐款", 0, "", h, "经办甲", s33, r, "华东商贸", ACTION_CREDIT, 90}}},
      {"operating income by bank",
       &kOperatingIncomeVoucher,
       testing::kPartnerPath,
       1,
       "基本户",
       {},
       "1200",
       "营业收入：",
       {{6001, "营业和销售收入", 10000001, "营业收入", h, "经办甲", s33, r, "华东商贸", ACTION_CREDIT, 1200},
        {1002, "银行存款", b.bank, "基本户", h, "经办甲", s33, r, "华东商贸", ACTION_DEBIT, 1200}}},
      {"operating income on account",
       &kOperatingIncomeVoucher,
       testing::kPartnerPath,
       2,
       nullptr,
       {},
       "1200",
       "营业收入：",
       {{6001, "营业和销售收入", 10000003, "在途营业收入", h, "经办甲", s33, r, "华东商贸", ACTION_CREDIT, 1200,
         wire::VFLAG_RECV},
        {1122, "应收帐款与票据", 0, "", h, "经办甲", s33, r, "华东商贸", ACTION_DEBIT, 1200}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shown v(driver, *c.entry);
    v.Choose(IDC_ACCOUNT, c.position);
    ChooseParty(v, c.party);
    if (c.detail) v.Choose(IDC_DETAIL, c.detail);
    if (!c.handler.isEmpty()) ChooseHandler(v, c.handler);
    v.SetText(IDC_AMOUNT, c.amount);
    EXPECT_EQ(v.Generate(), "");
    ASSERT_TRUE(v.Accepted());
    testing::ExpectVoucher(v.lines(), c.descript, c.want, books.session());
  }
  EXPECT_TRUE(driver.AllDone());
}

// Where a position books on the partner, the detail combo holds the partner: chosen before
// or after the position, it is put in selected; without a partner the combo stays empty and
// Generate stops there; back on cash the combo lists the cash accounts, none selected.
TEST_F(LookupVoucherDlgTest, APartnerPositionPutsThePartnerIntoTheDetail) {
  Shown v(driver, kOperatingCostVoucher);
  auto* detail = v.Get<QComboBox>(IDC_DETAIL);
  v.Choose(IDC_ACCOUNT, 2);
  EXPECT_EQ(detail->count(), 0);
  EXPECT_EQ(v.Generate(), "请选择对方单位！");
  ChooseParty(v, testing::kPartnerPath);
  ASSERT_EQ(detail->count(), 1);
  EXPECT_EQ(detail->currentText(), "华东商贸");
  EXPECT_EQ(detail->currentData().toLongLong(), b.relation);
  ChooseParty(v, testing::kSupplierPath);
  EXPECT_EQ(detail->currentText(), "北方工厂");
  v.Choose(IDC_ACCOUNT, 0);
  ASSERT_EQ(detail->count(), 1);
  EXPECT_EQ(detail->itemText(0), "现金柜");
  EXPECT_EQ(detail->currentIndex(), -1);
  v.Choose(IDC_ACCOUNT, 3);
  EXPECT_EQ(detail->currentText(), "北方工厂");

  Shown income(driver, kOperatingIncomeVoucher);
  income.Choose(IDC_ACCOUNT, 2);
  income.SetText(IDC_AMOUNT, "5");
  ChooseParty(income, testing::kSupplierPath);  // nobody in charge
  ChooseHandler(income, testing::kHandlerPath);
  income.Choose(IDC_ACCOUNT, 0);
  EXPECT_EQ(income.Generate(), "请选择结算帐户明细科目！");

  // the prepayment's lookup leaves the detail alone: it has no partner position
  Shown prepay(driver, kPrepayVoucher);
  prepay.Choose(IDC_ACCOUNT, 0);
  prepay.Choose(IDC_DETAIL, "现金柜");
  ChooseParty(prepay, testing::kPartnerPath);
  EXPECT_EQ(prepay.Get<QComboBox>(IDC_DETAIL)->currentText(), "现金柜");
  EXPECT_TRUE(driver.AllDone());
}

// The member-or-partner list keeps the kind-and-id number, the member's icon by style (the
// partner's at index 3) and the member's style; the bad-debt position selects its one item.
TEST_F(LookupVoucherDlgTest, TheCounterpartRowAndTheBadDebtItem) {
  Shown v(driver, kOtherReceivableVoucher);
  auto* party = v.Get<CLookupList>(IDC_PARTNER_LIST);
  ChooseParty(v, testing::kCashierAsCounterpartPath);
  EXPECT_EQ(party->RowData(), std::stoll("1" + std::to_string(books.cashier)));
  EXPECT_EQ(party->RowImage(), 0);
  EXPECT_EQ(party->RowStyle(), wire::STYLE_MEMBER_FEMALE);
  ChooseParty(v, testing::kPartnerAsCounterpartPath);
  EXPECT_EQ(party->RowData(), std::stoll("2" + std::to_string(b.relation)));
  EXPECT_EQ(party->RowImage(), 3);
  EXPECT_EQ(v.CellText(IDC_PARTNER_LIST, 0, 0), "华东商贸");

  v.Choose(IDC_ACCOUNT, 2);
  auto* detail = v.Get<QComboBox>(IDC_DETAIL);
  ASSERT_EQ(detail->count(), 1);
  EXPECT_EQ(detail->currentText(), "坏帐计提");
  EXPECT_EQ(detail->currentData().toLongLong(), wire::SUBACC_BAD_DEBT);
  EXPECT_TRUE(driver.AllDone());
}

// A picture of the loan dialog filled, for people to look at.
TEST_F(LookupVoucherDlgTest, ScreenshotOfALoanIntoTheBank) {
  Shown v(driver, kLoanVoucher);
  ChooseParty(v, testing::kPartnerPath);
  v.Choose(IDC_ACCOUNT, 1);
  v.Choose(IDC_DETAIL, "基本户");
  v.Type(IDC_AMOUNT, "200000");
  testing::LeaveField(v.Get<QWidget>(IDC_AMOUNT));
  EXPECT_FALSE(v.SaveScreenshot("loan_voucher_dlg").isEmpty());
}

}  // namespace
}  // namespace velk::finance
