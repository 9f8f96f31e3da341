// The dialog driver: steps meet the modal dialogs they name, nested ones included, boxes are
// answered by the recorder, and a test that would hang fails instead.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"

namespace velk::ui::testing {
namespace {

constexpr int IDC_NAME = 1001;
constexpr int IDC_PICK = 1002;
constexpr int IDC_ASK = 1003;
constexpr int IDC_ROWS = 1004;

// A picker: a list of three rows; OK keeps the chosen row.
class PickerDlg : public CDialog {
 public:
  PickerDlg() {
    auto* layout = new QVBoxLayout(this);
    m_list = WithId(new QListWidget, IDC_ROWS);
    m_list->addItems({"一", "二", "三"});
    layout->addWidget(m_list);
    AddOkCancelRow(layout);
  }
  int chosen = -1;

 protected:
  void OnOK() override {
    chosen = m_list->currentRow();
    CDialog::OnOK();
  }

 private:
  QListWidget* m_list;
};

// The dialog under test: a name, a button that opens the picker, one that asks a question.
class FormDlg : public CDialog {
 public:
  FormDlg() {
    auto* layout = new QVBoxLayout(this);
    m_name = AddTextField(AddForm(layout), "名称：", IDC_NAME, 4);
    AddButtonRow(layout, {{IDC_PICK, "选择"}, {IDC_ASK, "询问"}, {IDOK, "确定", true}, {IDCANCEL, "取消"}});
    connect(GetDlgItem<QPushButton>(IDC_PICK), &QPushButton::clicked, this, [this] {
      PickerDlg picker;
      if (picker.DoModal() == IDOK) picked = picker.chosen;
    });
    connect(GetDlgItem<QPushButton>(IDC_ASK), &QPushButton::clicked, this,
            [this] { answer = MessageBox(this, "继续吗？", "询问", MB_YESNO | MB_ICONQUESTION); });
  }
  int picked = -1;
  int answer = 0;
  QLineEdit* m_name;
};

// The shape every later dialog test takes: steps fill the dialog under test, press the button
// that opens a nested picker, choose in the picker, and end the outer dialog; each step on
// the dialog that is on top at its moment.
TEST(DialogDriverTest, StepsMeetTheDialogUnderTestAndTheNestedDialogItOpens) {
  App();
  DialogDriver driver;
  std::vector<std::string> order;
  driver
      .OnNext<FormDlg>([&](DialogAt<FormDlg>& d) {
        order.push_back("form");
        d.SetText(IDC_NAME, "甲乙");
        d.Click(IDC_PICK);  // returns once the picker's step has closed it
        order.push_back("picked " + std::to_string(d->picked));
        d.Click(IDOK);
      })
      .OnNext<PickerDlg>([&](DialogAt<PickerDlg>& d) {
        order.push_back("picker");
        EXPECT_EQ(d.RowCount(IDC_ROWS), 3);
        EXPECT_EQ(d.CellText(IDC_ROWS, 2, 0), "三");
        d.SelectRow(IDC_ROWS, 2);
        d.Click(IDOK);
      });
  FormDlg form;
  EXPECT_EQ(form.DoModal(), IDOK);
  EXPECT_TRUE(driver.AllDone());
  EXPECT_EQ(order, (std::vector<std::string>{"form", "picker", "picked 2"}));
  EXPECT_EQ(form.m_name->text(), "甲乙");
}

// A picker opened by a plain button press outside any step (the test's own code) is met the
// same way, and a double click on a row is a real double click on the list.
TEST(DialogDriverTest, AStepMeetsADialogOpenedByTheTestsOwnButtonPress) {
  App();
  DialogDriver driver;
  FormDlg form;
  form.show();
  int activated = -1;
  driver.OnNext<PickerDlg>([&](auto& d) {
    QObject::connect(d.template Get<QListWidget>(IDC_ROWS), &QListWidget::itemDoubleClicked,
                     [&](QListWidgetItem* item) { activated = item->listWidget()->row(item); });
    d.DoubleClickRow(IDC_ROWS, 1);
    d.PressEnter(IDC_ROWS);
  });
  Controls(&form).Click(IDC_PICK);
  EXPECT_TRUE(driver.AllDone());
  EXPECT_EQ(activated, 1);
  EXPECT_EQ(form.picked, 1);
}

// Boxes never show under a driver: the recorder keeps their texts and answers from its script.
TEST(DialogDriverTest, MessageBoxesAreRecordedAndAnsweredFromTheScript) {
  App();
  DialogDriver driver;
  driver.Messages().PushAnswer(IDNO);
  driver.OnNext<FormDlg>([](auto& d) {
    d.Click(IDC_ASK);
    d.Click(IDCANCEL);
  });
  FormDlg form;
  EXPECT_EQ(form.DoModal(), IDCANCEL);
  EXPECT_EQ(form.answer, IDNO);
  ASSERT_EQ(driver.Messages().Count(), 1);
  EXPECT_EQ(driver.Messages().Messages()[0].caption, "询问");
}

// Typing goes through the edit's input rules, as a user's keys do; setting text does not.
TEST(DialogDriverTest, TypedTextKeepsToTheEditsLimit) {
  App();
  DialogDriver driver;
  driver.OnNext<FormDlg>([](auto& d) {
    d.Type(IDC_NAME, "甲乙丙");  // 6 GBK bytes into a 4-byte edit: the third is refused
    EXPECT_EQ(d.Text(IDC_NAME), "甲乙");
    d.PressEnter(IDC_NAME);
  });
  FormDlg form;
  EXPECT_EQ(form.DoModal(), IDOK);
}

// A step that forgets to close its dialog, or a dialog no step expects, would hang the test
// program until ctest kills it and hide which dialog was at fault: the driver closes it and
// fails the test by name. Steps never met fail the test too, and so does a missing control.
TEST(DialogDriverTest, ADialogLeftOpenAStepNeverMetAndAMissingControlFailTheTest) {
  App();
  EXPECT_NONFATAL_FAILURE(
      {
        DialogDriver driver(50);
        driver.OnNext<FormDlg>([](auto&) {});
        FormDlg form;
        EXPECT_EQ(form.DoModal(), IDCANCEL);
      },
      "its step ran and left it open");
  EXPECT_NONFATAL_FAILURE(
      {
        DialogDriver driver(50);
        PickerDlg picker;
        EXPECT_EQ(picker.DoModal(), IDCANCEL);
      },
      "no step waits for a dialog");
  EXPECT_NONFATAL_FAILURE(
      {
        DialogDriver driver;
        driver.OnNext<PickerDlg>([](auto&) {});
      },
      "no velk::ui::testing::(anonymous namespace)::PickerDlg opened");
  EXPECT_NONFATAL_FAILURE(
      {
        FormDlg form;
        Controls(&form).Click(4711);
      },
      "control 4711 not found");
}

// Screenshots go to the build tree, never to the working directory of the test.
TEST(DialogDriverTest, ScreenshotsGoToTheBuildTreesScreenshotFolder) {
  App();
  FormDlg form;
  form.show();
  const QString path = Controls(&form).SaveScreenshot("dialog_driver_form");
  EXPECT_TRUE(path.endsWith("/screenshots/dialog_driver_form.png")) << path.toStdString();
  EXPECT_TRUE(QFile::exists(path));
}

}  // namespace
}  // namespace velk::ui::testing
