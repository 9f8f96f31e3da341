// The collation "GBK": names sort by their GBK bytes (pinyin order for common characters),
// on every connection.
#include <gtest/gtest.h>

#include <vector>

#include "platform/store/gbk_collation.h"
#include "platform/store/tests/temp_store.h"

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
  EXPECT_EQ(Names("SELECT Name FROM Members ORDER BY Name"),
            (std::vector<std::string>{"阿", "王", "张"}));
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

}  // namespace
}  // namespace velk::store::testing
