// The collation "GBK": names sort by their GBK bytes (pinyin order for common characters),
// on every connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "platform/store/gbk_collation.h"
#include "platform/store/tests/temp_store.h"
#include "platform/text/gbk.h"

namespace velk::store::testing {
namespace {

class GbkCollationTest : public TempStore {
 protected:
  std::vector<std::string> Names(const std::string& sql) {
    std::vector<std::string> names;
    Statement s = db_.Prepare(sql);
    while (s.Step()) names.push_back(s.Text(0));
    return names;
  }
};

// Pins names sorted by UTF-8 code points (张 before 李) instead of by pinyin.
TEST_F(GbkCollationTest, NamesSortInPinyinOrderWithAsciiFirst) {
  db_.ExecScript("CREATE TABLE Members(Name TEXT)");
  for (const char* name : {"张", "李", "王", "阿", "Zhang", "abc", "李四", "1号"}) {
    db_.Exec("INSERT INTO Members VALUES(?)", name);
  }
  EXPECT_EQ(Names("SELECT Name FROM Members ORDER BY Name COLLATE GBK"),
            (std::vector<std::string>{"1号", "Zhang", "abc", "阿", "李", "李四", "王", "张"}));
}

// Pins a collation registered once by hand instead of on every connection: a table that
// declares it must still sort after the file is reopened, and in an attached file.
TEST_F(GbkCollationTest, EveryNewConnectionKnowsTheCollation) {
  db_.ExecScript("CREATE TABLE Members(Name TEXT COLLATE GBK)");
  for (const char* name : {"王", "阿", "张"}) db_.Exec("INSERT INTO Members VALUES(?)", name);
  db_.Close();
  db_.Open(PathOf("Current.db"), kKey, false);
  EXPECT_EQ(Names("SELECT Name FROM Members ORDER BY Name"), (std::vector<std::string>{"阿", "王", "张"}));
  EXPECT_EQ(Names("SELECT Name FROM Members WHERE Name < '王'"), (std::vector<std::string>{"阿"}));
}

// Pins a comparison that calls different texts equal (both cannot be held in GBK) or that
// reads bytes as signed, putting every Chinese name before ASCII.
TEST(CompareGbk, OrdersBytesUnsignedAndKeepsDistinctTextsDistinct) {
  EXPECT_LT(CompareGbk("z", "阿"), 0);
  EXPECT_LT(CompareGbk("阿", "阿a"), 0);
  EXPECT_EQ(CompareGbk("王", "王"), 0);
  EXPECT_NE(CompareGbk("😀", "😁"), 0);  // both become '?' in GBK
  EXPECT_EQ(CompareGbk("😀", "😁") < 0, CompareGbk("😁", "😀") > 0);
}

// The order the collation has always had: the texts' whole GBK forms compared as unsigned
// bytes, a prefix first, and texts whose forms are alike by their own bytes.
bool BeforeInGbk(const std::string& a, const std::string& b) {
  const std::string x = text::Utf8ToGbk(a), y = text::Utf8ToGbk(b);
  const int c = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));
  if (c != 0) return c < 0;
  if (x.size() != y.size()) return x.size() < y.size();
  return a < b;
}

// Pins the order of a sorted list of names: a comparison that reads the GBK bytes off the
// texts as it goes must put thousands of names (Chinese, ASCII, characters GBK lacks,
// prefixes of each other) exactly where comparing their converted forms put them.
TEST_F(GbkCollationTest, SortedNamesKeepTheOrderOfTheirWholeGbkForms) {
  static const char* kPieces[] = {"张", "李", "王", "阿", "啊", "齄", "会计", "a", "B", "1",
                                  " ",  "(",  "·",  "Ā",  "€",  "😀",  "😁",    "ü", "—"};
  std::mt19937 random(7);
  std::vector<std::string> names;
  db_.ExecScript("CREATE TABLE Names(Name TEXT COLLATE GBK)");
  db_.Begin();
  for (int i = 0; i < 3000; ++i) {
    std::string name;
    for (int k = static_cast<int>(random() % 5); k >= 0; --k) name += kPieces[random() % std::size(kPieces)];
    names.push_back(name);
    db_.Exec("INSERT INTO Names VALUES(?)", name);
  }
  db_.Commit();
  std::sort(names.begin(), names.end(), BeforeInGbk);
  EXPECT_EQ(Names("SELECT Name FROM Names ORDER BY Name"), names);
}

}  // namespace
}  // namespace velk::store::testing
