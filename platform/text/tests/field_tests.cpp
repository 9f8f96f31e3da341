// Fixed-width fields: widths in GBK bytes, terminating zero, bounds of short buffers.
#include "platform/text/field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/gbk.h"

namespace velk::text {
namespace {

// A field of width w holds at most w-1 GBK bytes and is never cut inside a character:
// otherwise the peer reads a half character or runs into the next field.
TEST(Field, TextIsCutToWidthLessOneAtACharacterBoundary) {
  const std::string text = "a会计凭证";  // GBK: 1 + 4*2 = 9 bytes
  for (std::size_t w = 1; w <= 12; ++w) {
    std::vector<char> buf(16, 'x');
    FieldWriter(buf).Text(2, w, text);
    std::string stored = FieldReader(buf).Raw(2, w);
    EXPECT_LE(stored.size(), w - 1) << w;
    EXPECT_EQ(buf[2 + w - 1], '\0') << w;
    EXPECT_EQ(stored, Utf8ToGbk(CutToGbkBytes(text, w - 1))) << w;
    EXPECT_EQ(Utf8ToGbk(GbkToUtf8(stored)), stored) << w;  // still whole GBK characters
    EXPECT_EQ(buf[1], 'x');                                // neighbours untouched
    if (w + 2 < buf.size()) {
      EXPECT_EQ(buf[2 + w], 'x') << w;
    }
  }
}

TEST(Field, WritingClearsTheWholeField) {
  std::vector<char> buf(10, 'x');
  FieldWriter w(buf);
  w.Text(0, 10, "long text");
  w.Int(0, 10, 7);
  EXPECT_EQ(std::string(buf.data(), buf.size()), std::string("7") + std::string(9, '\0'));
}

// A peer that omits the terminator (a full-width field) or sends a short record must not
// make us read past the buffer.
TEST(Field, ReadsStopAtTheFieldAndTheBufferEnd) {
  const char data[] = {'1', '2', '3', '4', '5', '6'};  // no terminator anywhere
  FieldReader r(data, sizeof data);
  EXPECT_EQ(r.Raw(0, 3), "123");
  EXPECT_EQ(r.Int(0, 3), 123);
  EXPECT_EQ(r.Raw(4, 10), "56");  // partly past the end
  EXPECT_EQ(r.Raw(6, 4), "");     // wholly past the end
  EXPECT_EQ(r.Raw(100, 4), "");
  EXPECT_EQ(r.Double(3, 10), 456);
  EXPECT_TRUE(r.Covers(2, 4));
  EXPECT_FALSE(r.Covers(2, 5));
  EXPECT_FALSE(r.Covers(7, 0));
  FieldReader sub = r.Sub(4, 10);
  EXPECT_EQ(sub.size(), 2u);
  EXPECT_EQ(sub.Raw(0, 10), "56");
  EXPECT_EQ(r.Sub(9, 2).size(), 0u);
  EXPECT_EQ(FieldReader().Text(0, 5), "");
}

TEST(Field, WritesPastTheBufferEndStayInsideIt) {
  std::vector<char> buf(8, 'x');
  std::vector<char> guard = buf;
  FieldWriter w(buf.data(), 6);  // the last two bytes stand for memory beyond the record
  w.Text(3, 10, "会计凭证");
  w.Raw(5, 4, "zz");
  w.Byte(6, '!');
  w.Int(20, 4, 5);
  EXPECT_EQ(buf[6], 'x');
  EXPECT_EQ(buf[7], 'x');
  // the 3 bytes inside got only the first whole character and the raw 'z'
  EXPECT_EQ(std::string(buf.data() + 3, 3), std::string("\xBB\xE1z"));
  FieldWriter sub = FieldWriter(buf.data(), 6).Sub(4, 10);
  sub.Raw(0, 10, "abcdef");
  EXPECT_EQ(std::string(buf.data() + 4, 4), "abxx");
}

// Money leaves in whole cents so both sides compare the same amount.
TEST(Field, MoneyAndNumbersRoundTrip) {
  std::vector<char> buf(40);
  FieldWriter w(buf);
  w.Money(0, 20, 1.005);
  w.Money(20, 20, -1234.5);
  FieldReader r(buf);
  EXPECT_EQ(r.Raw(0, 20), "1.01");
  EXPECT_EQ(r.Raw(20, 20), "-1234.50");
  EXPECT_EQ(r.Double(20, 20), -1234.5);
  w.Text(0, 20, "中文名称");
  EXPECT_EQ(r.Text(0, 20), "中文名称");
}

}  // namespace
}  // namespace velk::text
