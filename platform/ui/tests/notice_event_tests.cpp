// Notice delivery: every window of the program and everything inside it gets the notices
// that came together once, an open modal dialog included, whichever thread posted them; a
// delivery waiting in a message box keeps later notices waiting.
#include <gtest/gtest.h>

#include <QEventLoop>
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
using testing::ProcessEventsFor;
using testing::WaitUntil;

class RecordingWidget : public QWidget {
 public:
  using QWidget::QWidget;
  std::vector<NoticeSet> deliveries;

 protected:
  void customEvent(QEvent* e) override {
    if (const NoticeSet* notices = NoticesOf(e)) deliveries.push_back(*notices);
  }
};

class RecordingDlg : public CDialog {
 public:
  using CDialog::CDialog;
  std::vector<NoticeSet> deliveries;

 protected:
  void OnRefreshNotice(const NoticeSet& notices) override {
    deliveries.push_back(notices);
    if (notices.Has(998)) EndDialog(IDOK);
  }
};

// The bill-selection dialog must reload while it runs modally over the main window, and an
// owned dialog must not get each notice twice (once as window, once as the main window's
// descendant) or it would reload twice. Two notices posted one after the other (a
// verification's 133, 134 and 135 come so) froze a program once per notice, each refresh
// waiting out its own time-out against a hung server and showing its own box: they reach
// every window as one delivery.
TEST(NoticeEventTest, NoticesFromAWorkerReachTheMainWindowItsChildrenAndAnOpenModalDialogOnceTogether) {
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
  ASSERT_TRUE(WaitUntil([&] { return !dlgChild->deliveries.empty() && !otherWindow.deliveries.empty(); }));
  ProcessEventsFor(2 * kGatherLimitMs);  // a second delivery would have come by now

  const std::vector<NoticeSet> once = {NoticeSet{101, 998}};
  EXPECT_EQ(dlg.deliveries, once);
  EXPECT_EQ(dlgChild->deliveries, once);
  EXPECT_EQ(mainWindow.deliveries, once);
  EXPECT_EQ(pane->deliveries, once);
  EXPECT_EQ(inner->deliveries, once);
  EXPECT_EQ(otherWindow.deliveries, once);
}

// A refresh that met a hung server waits in its message box; a notice that came meanwhile
// was delivered inside that box, and its refresh waited out another time-out and stacked a
// second box on the first (three at once when the server's port reset). Notices that come
// while a delivery runs wait for its end and then go out together, once.
TEST(NoticeEventTest, NoticesThatComeWhileADeliveryWaitsInABoxGoOutTogetherAfterIt) {
  App();
  class BoxOnFirst : public QWidget {
   public:
    std::vector<NoticeSet> deliveries;
    std::vector<NoticeSet> insideTheBox;
    bool boxOpen = false;

   protected:
    void customEvent(QEvent* e) override {
      const NoticeSet* notices = NoticesOf(e);
      if (notices == nullptr) return;
      (boxOpen ? insideTheBox : deliveries).push_back(*notices);
      if (deliveries.size() != 1 || boxOpen) return;
      boxOpen = true;  // the box: an event loop of its own while the user reads it
      std::thread poster([] {
        PostNotice(134);
        PostNotice(135);
      });
      poster.join();
      QEventLoop box;
      QTimer::singleShot(kGatherLimitMs, &box, &QEventLoop::quit);
      box.exec();
      boxOpen = false;
    }
  } window;
  window.show();
  DeliverNotice(133);
  ASSERT_TRUE(WaitUntil([&] { return window.deliveries.size() == 2; }));
  ProcessEventsFor(2 * kGatherLimitMs);
  EXPECT_TRUE(window.insideTheBox.empty());
  EXPECT_EQ(window.deliveries, (std::vector<NoticeSet>{{133}, {134, 135}}));
}

TEST(NoticeEventTest, OtherEventsAreNotNotices) {
  QEvent other(QEvent::User);
  EXPECT_EQ(NoticesOf(&other), nullptr);
  NoticeEvent notice(NoticeSet{120});
  ASSERT_NE(NoticesOf(&notice), nullptr);
  EXPECT_EQ(*NoticesOf(&notice), NoticeSet{120});
  EXPECT_EQ(static_cast<int>(NoticeEvent::EventType()), kNoticeEventNumber);
}

}  // namespace
}  // namespace velk::ui
