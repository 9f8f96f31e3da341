// The message box function and its test recorder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <thread>

#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/qt_test_support.h"

namespace velk::ui {
namespace {

using testing::App;
using testing::WaitUntil;

// Tests of every dialog read their messages from the recorder and script the user's answer;
// a box without a scripted answer must take its default button, like a user pressing Enter.
TEST(MessageBoxTest, RecorderRecordsMessagesAndAnswersFromItsScriptThenWithTheDefault) {
  App();
  MessageRecorder rec;
  rec.PushAnswer(IDNO);
  EXPECT_EQ(MessageBox(nullptr, "删除吗？", kDefaultCaption, MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBox(nullptr, "再次删除吗？", kDefaultCaption, MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(MessageBox(nullptr, "完成"), IDOK);
  auto msgs = rec.Messages();
  ASSERT_EQ(msgs.size(), 3u);
  EXPECT_EQ(msgs[0].text, "删除吗？");
  EXPECT_EQ(msgs[2].caption, "提示");
  EXPECT_EQ(msgs[2].type, MB_OK | MB_ICONINFORMATION);
}

TEST(MessageBoxTest, DefaultAnswerFollowsTheButtonSetAndTheDefaultButtonFlag) {
  struct Case {
    unsigned type;
    int answer;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_OK | MB_DEFBUTTON3, IDOK},  // a default beyond the buttons falls back to the first
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultAnswer(c.type), c.answer) << c.type;
}

// A worker thread (the notification thread) may not show a box itself: the posted box must
// arrive on the user-interface thread, without the worker waiting for it.
TEST(MessageBoxTest, APostedBoxFromAnotherThreadIsShownOnTheUserInterfaceThread) {
  App();
  MessageRecorder rec;
  std::thread worker([] { PostMessageBox("连接失败", "侦听连接失败"); });
  worker.join();
  ASSERT_TRUE(WaitUntil([&] { return rec.Count() == 1; }));
  EXPECT_EQ(rec.Messages()[0].caption, "侦听连接失败");

  // A blocking box from a worker is answered like any other.
  int answer = 0;
  rec.PushAnswer(IDCANCEL);
  std::thread asker([&] { answer = MessageBox(nullptr, "继续？", kDefaultCaption, MB_OKCANCEL); });
  asker.join();
  EXPECT_EQ(answer, IDCANCEL);
}

// A dialog whose set-up fails and says so, as a query dialog does when its first request finds
// no server.
class FailingSetUpDlg : public CDialog {
 public:
  using CDialog::CDialog;

 protected:
  bool OnInitDialog() override {
    resize(700, 420);
    MessageBox(this, "网络通讯失败：无法连接到服务器！");
    return true;
  }
};

// A box asked while its dialog was being set up, before the dialog showed, came up at the
// top left of the screen, away from the program's window: it was centred on the dialog's
// not yet placed geometry. It comes up over the window the user is looking at.
TEST(MessageBoxTest, ABoxFromADialogNotShownYetComesUpOverTheWindowOnScreen) {
  App();
  QWidget frame;
  frame.setGeometry(500, 300, 600, 360);
  frame.show();
  ASSERT_TRUE(WaitUntil([&] { return frame.isVisible(); }));
  QPoint boxCentre;
  FailingSetUpDlg dlg(&frame);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxCentre = box->frameGeometry().center();
      box->button(QMessageBox::Ok)->click();
    } else if (dlg.isVisible()) {
      dlg.EndDialog(IDCANCEL);
    }
  });
  poll.start(20);
  dlg.DoModal();
  poll.stop();
  const QPoint frameCentre = frame.frameGeometry().center();
  EXPECT_LE((boxCentre - frameCentre).manhattanLength(), 40)
      << "box at " << boxCentre.x() << "," << boxCentre.y() << ", window at " << frameCentre.x() << ","
      << frameCentre.y();
}

}  // namespace
}  // namespace velk::ui
