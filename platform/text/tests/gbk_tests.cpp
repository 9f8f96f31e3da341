// GBK conversion and character-boundary cuts.
#include "platform/text/gbk.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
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
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},                                       // 0xFF is no GBK byte
      {"\xBB\xE1\x81\x7F", "会\xEF\xBF\xBD\x7F"},  // 0x7F is no trail byte
      {"x\xBB", "x\xEF\xBF\xBD"},                  // lead byte cut at the end
      {"\x81\x20z", "\xEF\xBF\xBD z"},             // lead byte without a trail byte
  };
  for (const auto& c : cases) EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.utf8;
}

// Characters outside GBK and broken UTF-8 still give text of the same shape, one '?' each.
TEST(Gbk, CharactersGbkCannotHoldBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToGbk("a😀b"), "a?b");
  EXPECT_EQ(Utf8ToGbk("\xEF\xBF\xBD"), "?");  // U+FFFD itself
  EXPECT_EQ(Utf8ToGbk("a\xC3"
                      "b"),
            "a?b");  // stray UTF-8 lead byte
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

// What GBK conversion always was: glibc's iconv over the whole text, and at every character
// it refuses a '?' for as many bytes as the UTF-8 sequence announces (1 for a broken one).
std::string IconvGbk(std::string_view utf8, bool* refused = nullptr) {
  static thread_local iconv_t cd = iconv_open("GBK", "UTF-8");
  std::string out;
  if (refused) *refused = false;
  while (!utf8.empty()) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(utf8.data());
    std::size_t left = utf8.size();
    char buf[256];
    char* dst = buf;
    std::size_t room = sizeof buf;
    const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, dst - buf);
    utf8.remove_prefix(utf8.size() - left);
    if (rc != static_cast<std::size_t>(-1) || errno == E2BIG || utf8.empty()) continue;
    if (refused) *refused = true;
    out.push_back('?');
    const auto c = static_cast<unsigned char>(utf8[0]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (n > utf8.size()) n = 1;
    for (std::size_t i = 1; i < n; ++i)
      if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) n = 1;
    utf8.remove_prefix(n);
  }
  return out;
}

std::string Utf8Of(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Pieces of texts: ASCII, common and rare Chinese, characters GBK has and lacks outside
// Chinese, a character beyond the Basic Multilingual Plane, and broken UTF-8 of every kind
// (stray continuation, cut sequence, overlong forms, a surrogate, past U+10FFFF).
const std::vector<std::string>& Pieces() {
  static const std::vector<std::string> pieces = {"a",
                                                  "Z",
                                                  "0",
                                                  " ",
                                                  "?",
                                                  "-",
                                                  "~",
                                                  "\x7f",
                                                  std::string(1, '\0'),
                                                  "阿",
                                                  "张",
                                                  "王",
                                                  "李",
                                                  "会",
                                                  "计",
                                                  "啊",
                                                  "齄",
                                                  "亍",
                                                  "丂",
                                                  "鱼",
                                                  "í",
                                                  "à",
                                                  "ü",
                                                  "é",
                                                  "ā",
                                                  "Ā",
                                                  "€",
                                                  "·",
                                                  "—",
                                                  "￥",
                                                  "・",
                                                  "α",
                                                  "Я",
                                                  "①",
                                                  "😀",
                                                  "\xF0\xA0\x80\x80",
                                                  "\x80",
                                                  "\xBF",
                                                  "\xC3",
                                                  "\xE4\xB8",
                                                  "\xC0\x80",
                                                  "\xC1\x81",
                                                  "\xE0\x80\x80",
                                                  "\xED\xA0\x80",
                                                  "\xF4\x90\x80\x80",
                                                  "\xF8\x88\x80\x80\x80",
                                                  "\xFE",
                                                  "\xFF"};
  return pieces;
}

std::vector<std::string> RandomTexts(int count) {
  std::mt19937 random(20240601);
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    std::string t;
    const int length = static_cast<int>(random() % 7);
    for (int k = 0; k < length; ++k) t += Pieces()[random() % Pieces().size()];
    texts.push_back(t);
  }
  return texts;
}

int Sign(int v) { return (v > 0) - (v < 0); }

int IconvCompare(const std::string& a, const std::string& b) {
  const std::string x = IconvGbk(a), y = IconvGbk(b);
  const int c = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));
  return c != 0 ? Sign(c) : Sign(static_cast<int>(x.size()) - static_cast<int>(y.size()));
}

// Pins the table of GBK codes against iconv itself: a character the table gets wrong would
// go to the wire as another character and sort in another place.
TEST(Gbk, EveryCharacterOfThePlaneConvertsAsIconvConvertsIt) {
  int wrong = 0;
  for (char32_t c = 0; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string utf8 = Utf8Of(c);
    if (Utf8ToGbk(utf8) != IconvGbk(utf8) && ++wrong < 10)
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
  }
  for (char32_t c : {0x10000u, 0x1F600u, 0x20000u, 0x10FFFFu}) EXPECT_EQ(Utf8ToGbk(Utf8Of(c)), "?");
  EXPECT_EQ(wrong, 0);
}

// Pins texts mixing every kind of character and broken byte: the same GBK bytes, the same
// size, the same verdict on whether GBK holds them, as iconv gave.
TEST(Gbk, MixedAndBrokenTextsConvertAsIconvConvertsThem) {
  for (const std::string& t : RandomTexts(20000)) {
    bool refused = false;
    const std::string gbk = IconvGbk(t, &refused);
    ASSERT_EQ(Utf8ToGbk(t), gbk) << t;
    ASSERT_EQ(GbkSize(t), gbk.size()) << t;
    ASSERT_EQ(FitsGbk(t), !refused) << t;
  }
}

// Pins the order of names: comparing texts as their GBK bytes read one by one, from where
// their bytes first differ, orders every pair as comparing their whole iconv forms did
// (unsigned bytes, a prefix first), also pairs that share a prefix ending in broken bytes.
TEST(Gbk, ComparingAsGbkOrdersEveryPairAsTheConvertedFormsDid) {
  const std::vector<std::string> texts = RandomTexts(3000);
  for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
    const std::string& shared = texts[(i * 31) % texts.size()];  // a prefix both texts begin with
    for (std::size_t j : {i + 1, texts.size() - 1 - i, (i * 7919) % texts.size()}) {
      for (const std::string& head : {std::string(), shared}) {
        const std::string a = head + texts[i], b = head + texts[j];
        ASSERT_EQ(Sign(CompareAsGbk(a, b)), IconvCompare(a, b)) << a << " | " << b;
      }
    }
  }
}

}  // namespace
}  // namespace velk::text
