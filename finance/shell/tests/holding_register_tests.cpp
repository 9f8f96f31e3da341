// The registers' rows and cell updates without widgets: what a holding shows, and what an
// edited cell sends or why it sends nothing.
#include "finance/shell/holding_register.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace velk::finance {
namespace {

clientnet::_FIXEDASSETREC Asset(std::int64_t amount, double value, double salvage = 50, int months = 36) {
  clientnet::_FIXEDASSETREC a;
  a.AccountId = 16010001;
  a.AccountName = "货车";
  a.MemberId = 24000011;
  a.MemberName = "经办甲";
  a.Amount = amount;
  a.SumofMoney = value;
  a.SalvageValue = salvage;
  a.PreciPeriod = months;
  return a;
}

// The unit value is what a bookkeeper checks against the purchase; a holding reduced to
// quantity 0 (its value written off to a remainder) must not show "inf" or "nan".
TEST(HoldingRowTest, AFixedAssetShowsItsUnitValueExceptAtQuantityZero) {
  struct Case {
    std::int64_t amount;
    double value;
    const char* unit;
    const char* total;
  };
  const Case cases[] = {{3, 100.00, "33.33", "100.00"},
                        {1, 3240.00, "3240.00", "3240.00"},
                        {0, 12.30, "", "12.30"},
                        {0, 0.0, "", "0.00"},
                        {2, -0.001, "0.00", "0.00"},
                        // a half cent rounds up, not as the binary 1,414.2849999999999 would
                        {6, 8485.71, "1414.29", "8485.71"},
                        {2, 0.03, "0.02", "0.03"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    const HoldingRow row = RowOf(Asset(c.amount, c.value));
    EXPECT_EQ(row.cells,
              (std::vector<std::string>{"货车", "经办甲", std::to_string(c.amount), c.unit, c.total, "36", "50.00"}));
    EXPECT_EQ(row.accountId, 16010001);
    EXPECT_EQ(row.memberId, 24000011);
  }
}

TEST(HoldingRowTest, ADeferredItemShowsValueAndMonths) {
  clientnet::_DEFERREDITEMREC d;
  d.AccountId = 14720001;
  d.AccountName = "预付房租";
  d.MemberId = 7;
  d.MemberName = "经办甲";
  d.SumofMoney = 1100;
  d.PreciPeriod = 11;
  EXPECT_EQ(RowOf(d).cells, (std::vector<std::string>{"预付房租", "经办甲", "1100.00", "11"}));
}

// Editing one of the two cells must send the other as it stands (a salvage edit that sent 0
// months would stop the depreciation); the months are checked before the salvage value and a
// refusal sends nothing.
TEST(HoldingUpdateTest, AnEditedCellSendsTheOtherCellUnchangedAndRefusesNegatives) {
  const HoldingRow asset = RowOf(Asset(1, 3240, 50, 36));
  struct Case {
    const RegisterKind* kind;
    int column;
    const char* typed;
    const char* refusal;  // nullptr: sent
    int months;
    double salvage;
  };
  const RegisterKind* fixed = &FixedAssetRegister();
  const RegisterKind* deferred = &DeferredItemRegister();
  const char* notAnAmount = "金额格式不正确！";
  const Case cases[] = {
      {fixed, 5, "24", nullptr, 24, 50.00},
      {fixed, 6, "12.35", nullptr, 36, 12.35},
      {fixed, 6, "12.345", notAnAmount, 0, 0},  // no amount of cents
      {fixed, 6, "12abc", notAnAmount, 0, 0},   // was 12.00
      {fixed, 6, "12345678901234", "金额超出允许的范围！", 0, 0},
      {fixed, 5, "0", nullptr, 0, 50.00},
      {fixed, 6, "0", nullptr, 36, 0.00},
      {fixed, 5, "abc", nullptr, 0, 50.00},  // no number reads 0
      {fixed, 6, "-0.00", nullptr, 36, 0.00},
      {fixed, 5, "-1", "折旧周期不能小于零！", 0, 0},
      {fixed, 6, "-0.01", "折旧结束后的剩余残值不能小于零！", 0, 0},
      {deferred, 3, "-1", "摊销周期不能小于零！", 0, 0},
      {deferred, 3, "6", nullptr, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind->caption << " " << c.column << " " << c.typed);
    HoldingUpdate u{-99, -99};
    const char* refusal = ReadHoldingUpdate(*c.kind, asset, c.column, c.typed, &u);
    EXPECT_STREQ(refusal, c.refusal);
    if (refusal == nullptr) {
      EXPECT_EQ(u.months, c.months);
      EXPECT_DOUBLE_EQ(u.salvageValue, c.salvage);
      EXPECT_FALSE(std::signbit(u.salvageValue));
    } else {
      EXPECT_EQ(u.months, -99);  // nothing to send
    }
  }
  // Months first: both negative gives the months message.
  HoldingRow both = asset;
  both.cells[6] = "-5.00";
  HoldingUpdate u;
  EXPECT_STREQ(ReadHoldingUpdate(*fixed, both, 5, "-1", &u), "折旧周期不能小于零！");
}

// A save whose answer was lost is said by what the list read again shows of its row: a salvage
// value that did not change while the months did is no stored update, nor is another
// owner's row of the same asset, and a list that could not be read says either may hold.
TEST(HoldingUpdateTest, ALostSaveIsSaidByWhatTheListReadAgainShowsOfItsRow) {
  const RegisterKind& kind = FixedAssetRegister();
  const HoldingRow saved = RowOf(Asset(1, 3000.00, 50, 36));
  const HoldingUpdate update{30, 60.00};
  HoldingRow otherOwner = RowOf(Asset(1, 3000.00, 60, 30));
  otherOwner.memberId += 1;
  struct Case {
    const char* name;
    std::vector<HoldingRow> reread;
    bool read;
    const char* said;
  };
  const Case cases[] = {
      {"stored", {RowOf(Asset(1, 3000.00, 60, 30))}, true, kHoldingSavedText},
      {"old", {saved}, true, kHoldingNotSavedText},
      {"months only", {RowOf(Asset(1, 3000.00, 50, 30))}, true, kHoldingNotSavedText},
      {"another owner's", {otherOwner}, true, kHoldingGoneText},
      {"not read", {}, false, kHoldingSaveInDoubtText},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LostHoldingSaveText(kind, "超时！", saved, update, c.read ? &c.reread : nullptr),
              std::string("超时！") + c.said)
        << c.name;
  }
}

}  // namespace
}  // namespace velk::finance
