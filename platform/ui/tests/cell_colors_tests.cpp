// Cell colour look-up and GBK input limits.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/ui/cell_colors.h"
#include "platform/ui/gbk_limit.h"
#include "platform/ui/qt_color.h"
#include "platform/ui/testing/qt_test_support.h"

namespace velk::ui {
namespace {

// Lists colour a cell red and later try another colour: the first colour must stay until the
// rows are deleted, and a cleared list must colour nothing.
TEST(CellColorListTest, FirstColourOfACellWinsUntilCleared) {
  CellColorList list;
  COLORREF c = 0;
  EXPECT_FALSE(list.Find(1, 2, c));
  list.Add(1, 2, RGB(255, 0, 0));
  list.Add(2, 1, RGB(0, 0, 255));  // column and row are not interchangeable
  list.Add(1, 2, RGB(0, 255, 0));
  ASSERT_TRUE(list.Find(1, 2, c));
  EXPECT_EQ(c, RGB(255, 0, 0));
  ASSERT_TRUE(list.Find(2, 1, c));
  EXPECT_EQ(c, RGB(0, 0, 255));
  list.Clear();
  EXPECT_FALSE(list.Find(1, 2, c));
}

TEST(ColorsTest, ColorrefKeepsRedInTheLowByte) {
  EXPECT_EQ(RGB(244, 216, 115), 0x0073D8F4u);
  EXPECT_EQ(ToQColor(RGB(244, 216, 115)), QColor(244, 216, 115));
}

// A summary limited to 100 bytes must hold 50 Chinese characters, not 100 (the field on the
// wire would cut the rest).
TEST(GbkLimitTest, EditsRefuseTextBeyondTheLimitInGbkBytes) {
  testing::App();
  struct Case {
    QString text;
    bool fits;
  } cases[] = {
      {QString(10, QChar('a')), true},          {QString(11, QChar('a')), false},
      {QString(5, QChar(0x6C49)), true},  // 5 x "汉" = 10 bytes
      {QString(5, QChar(0x6C49)) + "a", false}, {"", true},
  };
  for (const auto& c : cases) {
    QLineEdit edit;
    LimitTextGbk(&edit, 10);
    edit.insert(c.text);
    EXPECT_EQ(edit.text() == c.text, c.fits) << c.text.toStdString();
  }
}

// "好👍" typed into a name travelled as "好?": the user saw one name and the server stored
// another. A character GBK cannot hold is refused as it is typed; the rest is kept.
TEST(GbkLimitTest, EditsRefuseCharactersGbkCannotHoldAsTyped) {
  testing::App();
  for (const char* refused : {"👍", "•", "™", "䶮"}) {
    QLineEdit edit;
    LimitTextGbk(&edit, 50);
    for (const QString& typed : {QStringLiteral("好"), QString::fromUtf8(refused), QStringLiteral("a，")})
      edit.insert(typed);
    EXPECT_EQ(edit.text(), "好a，") << refused;
  }
}

}  // namespace
}  // namespace velk::ui
