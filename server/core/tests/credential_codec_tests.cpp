// The credential block codec: hand-made blocks of the format (so the decoder is checked
// against the format, not only against our own encoder), the encoder's exact output on
// traced inputs, round trips over many shapes of input, and damaged blocks.
#include "server/core/credential_codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace velk::server {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Compress(const Bytes& in) { return CompressCredentialBlock(in.data(), in.size()); }

bool Decompress(const Bytes& block, Bytes& out) { return DecompressCredentialBlock(block.data(), block.size(), out); }

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// "abcdabcdabcdabcd0123456789": five literals (position 0 is never a match source, so the
// second "abc" is a literal too), one 11-byte match on the hash of "bcd" (0x524), then the
// ten literals that always end a block.
const Bytes kTracedInput = B("abcdabcdabcdabcd0123456789");
const Bytes kTracedBlock = Cat({{0x45, 24, 26}, {0x20, 0x00, 0x00, 0x80}, B("abcda"), {0x49, 0x52}, B("0123456789")});

// Pins the encoder to the published format byte for byte: hash, match rules, control word
// layout and header. A wrong hash or an off-by-one in the match rules changes these bytes.
TEST(CredentialCodec, CompressesATracedInputToTheExactPublishedBytes) {
  EXPECT_EQ(Compress(kTracedInput), kTracedBlock);
}

TEST(CredentialCodec, DecompressesAHandMadeBlockWithAShortMatch) {
  Bytes out;
  ASSERT_TRUE(Decompress(kTracedBlock, out));
  EXPECT_EQ(out, kTracedInput);
}

// A 3-byte match code (lengths 18..255) whose source overlaps its own output: literals
// "xxxx", a match of 26 on the hash of "xxx" (the decoder's table holds position 1 for it),
// then ten literals give 40 x 'x'.
Bytes LongMatchBlock() {
  const unsigned v = 'x' | 'x' << 8 | 'x' << 16;
  const unsigned hash = ((v >> 12) ^ v) & 0xfff;
  // Items: 4 literals (bits 0-3), match (bit 4), 10 literals (bits 5-14).
  Bytes block = Cat({{0x45, 0, 40},
                     {0x10, 0x00, 0x00, 0x80},
                     B("xxxx"),
                     {static_cast<unsigned char>(hash << 4), static_cast<unsigned char>(hash >> 4), 26},
                     Bytes(10, 'x')});
  block[1] = static_cast<unsigned char>(block.size());
  return block;
}

TEST(CredentialCodec, DecompressesAHandMadeLongMatchThatOverlapsItsOutput) {
  Bytes out;
  ASSERT_TRUE(Decompress(LongMatchBlock(), out));
  EXPECT_EQ(out, Bytes(40, 'x'));
}

// Old servers wrote credential files that did not shrink in the stored form; both header
// lengths must read.
TEST(CredentialCodec, ReadsTheStoredFormWithShortAndLongHeaders) {
  const Bytes shortBlock = Cat({{0x44, 8, 5}, B("hello")});
  Bytes out;
  ASSERT_TRUE(Decompress(shortBlock, out));
  EXPECT_EQ(out, B("hello"));

  Bytes payload(300);
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<unsigned char>(i * 7);
  const Bytes longBlock = Cat({{0x46, 0x35, 0x01, 0, 0, 0x2C, 0x01, 0, 0}, payload});
  ASSERT_TRUE(Decompress(longBlock, out));
  EXPECT_EQ(out, payload);
}

TEST(CredentialCodec, StoresInputThatDoesNotShrinkWithTheMatchingHeader) {
  std::mt19937 gen(7);
  for (std::size_t size : {150u, 300u}) {
    Bytes noise(size);
    for (auto& b : noise) b = static_cast<unsigned char>(gen());
    const Bytes block = Compress(noise);
    const std::size_t header = size < 216 ? 3 : 9;
    ASSERT_EQ(block.size(), size + header);
    EXPECT_EQ(block[0], size < 216 ? 0x44 : 0x46);
    EXPECT_TRUE(std::equal(noise.begin(), noise.end(), block.begin() + header));
  }
}

TEST(CredentialCodec, ChoosesTheHeaderBySizeAndNeverReportsACoreBelowNineBytes) {
  const Bytes one = Compress(B("a"));
  ASSERT_EQ(one.size(), 12u);  // 3 + a core of 5 bytes reported as 9
  EXPECT_EQ(one[0], 0x45);
  EXPECT_EQ(Compress(Bytes(55, 0))[0] & 2, 0);
  EXPECT_EQ(Compress(Bytes(215, 0))[0] & 2, 0);
  EXPECT_EQ(Compress(Bytes(216, 0))[0] & 2, 2);
  EXPECT_TRUE(Compress(Bytes()).empty());
}

// Round trips over the shapes that matter: tiny inputs (limits before the start), runs
// (the one-byte-back rule), periodic text, credential-like records and noise, at sizes
// around the header switch and the 31-item control words.
TEST(CredentialCodec, RoundTripsEveryShapeAndSize) {
  std::mt19937 gen(42);
  auto shapes = std::vector<std::function<unsigned char(std::size_t)>>{
      [](std::size_t) { return 'z'; },
      [](std::size_t i) { return static_cast<unsigned char>("abcab"[i % 5]); },
      [](std::size_t i) { return static_cast<unsigned char>(i % 55 < 20 ? 'k' : i % 251); },
      [&](std::size_t) { return static_cast<unsigned char>(gen() % 4); },
      [&](std::size_t) { return static_cast<unsigned char>(gen()); },
  };
  for (std::size_t size : {1u, 2u, 3u, 4u, 9u, 10u, 11u, 12u, 31u, 55u, 110u, 215u, 216u, 1000u, 5000u, 70000u}) {
    for (std::size_t s = 0; s < shapes.size(); ++s) {
      Bytes in(size);
      for (std::size_t i = 0; i < size; ++i) in[i] = shapes[s](i);
      Bytes out;
      ASSERT_TRUE(Decompress(Compress(in), out)) << "size " << size << " shape " << s;
      ASSERT_EQ(out, in) << "size " << size << " shape " << s;
    }
  }
}

// A damaged credential file must read as no records, never out of bounds.
TEST(CredentialCodec, RejectsDamagedBlocks) {
  Bytes block = Compress(Bytes(500, 'q'));
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes truncated(block.begin(), block.end() - 3);
  Bytes trailing = block;
  trailing.push_back(0);
  Bytes foreignFlags = kTracedBlock;
  foreignFlags[0] = 0x4D;  // level 3
  Bytes shortHeader = {0x46, 9, 0};
  Bytes storedSizes = Cat({{0x44, 8, 6}, B("hello")});
  Bytes bigClaim = Cat({{0x47, 20, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}, Bytes(11, 0)});
  Bytes unknownHash = kTracedBlock;
  unknownHash[12] ^= 0xF0;  // the match now names a hash no position has
  Bytes pastEnd = kTracedBlock;
  pastEnd[2] = 17;  // the stream holds more than the stated size
  Bytes matchPastEnd = LongMatchBlock();
  matchPastEnd[2] = 20;  // the match would write past the stated size
  const Case cases[] = {{"truncated", truncated},         {"trailing bytes", trailing},
                        {"foreign level", foreignFlags},  {"header cut", shortHeader},
                        {"stored sizes", storedSizes},    {"huge claim", bigClaim},
                        {"unknown hash", unknownHash},    {"longer than stated", pastEnd},
                        {"match past end", matchPastEnd}, {"empty", {}}};
  for (const Case& c : cases) {
    Bytes out{1, 2, 3};
    EXPECT_FALSE(Decompress(c.bytes, out)) << c.what;
    EXPECT_TRUE(out.empty()) << c.what;
  }
}

}  // namespace
}  // namespace velk::server
