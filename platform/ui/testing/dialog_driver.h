// Driving real modal dialogs from a test.
//
// A modal dialog runs its own event loop: the code that opened it (a DoModal, a button that
// opens a picker) does not return until the dialog ends. A DialogDriver acts from inside
// that loop: it holds a queue of steps "when the next modal dialog of class D opens, run
// this on it", and, while it lives, watches the event loop for a dialog that has opened.
// Steps run in the order given, each on the dialog on top when it matches, so dialogs that
// a step opens (nested ones) are met by the steps after it.
//
//   DialogDriver driver;
//   driver.OnNext<CSelectBillDlg>([](DialogAt<CSelectBillDlg>& d) {
//     d.SelectRow(IDC_BILL_LIST, 2);
//     d.Click(IDOK);
//   });
//   voucher.Click(IDC_SELECT_BILL);   // opens the picker; returns once the step closed it
//   EXPECT_TRUE(driver.AllDone());
//
// or, for the dialog under test itself:
//
//   driver.OnNext<CLoginDlg>([](auto& d) { d.SetText(IDC_LOGIN_USER, "admin"); d.Click(IDOK); });
//   EXPECT_EQ(dlg.DoModal(), IDOK);
//
// Message boxes never show while a driver lives: the driver holds the program's
// MessageRecorder (Messages()), whose scripted answers answer them.
//
// So that a test never hangs: a modal dialog that stays on top with nothing to do (no step
// matches it, or its step has run and left it open) for the driver's patience is closed
// with Cancel and the test fails saying which. Steps still waiting when the driver ends fail
// the test too.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/ui/control_id.h"
#include "platform/ui/message_box.h"

class QDialog;
class QObject;
class QTimer;

namespace velk::ui::testing {

// Controls of one window, found by resource id. A control that is not there, is of another
// kind, or is disabled when it is to be used fails the test (the action is then skipped).
class Controls {
 public:
  explicit Controls(QWidget* root) : m_root(root) {}
  QWidget* root() const { return m_root; }

  // The control with that id when it is a T; otherwise the test fails and nullptr.
  template <class T = QWidget>
  T* Get(int id) const {
    T* control = FindCtrl<T>(m_root, id);
    if (control == nullptr) ReportMissing(id, typeid(T).name());
    return control;
  }
  bool Has(int id) const { return FindCtrl<QWidget>(m_root, id) != nullptr; }

  // Sets the text as a program would (line edit, plain-text edit, editable combo box).
  void SetText(int id, const QString& text) const;
  // Types the text key by key into the control, as a user would: validators and input
  // limits apply, and focus moves to it first.
  void Type(int id, const QString& text) const;
  // Clicks into the control with the mouse (its window activated first, as the user's is)
  // and types the text key by key, as the keyboard sends it: what a click does to the focus,
  // the cursor and the selection applies.
  void ClickAndType(int id, const QString& text) const;
  // The shown text: edits, labels, buttons, combo boxes (current text).
  QString Text(int id) const;
  // Clicks a button (push, check, radio); it must be enabled and visible.
  void Click(int id) const;
  void SetChecked(int id, bool on) const;
  bool IsChecked(int id) const;
  bool IsEnabled(int id) const;
  // Combo box: the item at that index, or the first whose text is that text.
  void Choose(int id, int index) const;
  void Choose(int id, const QString& itemText) const;
  // Item views (list, table, tree): selects row `row` (0-based) and makes it current;
  // DoubleClickRow also activates it as a double click does.
  void SelectRow(int id, int row) const;
  void DoubleClickRow(int id, int row) const;
  // Rows of an item view and the text of one cell.
  int RowCount(int id) const;
  QString CellText(int id, int row, int column) const;
  // Presses a key on the control (0: the window's focused control, else the window): Enter
  // and Escape go the way the keyboard sends them.
  void PressEnter(int id = 0) const;
  void PressEscape(int id = 0) const;
  void PressKey(int id, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) const;
  // Saves a picture of the window to the build tree's screenshots folder
  // (ScreenshotPath) and returns the file's path.
  QString SaveScreenshot(const QString& name) const;

 private:
  QWidget* KeyTarget(int id) const;
  void ReportMissing(int id, const char* kind) const;

  QWidget* m_root;
};

// A modal dialog of class D as a step sees it: its controls, and the dialog itself.
template <class D>
class DialogAt : public Controls {
 public:
  explicit DialogAt(D* dialog) : Controls(dialog), m_dialog(dialog) {}
  D& dialog() const { return *m_dialog; }
  D* operator->() const { return m_dialog; }

 private:
  D* m_dialog;
};

// The readable name of a type (typeid(T).name() demangled).
std::string TypeName(const char* mangled);

// Where tests write screenshots: <build tree>/screenshots/<name>.png (the folder is made).
// The build tree is the one the test program was built in, whatever the working directory.
QString ScreenshotPath(const QString& name);

class DialogDriver {
 public:
  // patienceMs: how long a dialog may stay on top with nothing to do before it is closed as
  // a failure.
  explicit DialogDriver(int patienceMs = 30000);
  ~DialogDriver();
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  // When the next modal dialog that is a D opens, runs act(DialogAt<D>&) on it, inside its
  // modal loop. Steps are met in the order they are given.
  template <class D, class Act>
  DialogDriver& OnNext(Act act) {
    Step step;
    step.name = QString::fromStdString(TypeName(typeid(D).name()));
    step.matches = [](QWidget* w) { return dynamic_cast<D*>(w) != nullptr; };
    step.run = [act = std::move(act)](QWidget* w) mutable {
      DialogAt<D> at(dynamic_cast<D*>(w));
      act(at);
    };
    m_steps.push_back(std::move(step));
    return *this;
  }

  // Runs the event loop until every step has run (false when the bound passed first).
  bool WaitUntilAllDone(int boundMs = 10000);
  bool AllDone() const { return m_steps.empty(); }
  // The class names of the steps not yet met.
  QStringList Pending() const;

  MessageRecorder& Messages() { return m_messages; }

 private:
  struct Step {
    QString name;
    std::function<bool(QWidget*)> matches;
    std::function<void(QWidget*)> run;
  };
  struct Watch;

  void SchedulePoll();
  void Poll();
  void Idle(QWidget* top, const QString& why);

  MessageRecorder m_messages;
  std::deque<Step> m_steps;
  int m_patienceMs;
  std::unique_ptr<QObject> m_context;  // owns the poll timers; gone with the driver
  std::unique_ptr<Watch> m_watch;
  bool m_running = false;  // a step runs (its nested loops poll again through new timers)
};

}  // namespace velk::ui::testing
