// The voucher-save body as the client writes it and the server reads it back.
#include "wire/voucher_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/gbk.h"
#include "wire/tests/field_texts.h"

namespace velk::wire {
namespace {

// The raw bytes of a line field, zeros included.
std::string Field(const std::vector<char>& body, std::size_t line, std::size_t offset, std::size_t width) {
  return std::string(body.data() + VoucherLineOffset(line) + offset, width);
}

VoucherLineFields SampleLine() {
  VoucherLineFields v;
  v.TabId = 2;
  v.LineId = 3;
  v.MakerId = 100001;
  v.BillId = "B20240305000001";
  v.ServiceDate = "2024-03-05";
  v.Descript = "收到货款";
  v.LedgerId = 1122;
  v.SubId = 112201;
  v.MemberId = 100002;
  v.BsRelationId = 200003;
  v.InventoryId = 300004;
  v.ActionType = 1;
  v.Amount = -12;
  v.SumofMoney = 1234.5;
  v.Remark = "备注";
  v.ReverseId = "202403000001";
  v.Flag = 0;
  v.RecvItemId = "R00000000001";
  return v;
}

void ExpectSameLine(const VoucherLineFields& a, const VoucherLineFields& b) {
  EXPECT_EQ(a.TabId, b.TabId);
  EXPECT_EQ(a.LineId, b.LineId);
  EXPECT_EQ(a.MakerId, b.MakerId);
  EXPECT_EQ(a.BillId, b.BillId);
  EXPECT_EQ(a.ServiceDate, b.ServiceDate);
  EXPECT_EQ(a.Descript, b.Descript);
  EXPECT_EQ(a.LedgerId, b.LedgerId);
  EXPECT_EQ(a.SubId, b.SubId);
  EXPECT_EQ(a.MemberId, b.MemberId);
  EXPECT_EQ(a.BsRelationId, b.BsRelationId);
  EXPECT_EQ(a.InventoryId, b.InventoryId);
  EXPECT_EQ(a.ActionType, b.ActionType);
  EXPECT_EQ(a.Amount, b.Amount);
  EXPECT_DOUBLE_EQ(a.SumofMoney, b.SumofMoney);
  EXPECT_EQ(a.Remark, b.Remark);
  EXPECT_EQ(a.ReverseId, b.ReverseId);
  EXPECT_EQ(a.Flag, b.Flag);
  EXPECT_EQ(a.RecvItemId, b.RecvItemId);
}

// Client and server build on this layout independently of each other's records: a field
// one byte off books money on the wrong account.
TEST(VoucherBodyTest, OneLineBodyIsPinnedFieldByField) {
  const std::vector<char> body = MakeVoucherBody({SampleLine()}).value();
  ASSERT_EQ(body.size(), 342u);
  EXPECT_EQ(std::string(body.data(), 12), Padded("1", 12));
  struct Expected {
    std::size_t offset, width;
    std::string text;
  };
  const Expected fields[] = {
      {0, 4, "2"},
      {4, 12, "3"},
      {16, 12, "100001"},
      {28, 16, "B20240305000001"},
      {44, 11, "2024-03-05"},
      {55, 101, text::Utf8ToGbk("收到货款")},
      {156, 5, "1122"},
      {161, 12, "112201"},
      {173, 12, "100002"},
      {185, 12, "200003"},
      {197, 12, "300004"},
      {209, 4, "1"},
      {213, 12, "-12"},
      {225, 14, "1234.50"},
      {239, 61, text::Utf8ToGbk("备注")},
      {300, 13, "202403000001"},
      {313, 4, "0"},
      {317, 13, "R00000000001"},
  };
  std::size_t end = 0;
  for (const Expected& f : fields) {
    EXPECT_EQ(f.offset, end) << "fields must tile the line without gaps";
    EXPECT_EQ(Field(body, 0, f.offset, f.width), Padded(f.text, f.width)) << "at " << f.offset;
    end = f.offset + f.width;
  }
  EXPECT_EQ(end, kVoucherLineSize);
}

// Money keeps its sign and goes out in cents; a value that is not whole cents is rounded,
// so both sides book the same cents.
TEST(VoucherBodyTest, MoneyTravelsAsTwoDecimalsWithItsSign) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : {Case{1234.5, "1234.50"}, Case{-1234.5, "-1234.50"}, Case{0, "0.00"}, Case{0.125, "0.13"}}) {
    VoucherLineFields v = SampleLine();
    v.SumofMoney = c.value;
    const std::vector<char> body = MakeVoucherBody({v}).value();
    EXPECT_EQ(Field(body, 0, 225, 14), Padded(c.text, 14)) << c.value;
  }
}

// A cut money is another amount: "99999999999.99" would travel as "99999999999.9" and
// -1234567890.12 as -1234567890.1. A money that does not fit its 13 characters gives no body.
TEST(VoucherBodyTest, AMoneyThatDoesNotFitItsFieldGivesNoBody) {
  struct Case {
    double value;
    bool fits;
  } cases[] = {{9999999999.99, true}, {-999999999.99, true}, {99999999999.99, false}, {-1234567890.12, false}};
  for (const Case& c : cases) {
    VoucherLineFields v = SampleLine();
    v.SumofMoney = c.value;
    EXPECT_EQ(MakeVoucherBody({SampleLine(), v}).has_value(), c.fits) << c.value;
  }
}

// A summary or remark cut in the middle of a Chinese character stores half a character
// that shows as garbage in every ledger book; texts too long for their field are cut to
// width - 1 bytes at a character boundary and read back as whole characters.
TEST(VoucherBodyTest, LineRoundTripsWithChineseTextsCutAtCharacterBoundaries) {
  VoucherLineFields v = SampleLine();
  v.Descript = "a" + Repeat("账", 60);  // 121 GBK bytes into 100
  v.Remark = Repeat("备", 40);          // 80 GBK bytes into 60
  v.BillId = "B2024030500000199";       // 17 bytes into 15
  v.ServiceDate = "2024-03-05 extra";   // into 10
  v.ReverseId = "20240300000123";       // into 12
  v.RecvItemId = "R0000000000123";      // into 12
  const std::vector<char> body = MakeVoucherBody({v, SampleLine()}).value();
  ASSERT_EQ(body.size(), VoucherBodySize(2));

  std::vector<VoucherLineFields> lines;
  ASSERT_TRUE(ReadVoucherBody(text::FieldReader(body), lines));
  ASSERT_EQ(lines.size(), 2u);
  VoucherLineFields cut = v;
  cut.Descript = "a" + Repeat("账", 49);  // 99 bytes: a 50th character would end at byte 101
  cut.Remark = Repeat("备", 30);
  cut.BillId = "B20240305000001";
  cut.ServiceDate = "2024-03-05";
  cut.ReverseId = "202403000001";
  cut.RecvItemId = "R00000000001";
  ExpectSameLine(lines[0], cut);
  ExpectSameLine(lines[1], SampleLine());
  EXPECT_EQ(body[VoucherLineOffset(0) + 55 + 99], 0);
}

// The server allocates and reads as many lines as the count says: a count that the body
// does not carry must be refused, not read past the body's end.
TEST(VoucherBodyTest, CountThatTheBodyDoesNotCarryIsRefused) {
  std::vector<char> body = MakeVoucherBody({SampleLine(), SampleLine()}).value();
  std::vector<VoucherLineFields> lines;

  text::FieldWriter(body).Int(0, kVoucherCountWidth, 3);
  EXPECT_FALSE(ReadVoucherBody(text::FieldReader(body), lines));
  EXPECT_TRUE(lines.empty());

  text::FieldWriter(body).Int(0, kVoucherCountWidth, -1);
  EXPECT_FALSE(ReadVoucherBody(text::FieldReader(body), lines));

  text::FieldWriter(body).Int(0, kVoucherCountWidth, 99999999999LL);
  EXPECT_FALSE(ReadVoucherBody(text::FieldReader(body), lines));

  EXPECT_FALSE(ReadVoucherBody(text::FieldReader(body.data(), 5), lines));
}

// A sender that reserves more room than the lines take leaves bytes the server ignores.
TEST(VoucherBodyTest, TrailingBytesAfterTheCountedLinesAreIgnored) {
  std::vector<char> body = MakeVoucherBody({SampleLine()}).value();
  body.resize(body.size() + 200, 'z');
  std::vector<VoucherLineFields> lines;
  ASSERT_TRUE(ReadVoucherBody(text::FieldReader(body), lines));
  ASSERT_EQ(lines.size(), 1u);
  ExpectSameLine(lines[0], SampleLine());

  std::vector<char> empty = MakeVoucherBody({}).value();
  ASSERT_EQ(empty.size(), 12u);
  EXPECT_TRUE(ReadVoucherBody(text::FieldReader(empty), lines));
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace velk::wire
