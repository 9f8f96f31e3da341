// Rules attached to the shared codes, which the server and the clients must read alike.
#include "wire/codes.h"

#include <gtest/gtest.h>

namespace velk::wire {
namespace {

// A bill saved with an unknown payment mode (an old client, a hand-edited row) must still
// show a text rather than an empty cell.
TEST(Codes, PaymentModesOutsideOneToFourShowAsUndecided) {
  EXPECT_EQ(PaymentModeText(PAY_CASH), "现金结款");
  EXPECT_EQ(PaymentModeText(PAY_ON_ACCOUNT), "记帐");
  for (int mode : {PAY_UNDECIDED, 5, 7, -1}) EXPECT_EQ(PaymentModeText(mode), "暂不确定") << mode;
}

// Consigned goods turned purchase or sale belong in the purchase and sales lists, but
// allocations (9 mod 6 = 3) must not join the split-and-merge list.
TEST(Codes, BillsOfTypeSevenAndEightAreListedWithPurchasesAndSales) {
  EXPECT_EQ(BusinessTypeClass(BT_CONSIGNIN_PURCHASE), BT_PURCHASE);
  EXPECT_EQ(BusinessTypeClass(BT_CONSIGNOUT_SALES), BT_SALES);
  for (int bt = BT_PURCHASE; bt <= BT_ALLOCATION; ++bt) {
    if (bt != BT_CONSIGNIN_PURCHASE && bt != BT_CONSIGNOUT_SALES) {
      EXPECT_EQ(BusinessTypeClass(bt), bt);
    }
  }
  EXPECT_TRUE(HasPaymentMode(BT_CONSIGNOUT_SALES));
  EXPECT_FALSE(HasPaymentMode(BT_ALLOCATION));
}

// The posting engine books action 1 as debit and everything else as credit; memo items grow
// on the debit side of 1122 only.
TEST(Codes, ActionTypesOtherThanDebitAreCredits) {
  EXPECT_TRUE(IsDebit(ACTION_DEBIT));
  EXPECT_FALSE(IsDebit(ACTION_CREDIT));
  EXPECT_FALSE(IsDebit(3));
  EXPECT_EQ(RecvItemSign(LEDGER_RECEIVABLE, ACTION_DEBIT), 1);
  EXPECT_EQ(RecvItemSign(LEDGER_RECEIVABLE, 3), -1);
  EXPECT_EQ(RecvItemSign(LEDGER_PAYABLE, ACTION_CREDIT), 1);
  EXPECT_EQ(RecvItemSign(LEDGER_OTHER_RECEIVABLE, ACTION_DEBIT), -1);
}

// Two postings of one sheet row must produce the same key, or balances split in two.
TEST(Codes, SheetKeysFollowTheirFixedFormats) {
  EXPECT_EQ(FinancialSheetKey(LEDGER_CASH, 24000001, 0, 0, 0),
            "1001"
            "24000001"
            "00000000"
            "00000000"
            "00000000");
  EXPECT_EQ(FinancialSheetKey(LEDGER_STOCK, 24000007, 0, 0, 24000123).size(), 36u);
  EXPECT_EQ(InvtSheetKey(24000007, 24000123), "2400000724000123");
  EXPECT_EQ(ConsignSheetKey(24000001, 24000007, 24000123), "240000012400000724000123");
}

TEST(Codes, LedgerDimensionsAndSides) {
  EXPECT_EQ(LedgerKeyDimensions(LEDGER_CASH), KEYDIM_NONE);
  EXPECT_EQ(LedgerKeyDimensions(LEDGER_OTHER_PAYABLE), KEYDIM_MEMBER | KEYDIM_BSRL);
  EXPECT_EQ(LedgerKeyDimensions(LEDGER_CONSIGNED_IN), KEYDIM_ALL);
  EXPECT_EQ(LedgerKeyDimensions(LEDGER_NOTES_RECEIVABLE), KEYDIM_ALL);  // unnamed codes keep all
  EXPECT_TRUE(IsAssetSideLedger(LEDGER_RECEIVABLE));
  EXPECT_TRUE(IsLiabilitySideLedger(LEDGER_PROFIT_DIST));
  for (int ledger : {LEDGER_NOTES_RECEIVABLE, LEDGER_CONSIGNED_IN, LEDGER_NOTES_PAYABLE}) {
    EXPECT_FALSE(IsAssetSideLedger(ledger) || IsLiabilitySideLedger(ledger)) << ledger;
  }
  EXPECT_TRUE(IsProfitItemLedger(LEDGER_FINANCE_COST));
  EXPECT_FALSE(IsProfitItemLedger(LEDGER_COST));
  EXPECT_TRUE(IsIncomeStatementLedger(LEDGER_NONOP_EXPENSE));
  EXPECT_TRUE(IsMemberExpenseSubAccount(32400001));
  EXPECT_FALSE(IsMemberExpenseSubAccount(SUBACC_DEPRECIATION));
}

TEST(Codes, TreeStylesSplitDirectoriesFromLeavesAtThirtyTwo) {
  EXPECT_TRUE(IsDirectoryStyle(STYLE_DIRECTORY));
  EXPECT_TRUE(IsDirectoryStyle(31));
  EXPECT_FALSE(IsDirectoryStyle(STYLE_MEMBER_FEMALE));
  EXPECT_EQ(MarkFlagForStyle(STYLE_CHARGE_PERSON), TREE_FLAG_MARKED_DIR);
  EXPECT_EQ(MarkFlagForStyle(STYLE_UNIT), TREE_FLAG_MARKED_LEAF);
  EXPECT_EQ(MemberStyleForSex("女"), STYLE_MEMBER_FEMALE);
  EXPECT_EQ(MemberStyleForSex("男"), STYLE_MEMBER);
  EXPECT_EQ(MemberStyleForSex(""), STYLE_MEMBER);
}

}  // namespace
}  // namespace velk::wire
