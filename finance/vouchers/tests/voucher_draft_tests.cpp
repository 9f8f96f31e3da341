// The lines every voucher dialog builds: the common values, the line numbers, the first
// failed check, and the kind-and-id number of the member-or-partner choices.
#include "finance/vouchers/voucher_draft.h"

#include <gtest/gtest.h>

#include "finance/vouchers/kind_and_id.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

const VoucherMaker kMaker{.MemberId = 24000001, .MemberStyle = 33, .Name = "admin", .ServiceDate = "2024-03-04"};

// A line the table does not give a value keeps the common one; the make-voucher dialog reads
// the sub-numbers in order and numbers lines within each.
TEST(VoucherBuilderTest, LinesCarryTheCommonValuesAndNumberWithinTheirSubNumber) {
  VoucherBuilder voucher(kMaker, "摘要：");
  voucher.Add({.LedgerId = wire::LEDGER_CASH, .ActionType = wire::ACTION_DEBIT, .SumofMoney = 10.004})
      .Add({.LedgerId = wire::LEDGER_BANK, .ActionType = wire::ACTION_CREDIT, .SumofMoney = 10})
      .Add({.TabId = 2,
            .ServiceDate = "2024-03-01",
            .Descript = "另一摘要",
            .LedgerId = wire::LEDGER_STOCK,
            .Amount = 3,
            .SumofMoney = 1.005,
            .Flag = wire::VFLAG_BILL})
      .Add({.TabId = 2, .LineId = 9, .LedgerId = wire::LEDGER_PAYABLE});
  const VoucherLines lines = voucher.Take();
  ASSERT_EQ(lines.size(), 4u);
  const int tabs[] = {1, 1, 2, 2}, numbers[] = {1, 2, 1, 9};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].TabId, tabs[i]);
    EXPECT_EQ(lines[i].LineId, numbers[i]);
    EXPECT_EQ(lines[i].MakerId, 24000001);
    EXPECT_EQ(lines[i].MakerStyle, 33);
    EXPECT_EQ(lines[i].MakerName, "admin");
    EXPECT_EQ(lines[i].VoucherId + lines[i].KeepTime + lines[i].AccDate + lines[i].ReverseId, "");
  }
  EXPECT_EQ(lines[0].ServiceDate, "2024-03-04");
  EXPECT_EQ(lines[0].Descript, "摘要：");
  EXPECT_EQ(lines[0].SumofMoney, 10.0);  // rounded to cents as it is sent
  EXPECT_EQ(lines[0].Flag, 0);
  EXPECT_EQ(lines[2].ServiceDate, "2024-03-01");
  EXPECT_EQ(lines[2].Descript, "另一摘要");
  EXPECT_EQ(lines[2].Amount, 3);
  EXPECT_EQ(lines[2].SumofMoney, 1.01);
  EXPECT_EQ(lines[2].Flag, wire::VFLAG_BILL);
}

TEST(VoucherCheckTest, TheFirstFailedCheckInTheGivenOrderIsShown) {
  EXPECT_STREQ(FirstFailure({{false, "一"}, {true, "二"}, {true, "三"}}), "二");
  EXPECT_EQ(FirstFailure({{false, "一"}, {false, "二"}}), nullptr);
}

// Member 35 is 135 and partner 35 is 235; decoding cuts the first digit off the decimal
// text, so an id with zeros inside survives.
TEST(KindAndIdTest, TheKindDigitPrecedesTheIdAndComesOffAgain) {
  EXPECT_EQ(KindAndId(KIND_MEMBER, 35), 135);
  EXPECT_EQ(KindAndId(KIND_PARTNER, 24100001), 224100001);
  const KindId member = SplitKindAndId(124000011);
  EXPECT_EQ(member.kind, KIND_MEMBER);
  EXPECT_EQ(member.id, 24000011);
  const KindId partner = SplitKindAndId(KindAndId(KIND_PARTNER, 2005));
  EXPECT_EQ(partner.kind, KIND_PARTNER);
  EXPECT_EQ(partner.id, 2005);
  EXPECT_EQ(SplitKindAndId(7).kind, 0);
  EXPECT_EQ(SplitKindAndId(0).kind, 0);
}

}  // namespace
}  // namespace velk::finance
