// The fixed-asset and deferred-item dialogs' rules without widgets: the book value of a
// part, the money checks decided in cents, and the settlement ledger of each method.
#include "finance/vouchers/holding_voucher_rules.h"

#include <gtest/gtest.h>

#include "clientnet/money_text.h"
#include "wire/codes.h"

namespace velk::finance::holding {
namespace {

// A part is q x V / Q rounded to cents as "%-.2f" rounds (not cut: 2 of 3 at 100.00 is
// 66.67); the whole holding leaves at exactly its value, whatever the division would give.
TEST(HoldingBookValue, APartIsRoundedToCentsAndTheWholeLeavesExactly) {
  struct Case {
    std::int64_t q, Q;
    double V;
    const char* want;
  };
  for (const Case& c : {Case{1, 3, 100.00, "33.33"}, Case{2, 3, 100.00, "66.67"}, Case{3, 3, 100.00, "100.00"},
                        Case{7, 7, 0.01, "0.01"}, Case{1, 7, 0.01, "0.00"}, Case{5, 8, 3600.00, "2250.00"},
                        Case{1, 3, -100.00, "-33.33"}}) {
    SCOPED_TRACE(std::to_string(c.q) + " of " + std::to_string(c.Q));
    EXPECT_EQ(clientnet::MoneyText(BookValueOfPart(c.q, c.Q, c.V)), c.want);
  }
  EXPECT_EQ(BookValueOfPart(3, 3, 100.004), 100.004);  // the value itself, not a rounding of it
}

// Money is checked in whole cents: an amount equal to the value passes and one cent more
// is refused; "not zero" refuses only 0.00 (a negative amount passes), "above zero"
// refuses 0.00 and below.
TEST(HoldingChecks, MoneyIsComparedInCents) {
  const std::vector<CheckDef> checks = {{Check::AmountNotZero, "zero"},
                                        {Check::AmountWithinRecord, "above the record"},
                                        {Check::AmountWithinShown, "above the shown value"}};
  HoldingVoucherInput in;
  in.record = HoldingRecord{1, 0.30};
  in.shownValue = 0.30;
  struct Case {
    double amount;
    const char* want;  // nullptr: passes
  };
  for (const Case& c : {Case{0.0, "zero"}, Case{0.1 + 0.2, nullptr}, Case{0.30, nullptr},
                        Case{0.31, "above the record"}, Case{-5.00, nullptr}}) {
    SCOPED_TRACE(c.amount);
    in.amount = c.amount;
    const char* got = FirstFailedCheck(checks, in);
    EXPECT_STREQ(got == nullptr ? "passes" : got, c.want == nullptr ? "passes" : c.want);
  }
  in.record = HoldingRecord{1, 0.31};
  in.amount = 0.31;
  EXPECT_STREQ(FirstFailedCheck(checks, in), "above the shown value");

  const std::vector<CheckDef> positive = {{Check::AmountPositive, "not above zero"}};
  in.amount = -0.01;
  EXPECT_STREQ(FirstFailedCheck(positive, in), "not above zero");
  in.amount = 0.01;
  EXPECT_EQ(FirstFailedCheck(positive, in), nullptr);
}

// A quantity above what the owner holds is refused; with no holding (no record) any
// quantity above 0 is.
TEST(HoldingChecks, AQuantityIsCheckedAgainstTheHolding) {
  const std::vector<CheckDef> checks = {{Check::QuantityPositive, "not above zero"},
                                        {Check::QuantityWithinHolding, "above the holding"}};
  HoldingVoucherInput in;
  in.record = HoldingRecord{3, 100.00};
  in.quantity = 3;
  EXPECT_EQ(FirstFailedCheck(checks, in), nullptr);
  in.quantity = 4;
  EXPECT_STREQ(FirstFailedCheck(checks, in), "above the holding");
  in.quantity = 0;
  EXPECT_STREQ(FirstFailedCheck(checks, in), "not above zero");
  in.record.reset();
  in.quantity = 1;
  EXPECT_STREQ(FirstFailedCheck(checks, in), "above the holding");
}

// Method 2 books other payables when paying and other receivables when receiving, and 1135
// names the ledger booked ("其他应收款", not the slip "其他应帐款").
TEST(HoldingSettlement, EachMethodBooksItsLedger) {
  EXPECT_EQ(SettlementLedger(Settlement::Pay, kMethodCash), wire::LEDGER_CASH);
  EXPECT_EQ(SettlementLedger(Settlement::Receive, kMethodBank), wire::LEDGER_BANK);
  EXPECT_EQ(SettlementLedger(Settlement::Pay, kMethodOther), wire::LEDGER_OTHER_PAYABLE);
  EXPECT_EQ(SettlementLedger(Settlement::Receive, kMethodOther), wire::LEDGER_OTHER_RECEIVABLE);
  EXPECT_EQ(SettlementLedger(Settlement::Pay, -1), 0);
  EXPECT_STREQ(SettlementLedgerText(Settlement::Receive, kMethodOther), "其他应收款");
  EXPECT_STREQ(SettlementLedgerText(Settlement::Pay, kMethodOther), "其他应付款");
  EXPECT_STREQ(SettlementLedgerText(Settlement::Pay, -1), "");
  const std::vector<const char*> methods = SettlementMethods(Settlement::Receive);
  EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.end()),
            (std::vector<std::string>{"现金收款", "银行转帐收款", "记入其他应收款"}));
}

}  // namespace
}  // namespace velk::finance::holding
