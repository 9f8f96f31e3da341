// Notice delivery: every window of the program and everything inside it gets each notice
// once, an open modal dialog included, whichever thread posted it.
#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include <thread>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/notice_event.h"
#include "platform/ui/testing/qt_test_support.h"

namespace velk::ui {
namespace {

using testing::App;
using testing::WaitUntil;

class RecordingWidget : public QWidget {
 public:
  using QWidget::QWidget;
  std::vector<int> codes;

 protected:
  void customEvent(QEvent* e) override {
    if (auto code = NoticeCode(e)) codes.push_back(*code);
  }
};

class RecordingDlg : public CDialog {
 public:
  using CDialog::CDialog;
  std::vector<int> codes;

 protected:
  void OnRefreshNotice(int code) override {
    codes.push_back(code);
    if (code == 998) EndDialog(IDOK);
  }
};

// The bill-selection dialog must reload while it runs modally over the main window, and an
// owned dialog must not get each notice twice (once as window, once as the main window's
// descendant) or it would reload twice.
TEST(NoticeEventTest, NoticesFromAWorkerReachTheMainWindowItsChildrenAndAnOpenModalDialogOnce) {
  App();
  RecordingWidget mainWindow;
  auto* pane = new RecordingWidget(&mainWindow);
  auto* inner = new RecordingWidget(pane);
  mainWindow.show();
  RecordingWidget otherWindow;  // a second top-level window, never shown

  RecordingDlg dlg(&mainWindow);
  auto* dlgChild = new RecordingWidget(&dlg);
  std::thread poster;
  QTimer::singleShot(0, &dlg, [&] {
    poster = std::thread([] {
      PostNotice(101);
      PostNotice(998);
    });
  });
  QTimer::singleShot(10000, &dlg, [&] { dlg.EndDialog(IDCANCEL); });  // bound, if lost
  EXPECT_EQ(dlg.DoModal(), IDOK);
  poster.join();
  ASSERT_TRUE(WaitUntil([&] { return dlgChild->codes.size() == 2 && otherWindow.codes.size() == 2; }));

  const std::vector<int> both = {101, 998};
  EXPECT_EQ(dlg.codes, both);
  EXPECT_EQ(dlgChild->codes, both);
  EXPECT_EQ(mainWindow.codes, both);
  EXPECT_EQ(pane->codes, both);
  EXPECT_EQ(inner->codes, both);
  EXPECT_EQ(otherWindow.codes, both);
}

TEST(NoticeEventTest, OtherEventsAreNotNotices) {
  QEvent other(QEvent::User);
  EXPECT_FALSE(NoticeCode(&other).has_value());
  NoticeEvent notice(120);
  EXPECT_EQ(NoticeCode(&notice), 120);
  EXPECT_EQ(static_cast<int>(NoticeEvent::EventType()), kNoticeEventNumber);
}

}  // namespace
}  // namespace velk::ui
