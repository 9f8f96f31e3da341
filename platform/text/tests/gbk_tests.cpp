// GBK conversion and character-boundary cuts.
#include "platform/text/gbk.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace velk::text {
namespace {

const std::string kChinese = "会计凭证：现金 100 元";  // mixes double-byte and ASCII

// Names and summaries go to the wire as GBK and come back; a lossy round trip would
// rename accounts.
TEST(Gbk, ChineseTextSurvivesTheRoundTrip) {
  std::string gbk = Utf8ToGbk(kChinese);
  EXPECT_EQ(gbk.substr(0, 2), "\xBB\xE1");  // 会
  EXPECT_EQ(gbk.size(), 8u * 2 + 5u);
  EXPECT_EQ(GbkToUtf8(gbk), kChinese);
  EXPECT_EQ(GbkSize(kChinese), gbk.size());
}

// A peer sending a broken byte must not make the whole text vanish or abort the request.
TEST(Gbk, UndecodableBytesBecomeReplacementCharacters) {
  struct Case {
    std::string gbk, utf8;
  } cases[] = {
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},                  // 0xFF is no GBK byte
      {"\xBB\xE1\x81\x7F", "会\xEF\xBF\xBD\x7F"},           // 0x7F is no trail byte
      {"x\xBB", "x\xEF\xBF\xBD"},                          // lead byte cut at the end
      {"\x81\x20z", "\xEF\xBF\xBD z"},                     // lead byte without a trail byte
  };
  for (const auto& c : cases) EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.utf8;
}

// Characters outside GBK and broken UTF-8 still give text of the same shape, one '?' each.
TEST(Gbk, CharactersGbkCannotHoldBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToGbk("a😀b"), "a?b");
  EXPECT_EQ(Utf8ToGbk("\xEF\xBF\xBD"), "?");  // U+FFFD itself
  EXPECT_EQ(Utf8ToGbk("a\xC3" "b"), "a?b");    // stray UTF-8 lead byte
  EXPECT_EQ(Utf8ToGbk("会\xFF"), "\xBB\xE1?");
}

// A cut inside a double-byte character leaves a lead byte that swallows the next field's
// first byte on the peer.
TEST(Gbk, PrefixNeverEndsInsideACharacter) {
  std::string gbk = Utf8ToGbk("a会计b");  // a, 2, 2, b
  std::size_t expected[] = {0, 1, 1, 3, 3, 5, 6, 6};
  for (std::size_t max = 0; max < std::size(expected); ++max)
    EXPECT_EQ(GbkPrefixLength(gbk, max), expected[max]) << max;
  EXPECT_EQ(GbkPrefixLength("ab\xBB", 10), 2u);  // a lone lead byte is no character
}

TEST(Gbk, CutKeepsWholeCharactersOfTheCallersText) {
  EXPECT_EQ(CutToGbkBytes("a会计b", 4), "a会");
  EXPECT_EQ(CutToGbkBytes("a会计b", 5), "a会计");
  EXPECT_EQ(CutToGbkBytes("a会计b", 100), "a会计b");
  EXPECT_EQ(CutToGbkBytes("😀会计", 3), "😀会");  // the emoji counts as its '?'
  EXPECT_EQ(CutToGbkBytes("会", 1), "");
}

// Request threads convert at the same time; a shared iconv state would mix their texts.
TEST(Gbk, ConversionsOnManyThreadsDoNotInterfere) {
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < 2000; ++i) {
        std::string s = kChinese + std::to_string(t * 10000 + i);
        if (GbkToUtf8(Utf8ToGbk(s)) != s) ++failures[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace velk::text
