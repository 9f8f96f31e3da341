// The bill bodies as the bill client writes them: sizes, offsets and the cuts of their texts.
#include "wire/bill_records.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/gbk.h"
#include "wire/codes.h"
#include "wire/tests/field_texts.h"

namespace velk::wire {
namespace {

std::string At(const std::vector<char>& body, std::size_t offset, std::size_t width) {
  return std::string(body.data() + offset, width);
}

// A bill travels as its head and its rows; a server that misplaced one field would read
// every later row shifted.
TEST(BillRecords, ABillOfThreeRowsIsItsHeadAndThreeRowsAtTheirOffsets) {
  BillMakeHead head;
  head.OpId = 24000011;
  head.MakerId = 24000012;
  head.BusinessType = BT_SALES;
  head.BsRlId = 24100001;
  head.PaymentMode = PAY_ON_ACCOUNT;
  head.Descript = "销售";
  const BillMakeRow row{.ActionType = ACT_OUT,
                        .SubId = 24200001,
                        .InvtId = 24300001,
                        .Amount = -5,
                        .SumofMoney = "-12.50",
                        .ReverseId = "202401000001001"};
  EXPECT_EQ(MakeBillMakeBody(head, {row}).value().size(), 288u);
  const std::vector<char> body = MakeBillMakeBody(head, {row, row, row}).value();
  ASSERT_EQ(body.size(), 550u);
  EXPECT_EQ(At(body, 0, 12), Padded("3", 12));
  EXPECT_EQ(At(body, 12, 12), Padded("24000011", 12));
  EXPECT_EQ(At(body, 36, 4), Padded("2", 4));
  EXPECT_EQ(At(body, 52, 4), Padded("4", 4));
  EXPECT_EQ(At(body, 56, 101), Padded(text::Utf8ToGbk("销售"), 101));
  const std::size_t third = BillMakeRowOffset(2);
  EXPECT_EQ(third, 419u);
  EXPECT_EQ(At(body, third, 4), Padded("2", 4));
  EXPECT_EQ(At(body, third + 89, 12), Padded("-5", 12));
  EXPECT_EQ(At(body, third + 101, 14), Padded("-12.50", 14));
  EXPECT_EQ(At(body, third + 115, 16), Padded("202401000001001", 16));
}

// Texts longer than their fields are cut to one byte less, at a character boundary, so the
// reader always finds a terminator inside the field.
TEST(BillRecords, LongTextsAreCutInsideTheirFields) {
  BillMakeHead head;
  head.Descript = std::string(99, 'a') + "货物";  // 99 + 4 GBK bytes
  BillMakeRow row;
  row.Remark = std::string(70, 'r');
  row.SumofMoney = "9999999999.99";  // 13 characters: the most the field holds
  const std::vector<char> body = MakeBillMakeBody(head, {row}).value();
  EXPECT_EQ(At(body, 56, 101), Padded(std::string(99, 'a'), 101));
  EXPECT_EQ(At(body, 157 + 28, 61), Padded(std::string(60, 'r'), 61));
  EXPECT_EQ(At(body, 157 + 101, 14), Padded("9999999999.99", 14));
}

// Money is never cut like a text: "123456789012.34" cut to its field would travel as
// "123456789012.", which the server books as 123456789012.00. Such a bill has no body.
TEST(BillRecords, AMoneyTextLongerThanItsFieldGivesNoBody) {
  const BillMakeRow fits{.ActionType = ACT_IN, .Amount = 1, .SumofMoney = "-999999999.99"};
  for (const char* money : {"12345678901.00", "-1234567890.12", "123456789012.34"}) {
    BillMakeRow row = fits;
    row.SumofMoney = money;
    EXPECT_FALSE(MakeBillMakeBody({}, {fits, row}).has_value()) << money;
  }
  EXPECT_TRUE(MakeBillMakeBody({}, {fits}).has_value());
}

TEST(BillRecords, IdListsAndTheImportBodyKeepTheirLayouts) {
  const std::vector<char> ids = MakeBillIdListBody({"24030500001001", "24030500001002"});
  ASSERT_EQ(ids.size(), 42u);
  EXPECT_EQ(At(ids, 12, 15), Padded("24030500001001", 15));
  EXPECT_EQ(At(ids, 27, 15), Padded("24030500001002", 15));
  const std::vector<char> verify = MakeBillVerifyBody(7, {"24030500001001"});
  ASSERT_EQ(verify.size(), 39u);
  EXPECT_EQ(At(verify, 12, 12), Padded("7", 12));
  EXPECT_EQ(At(verify, 24, 15), Padded("24030500001001", 15));
  const std::vector<char> import = MakeBillImportBody("2023", 1, 2, {{3, 4}, {5, 6}});
  ASSERT_EQ(import.size(), 89u);
  EXPECT_EQ(At(import, 12, 5), Padded("2023", 5));
  EXPECT_EQ(At(import, 29, 12), Padded("2", 12));
  EXPECT_EQ(At(import, 65, 12), Padded("5", 12));
  EXPECT_EQ(At(import, 77, 12), Padded("6", 12));
}

}  // namespace
}  // namespace velk::wire
