// The funds voucher dialogs in the real program: quorvel's start-up run in-process against
// the test server, the make-voucher dialog opened from the frame, each of the fifteen
// commands opening its dialog with its caption and controls, and a generated voucher shown
// by the make-voucher dialog with its proposed summary, partner and member.
#include <gtest/gtest.h>

#include "finance/shell/frame_commands.h"
#include "finance/shell/make_voucher_dlg.h"
#include "finance/shell/voucher_commands.h"
#include "finance/testing/quorvel_run.h"
#include "finance/vouchers/equity_voucher_dlg.h"
#include "finance/vouchers/finance_cost_voucher_dlg.h"
#include "finance/vouchers/fund_transfer_voucher_dlg.h"
#include "finance/vouchers/lookup_voucher_dlgs.h"
#include "finance/vouchers/tax_expense_voucher_dlg.h"
#include "finance/vouchers/voucher_dialogs.h"
#include "funds_books.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/testing/popup_driver.h"

namespace velk::finance {
namespace {

using testing::ExpectVoucherDialogOpens;
using testing::FinanceBooks;
using testing::QuorvelRun;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;

// These are control ids passed to ExpectVoucherDialogOpens; kCounterpartIds is kLookupIds without
// 1070 and 1138.
const std::vector<int> kLookupIds = {1078, 1141, 1124, 1069, 1116, 1070, 1138, 1110, 2};
const std::vector<int> kCounterpartIds = {1078, 1141, 1124, 1069, 1116, 1110, 2};

TEST(FundsVouchersInQuorvelTest, EachCommandOpensItsDialogAndAVoucherShowsInTheMakeVoucherDialog) {
  QApplication* app = ui::testing::App();
  (void)app;
  RegisterVoucherDialogs();
  FinanceBooks books;
  QuorvelRun quorvel(books);
  DialogDriver& driver = quorvel.driver();

  struct Command {
    int id;
    void (*expect)(DialogDriver&, int, const std::vector<int>&);
    std::vector<int> ids;
  };
  // Fourteen commands, each checked by its own ExpectVoucherDialogOpens instantiation; with
  // ID_FUND_TRANSFER they make the fifteen that the run covers.
  const std::vector<Command> cancelled = {
      {ID_LOAN, &ExpectVoucherDialogOpens<CLoanVoucherDlg>, kLookupIds},
      {ID_FINANCE_COST,
       &ExpectVoucherDialogOpens<CFinanceCostVoucherDlg>,
       {1065, 1124, 1069, 1116, 1070, 1138, 1120, 2}},
      {ID_ADV_RECV, &ExpectVoucherDialogOpens<CAdvRecvVoucherDlg>, kLookupIds},
      {ID_TAX_EXPENSE,
       &ExpectVoucherDialogOpens<CTaxExpenseVoucherDlg>,
       {1064, 1112, 1069, 1116, 1140, 1124, 1070, 1138, 1110, 2}},
      {ID_LEND_FUNDS, &ExpectVoucherDialogOpens<CLendFundsVoucherDlg>, kLookupIds},
      {ID_OTHER_PAYABLE, &ExpectVoucherDialogOpens<COtherPayableVoucherDlg>, kCounterpartIds},
      {ID_NONOP_LEND, &ExpectVoucherDialogOpens<CNonOpLendVoucherDlg>, kCounterpartIds},
      {ID_OTHER_RECEIVABLE, &ExpectVoucherDialogOpens<COtherReceivableVoucherDlg>, kCounterpartIds},
      {ID_CAPITAL_CHANGE, &ExpectVoucherDialogOpens<CCapitalChangeVoucherDlg>, {1065, 1124, 1069, 1116, 1110, 2}},
      {ID_PROFIT_DIST, &ExpectVoucherDialogOpens<CProfitDistVoucherDlg>, {1124, 1069, 1116, 1110, 2}},
      {ID_PREPAY, &ExpectVoucherDialogOpens<CPrepayVoucherDlg>, kLookupIds},
      {ID_PREPAY_TRANSFER, &ExpectVoucherDialogOpens<CPrepayTransferVoucherDlg>, kLookupIds},
      {ID_OPERATING_INCOME, &ExpectVoucherDialogOpens<COperatingIncomeVoucherDlg>, kLookupIds},
      {ID_OPERATING_COST, &ExpectVoucherDialogOpens<COperatingCostVoucherDlg>, kLookupIds},
  };

  QString summary, partner, member;
  std::size_t lines = 0;
  // This runs once the frame opens the make-voucher dialog. It triggers the fourteen commands in
  // list order, then ID_LEND_FUNDS again for a real voucher, reads what the dialog shows, and ends
  // with ID_FUND_TRANSFER.
  driver.OnNext<CMakeVoucherDlg>([&](DialogAt<CMakeVoucherDlg>& m) {
    for (const Command& c : cancelled) testing::TriggerCommand(m.root(), c.id);
    testing::TriggerCommand(m.root(), ID_LEND_FUNDS);
    lines = m->Lines().size();
    summary = m.Text(IDC_VOUCHER_SUMMARY);
    // These are read as the first cells of grids 1003 and 1001, where the generated voucher's
    // partner and member appear.
    partner = m.CellText(1003, 0, 0);
    member = m.CellText(1001, 0, 0);
    // a cancelled fund transfer ends the make-voucher dialog as well
    testing::TriggerCommand(m.root(), ID_FUND_TRANSFER);
  });
  // Expectations are queued in the same order that the handler triggers the commands, so each
  // opened dialog meets its own check.
  for (const Command& c : cancelled) c.expect(driver, c.id, c.ids);
  // This is the second ID_LEND_FUNDS dialog, queued after the fourteen checks above, so it is the
  // one that fills in the fields and generates.
  driver.OnNext<CLendFundsVoucherDlg>([](DialogAt<CLendFundsVoucherDlg>& d) {
    d.Click(IDC_PARTNER_LOOKUP);  // the popup's step follows
    d.Choose(IDC_ACCOUNT, 0);
    d.Choose(IDC_DETAIL, "现金柜");
    d.SetText(IDC_AMOUNT, "300");
    d.Click(IDC_GENERATE);
  });
  // This is queued after the lend-funds handler, since the popup opens only from that dialog's
  // partner lookup click.
  selectlib::testing::ChooseInNextPopup(driver, testing::kPartnerPath);
  // This is queued last to match the final trigger in the make-voucher handler.
  ExpectVoucherDialogOpens<CFundTransferVoucherDlg>(driver, ID_FUND_TRANSFER,
                                                    {1124, 1070, 1138, 1079, 1081, 1077, 1115, 1110, 2});

  // ID_MAKE_VOUCHER opens the make-voucher dialog and starts the chain; an exit code of 0 is
  // expected once the fund transfer ends it.
  EXPECT_EQ(quorvel.Run([](CMainFrame& frame) { frame.RunCommand(ID_MAKE_VOUCHER); }), 0);
  // On failure, the pending steps are listed to show where the chain stopped.
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  EXPECT_EQ(lines, 2u);
  EXPECT_EQ(summary, "借出资金：");
  // 华东商贸 comes from the popup path, and 经办甲, whose folder [分管]经办甲 that path goes through, is the
  // member shown with it.
  EXPECT_EQ(partner, "华东商贸");
  EXPECT_EQ(member, "经办甲");
  // No message box appeared anywhere in the run, not even a refusal.
  EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
}

}  // namespace
}  // namespace velk::finance
