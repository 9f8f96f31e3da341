// The request header as both sides see it: scrambling, the builder's layout and check
// byte, and the bounded, strict reads the server makes of what a client sent.
#include "wire/request_header.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/text/gbk.h"
#include "wire/requests.h"
#include "wire/tests/field_texts.h"

namespace velk::wire {
namespace {

using Bytes = std::array<unsigned char, kRequestHeaderSize>;

Bytes BytesOf(const _REQUEST_HEADER& h) {
  Bytes b;
  std::memcpy(b.data(), &h, b.size());
  return b;
}

_REQUEST_HEADER HeaderOf(const Bytes& b) {
  _REQUEST_HEADER h;
  std::memcpy(&h, b.data(), b.size());
  return h;
}

// The field at [offset, offset+width) as a string of its raw bytes, zeros included.
std::string At(const _REQUEST_HEADER& h, std::size_t offset, std::size_t width) {
  return std::string(reinterpret_cast<const char*>(&h) + offset, width);
}

RequestHeaderFields SampleFields() {
  RequestHeaderFields f;
  f.identity = "QV0001";
  f.clientKind = '5';
  f.version = "0.40";
  f.userName = "张三";
  f.password = "secret";
  f.timestamp = "1234567890ABCDEF";
  f.dataSet = "CUR";
  f.requestNo = REQ_YEAR_LIST;
  f.bodyLength = 0;
  return f;
}

// Every client and the server must agree on the seed and the direction of the chain: a
// header of zeros goes out as the seed repeated.
TEST(ScrambleTest, AllZeroHeaderScramblesToTheSeedRepeated) {
  Bytes b{};
  ScrambleRequestHeader(b.data());
  for (unsigned char c : b) EXPECT_EQ(c, 0x3B);
}

// Pins the order: the header is reversed before chaining, so the plain header's last byte
// reaches every sent byte and its first byte only the last one.
TEST(ScrambleTest, ChainRunsFromTheLastPlainByteToTheFirst) {
  Bytes last{};
  last[125] = 0x01;
  ScrambleRequestHeader(last.data());
  for (unsigned char c : last) EXPECT_EQ(c, 0x3A);

  Bytes first{};
  first[0] = 0xFF;
  ScrambleRequestHeader(first.data());
  for (std::size_t i = 0; i < 125; ++i) EXPECT_EQ(first[i], 0x3B) << i;
  EXPECT_EQ(first[125], 0x3B ^ 0xFF);
}

// A server whose unscrambling is not the exact inverse rejects every request.
TEST(ScrambleTest, UnscrambleUndoesScrambleOnRandomHeaders) {
  std::mt19937 rng(20240305);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int n = 0; n < 200; ++n) {
    Bytes plain;
    for (auto& c : plain) c = static_cast<unsigned char>(byte(rng));
    Bytes wire = plain;
    ScrambleRequestHeader(wire.data());
    Bytes back = wire;
    UnscrambleRequestHeader(back.data());
    EXPECT_EQ(back, plain);
    // And the other way round: any 126 received bytes map back to what was sent.
    Bytes received = plain;
    UnscrambleRequestHeader(received.data());
    ScrambleRequestHeader(received.data());
    EXPECT_EQ(received, plain);
  }
}

// The server reads each field at its offset and relies on the zero after it; a field one
// byte off or a missing terminator makes every request fail or read the wrong user.
TEST(MakeRequestHeaderTest, LaysOutEveryFieldWithItsTerminator) {
  const _REQUEST_HEADER h = MakeRequestHeader(SampleFields(), 0x5A);
  EXPECT_EQ(At(h, 0, 7), std::string("QV0001\0", 7));
  EXPECT_EQ(At(h, 7, 1), "5");
  EXPECT_EQ(At(h, 8, 6), std::string("0.40\0\0", 6));
  EXPECT_EQ(At(h, 14, 51), text::Utf8ToGbk("张三") + std::string(47, '\0'));
  EXPECT_EQ(At(h, 65, 21), "secret" + std::string(15, '\0'));
  EXPECT_EQ(At(h, 86, 17), std::string("1234567890ABCDEF\0", 17));
  EXPECT_EQ(At(h, 103, 5), std::string("CUR\0\0", 5));
  EXPECT_EQ(At(h, 108, 6), std::string("90241\0", 6));
  EXPECT_EQ(At(h, 114, 11), std::string("0") + std::string(10, '\0'));
  // The check byte of a request without a body: '0' ^ '9' ^ challenge.
  EXPECT_EQ(static_cast<unsigned char>(h.Check), '0' ^ '9' ^ 0x5A);
}

TEST(MakeRequestHeaderTest, EmptyDataSetIsFourZeroBytesAndBodyLengthIsDecimal) {
  RequestHeaderFields f = SampleFields();
  f.dataSet = "";
  f.requestNo = REQ_VOUCHER_SAVE;
  f.bodyLength = 342;
  const _REQUEST_HEADER h = MakeRequestHeader(f, 0);
  EXPECT_EQ(At(h, 103, 5), std::string(5, '\0'));
  EXPECT_EQ(At(h, 108, 6), std::string("50501\0", 6));
  EXPECT_EQ(At(h, 114, 11), "342" + std::string(8, '\0'));
  EXPECT_EQ(static_cast<unsigned char>(h.Check), '3' ^ '5');
}

// A long name cut inside a double-byte character would send half a character that the
// server decodes as garbage and never matches against the credential store.
TEST(MakeRequestHeaderTest, LongTextsAreCutToTheFieldInWholeGbkCharacters) {
  RequestHeaderFields f = SampleFields();
  f.userName = "a" + Repeat("账", 30);  // 61 GBK bytes
  f.password = Repeat("密", 11);        // 22 GBK bytes
  f.timestamp = "1234567890ABCDEFXYZ";  // longer than its 16 bytes
  f.dataSet = "20231";
  const _REQUEST_HEADER h = MakeRequestHeader(f, 0);
  EXPECT_EQ(FieldText(h.UserName, sizeof h.UserName), "a" + Repeat("账", 24));  // 49 bytes
  EXPECT_EQ(h.UserName[50], 0);
  EXPECT_EQ(FieldText(h.Password, sizeof h.Password), Repeat("密", 10));
  EXPECT_EQ(FieldBytes(h.Timestamp, sizeof h.Timestamp), "1234567890ABCDEF");
  EXPECT_EQ(At(h, 103, 5), std::string("2023\0", 5));
}

// A header built for another connection's challenge, or damaged on the way, must be
// refused.
TEST(CheckRequestHeaderTest, MatchesOnlyTheChallengeItWasBuiltFor) {
  for (int c : {0, 0x3B, 0x80, 0xFF}) {
    const _REQUEST_HEADER h = MakeRequestHeader(SampleFields(), static_cast<std::uint8_t>(c));
    EXPECT_TRUE(CheckRequestHeader(h, static_cast<std::uint8_t>(c)));
    EXPECT_FALSE(CheckRequestHeader(h, static_cast<std::uint8_t>(c ^ 1)));
    _REQUEST_HEADER damaged = h;
    damaged.RequestNo[0] = '8';
    EXPECT_FALSE(CheckRequestHeader(damaged, static_cast<std::uint8_t>(c)));
  }
}

// A client builds, scrambles and sends; the server unscrambles and checks.
TEST(CheckRequestHeaderTest, SurvivesTheTripThroughScrambling) {
  const _REQUEST_HEADER sent = MakeRequestHeader(SampleFields(), 0xA7);
  Bytes wire = BytesOf(sent);
  ScrambleRequestHeader(wire.data());
  UnscrambleRequestHeader(wire.data());
  const _REQUEST_HEADER got = HeaderOf(wire);
  EXPECT_TRUE(CheckRequestHeader(got, 0xA7));
  EXPECT_EQ(RequestNumberOf(got), REQ_YEAR_LIST);
  EXPECT_EQ(BodyLengthOf(got, 1 << 20), 0);
  EXPECT_EQ(FieldText(got.UserName, sizeof got.UserName), "张三");
}

// A hostile header without a single zero byte must not make the server read the next
// field (or past the header) as part of a name or a number.
TEST(HeaderFieldsTest, FieldsWithoutTerminatorsReadOnlyTheirOwnBytes) {
  Bytes b;
  b.fill('7');
  const _REQUEST_HEADER h = HeaderOf(b);
  EXPECT_EQ(FieldBytes(h.UserName, sizeof h.UserName), std::string(51, '7'));
  EXPECT_EQ(FieldBytes(h.Identity, sizeof h.Identity), std::string(7, '7'));
  EXPECT_EQ(RequestNumberOf(h), 777777);
  EXPECT_EQ(BodyLengthOf(h, 1 << 20), -1);  // 77777777777 is over the limit
  EXPECT_EQ(BodyLengthOf(h, 99999999999LL), 77777777777LL);
}

TEST(HeaderFieldsTest, RequestNumberIsReadTheWayAtoiReadsIt) {
  struct Case {
    const char* field;
    int expected;
  };
  const Case cases[] = {{"50501", 50501}, {"", 0}, {"12ab", 12}, {"  42", 42}, {"-7", -7}, {"x1", 0}};
  for (const Case& c : cases) {
    _REQUEST_HEADER h{};
    std::memcpy(h.RequestNo, c.field, std::strlen(c.field));
    EXPECT_EQ(RequestNumberOf(h), c.expected) << '"' << c.field << '"';
  }
}

// The body length decides how much the server allocates and waits for: anything but plain
// digits, or more than the server accepts, must be refused rather than guessed at.
TEST(HeaderFieldsTest, BodyLengthAcceptsOnlyPlainDigitsWithinTheLimit) {
  struct Case {
    std::string field;  // the 11 field bytes (shorter strings are zero-padded)
    long long expected;
  };
  const long long kMax = 1048576;
  const Case cases[] = {
      {"0", 0},
      {"342", 342},
      {"007", 7},
      {"1048576", kMax},
      {std::string("12\0xy", 5), 12},  // bytes after the terminator carry no meaning
      {"", -1},
      {"-5", -1},
      {"+5", -1},
      {" 5", -1},
      {"5 ", -1},
      {"5x", -1},
      {"1048577", -1},
      {"99999999999", -1},
  };
  for (const Case& c : cases) {
    _REQUEST_HEADER h{};
    std::memcpy(h.BodyLength, c.field.data(), std::min(c.field.size(), sizeof h.BodyLength));
    EXPECT_EQ(BodyLengthOf(h, kMax), c.expected) << '"' << c.field << '"';
  }
}

// An undecodable byte from a client must not fail the request or the monitor line.
TEST(HeaderFieldsTest, FieldTextDecodesGbkAndSurvivesBadBytes) {
  const std::string gbk = text::Utf8ToGbk("李四");
  EXPECT_EQ(FieldText(gbk.c_str(), gbk.size() + 1), "李四");
  const char bad[4] = {'a', '\x81', '\x20', 0};
  const std::string decoded = FieldText(bad, sizeof bad);
  EXPECT_EQ(decoded.substr(0, 1), "a");
  EXPECT_GT(decoded.size(), 1u);
}

}  // namespace
}  // namespace velk::wire
