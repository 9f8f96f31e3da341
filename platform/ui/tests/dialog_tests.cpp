// The dialog base: the keyboard and result rules every dialog of the system relies on.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/dialog.h"
#include "platform/ui/testing/qt_test_support.h"

namespace velk::ui {
namespace {

using testing::App;
using testing::PressKey;

// A dialog laid out like the usual ones, its buttons made as plain QPushButtons (which Qt
// makes auto-default inside a dialog): an edit 1001, a button 1002 with its own handler, OK
// (1) as default button and Cancel (2). cancelFirst puts Cancel before everything else.
class SampleDlg : public CDialog {
 public:
  explicit SampleDlg(bool withDefault = true, bool cancelFirst = false) {
    auto* layout = new QVBoxLayout(this);
    auto* cancel = new QPushButton("Cancel", this);
    SetCtrlId(cancel, IDCANCEL);
    if (cancelFirst) layout->addWidget(cancel);
    edit = new QLineEdit(this);
    SetCtrlId(edit, 1001);
    other = new QPushButton("other", this);
    SetCtrlId(other, 1002);
    ok = new QPushButton("OK", this);
    SetCtrlId(ok, IDOK);
    ok->setDefault(withDefault);
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(other), static_cast<QWidget*>(ok)})
      layout->addWidget(w);
    if (!cancelFirst) layout->addWidget(cancel);
    connect(other, &QPushButton::clicked, this, [this] { EndDialog(42); });
  }
  int initRuns = 0, okCalls = 0, cancelCalls = 0;
  bool refuseOk = false;
  bool endInInit = false;
  QLineEdit* edit;
  QPushButton* other;
  QPushButton* ok;

 protected:
  bool OnInitDialog() override {
    ++initRuns;
    edit->setText("filled");
    if (endInInit) EndDialog(IDCANCEL);
    return true;
  }
  void OnOK() override {
    ++okCalls;
    if (!refuseOk) CDialog::OnOK();
  }
  void OnCancel() override {
    ++cancelCalls;
    CDialog::OnCancel();
  }
};

// Runs the dialog modally and acts on it from inside its loop.
int RunWith(SampleDlg& dlg, std::function<void()> act) {
  QTimer::singleShot(0, &dlg, [act] { act(); });
  return dlg.DoModal();
}

// Enter in an edit must end the dialog through OnOK (the default button), Escape through
// OnCancel: the whole keyboard contract of the screens rests on these two.
TEST(CDialogTest, EnterInAnEditPressesOkAndEscapeCancels) {
  App();
  SampleDlg a;
  EXPECT_EQ(RunWith(a, [&] { PressKey(a.edit, Qt::Key_Return); }), IDOK);
  EXPECT_EQ(a.okCalls, 1);
  EXPECT_EQ(a.initRuns, 1);

  SampleDlg b;
  EXPECT_EQ(RunWith(b, [&] { PressKey(b.edit, Qt::Key_Escape); }), IDCANCEL);
  EXPECT_EQ(b.cancelCalls, 1);

  SampleDlg c(/*withDefault=*/false);  // no default button: Enter still means OnOK
  EXPECT_EQ(RunWith(c, [&] { PressKey(c.edit, Qt::Key_Enter, Qt::KeypadModifier); }), IDOK);
  EXPECT_EQ(c.okCalls, 1);
}

// Qt makes the first auto-default button of the focus chain the Enter button of a dialog
// without a default, and a clicked button the Enter button from then on: Enter in an edit
// then pressed "清空内容" (erasing the text) or ended the dialog through "退出". Enter in an
// edit must go to the explicit default button or to OnOK, whatever was clicked before.
TEST(CDialogTest, EnterInAnEditNeverPressesAButtonThatIsNotTheDefault) {
  App();
  SampleDlg cancelFirst(/*withDefault=*/false, /*cancelFirst=*/true);
  EXPECT_EQ(RunWith(cancelFirst,
                    [&] {
                      cancelFirst.edit->setFocus();
                      PressKey(cancelFirst.edit, Qt::Key_Return);
                    }),
            IDOK);
  EXPECT_EQ(cancelFirst.okCalls, 1);
  EXPECT_EQ(cancelFirst.cancelCalls, 0);

  int clears = 0;
  SampleDlg clickedBefore(/*withDefault=*/false);
  QObject::disconnect(clickedBefore.other, nullptr, &clickedBefore, nullptr);
  QObject::connect(clickedBefore.other, &QPushButton::clicked, [&] { ++clears; });
  EXPECT_EQ(RunWith(clickedBefore,
                    [&] {
                      clickedBefore.other->setFocus();
                      clickedBefore.other->click();
                      clickedBefore.edit->setFocus();
                      PressKey(clickedBefore.edit, Qt::Key_Return);
                    }),
            IDOK);
  EXPECT_EQ(clears, 1);
  for (QPushButton* b : clickedBefore.findChildren<QPushButton*>()) EXPECT_FALSE(b->autoDefault());
}

// Enter on a focused button runs that button, not OK; a dialog whose OnOK refuses stays
// open (a failed check must not close the dialog).
TEST(CDialogTest, EnterPressesTheFocusedButtonAndARefusingOnOkKeepsTheDialogOpen) {
  App();
  SampleDlg a;
  EXPECT_EQ(RunWith(a,
                    [&] {
                      a.other->setFocus();
                      PressKey(a.other, Qt::Key_Return);
                    }),
            42);
  EXPECT_EQ(a.okCalls, 0);

  SampleDlg b;
  b.refuseOk = true;
  EXPECT_EQ(RunWith(b,
                    [&] {
                      b.ok->click();
                      PressKey(b.edit, Qt::Key_Return);
                      EXPECT_TRUE(b.isVisible());
                      b.refuseOk = false;
                      b.ok->click();
                    }),
            IDOK);
  EXPECT_EQ(b.okCalls, 3);
}

// The close box is a Cancel, and a dialog that ends itself while initialising returns at
// once instead of hanging in a loop nobody can leave.
TEST(CDialogTest, CloseBoxCancelsAndEndingInInitReturnsAtOnce) {
  App();
  SampleDlg a;
  EXPECT_EQ(RunWith(a, [&] { a.close(); }), IDCANCEL);
  EXPECT_EQ(a.cancelCalls, 1);

  SampleDlg b;
  b.endInInit = true;
  EXPECT_EQ(b.DoModal(), IDCANCEL);
  EXPECT_FALSE(b.isVisible());
}

// Controls are found by id and type; a second run initialises again.
TEST(CDialogTest, GetDlgItemFindsControlsByIdAndTypeAndEachRunInitialises) {
  App();
  SampleDlg dlg;
  EXPECT_EQ(dlg.GetDlgItem<QLineEdit>(1001), dlg.edit);
  EXPECT_EQ(dlg.GetDlgItem<QPushButton>(1001), nullptr);
  EXPECT_EQ(dlg.GetDlgItem(9999), nullptr);
  EXPECT_EQ(CtrlIdOf(dlg.ok), IDOK);
  RunWith(dlg, [&] { dlg.ok->click(); });
  dlg.edit->clear();
  RunWith(dlg, [&] { dlg.ok->click(); });
  EXPECT_EQ(dlg.initRuns, 2);
  EXPECT_EQ(dlg.edit->text(), "filled");
  EXPECT_EQ(dlg.okCalls, 2);  // the OK button is routed once, not once per run
}

}  // namespace
}  // namespace velk::ui
