// The texts Qt draws itself read in Chinese, as the rest of the interface does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include "platform/ui/chinese_texts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/qt_test_support.h"

namespace velk::ui {
namespace {

using testing::App;

// Shows a real box of the button set (no recorder) and returns its buttons' texts, in the
// order the box lays them out, then closes it.
QStringList ButtonTextsOf(unsigned type) {
  QStringList texts;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    for (QAbstractButton* b : box->buttons()) texts << b->text();
    texts.sort();
    box->reject();
  });
  MessageBox(nullptr, QStringLiteral("继续？"), kDefaultCaption, type | MB_ICONQUESTION);
  return texts;
}

// The line edit's right-click menu without the shortcuts Qt puts behind a tab.
QStringList ContextMenuTexts() {
  QLineEdit edit;
  edit.setText(QStringLiteral("摘要"));
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList texts;
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator()) texts << a->text().section('\t', 0, 0);
  }
  return texts;
}

struct ButtonCase {
  unsigned type;
  QStringList texts;  // sorted
};

void ExpectChineseEverywhere() {
  const ButtonCase cases[] = {
      {MB_OK, {"确定"}},
      {MB_OKCANCEL, {"取消", "确定"}},
      {MB_YESNO, {"否", "是"}},
      {MB_YESNOCANCEL, {"取消", "否", "是"}},
      {MB_RETRYCANCEL, {"取消", "重试"}},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.type);
    QStringList expected = c.texts;
    expected.sort();
    EXPECT_EQ(ButtonTextsOf(c.type), expected);
  }
  EXPECT_EQ(ContextMenuTexts(),
            (QStringList{"撤销(&U)", "重做(&R)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除", "全选"}));
}

// A Chinese box with "OK" and "Cancel" under its question, or "Undo" and "Paste" on a
// right click into a voucher's summary, is the English of Qt's own texts showing through.
TEST(ChineseTextsTest, MessageBoxButtonsAndTheEditMenuReadInChinese) {
  App();
  ExpectChineseEverywhere();
}

// A machine without Qt's translation file (the package left out) must still show the
// standard buttons and the edit menu in Chinese, from our own table.
TEST(ChineseTextsTest, WithoutQtsTranslationFileTheOwnTableStillGivesChineseButtons) {
  App();
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  EXPECT_FALSE(UseChineseTexts(empty.path()));
  ExpectChineseEverywhere();
  UseChineseTexts();
}

}  // namespace
}  // namespace velk::ui
