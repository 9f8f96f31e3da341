// The dialog driver; see dialog_driver.h.
#include "platform/ui/testing/dialog_driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <cxxabi.h>

#include <cstdlib>
#include <vector>

#include "platform/ui/result_codes.h"
#include "platform/ui/testing/qt_test_support.h"

#ifndef VELK_BUILD_DIR
#error "VELK_BUILD_DIR names the build tree (set by platform/ui/testing/CMakeLists.txt)"
#endif

namespace velk::ui::testing {
namespace {

// This is the interval between polls. Each poll arms the next one.
constexpr int kPollEveryMs = 5;

// typeid on the dereferenced widget gives the most derived class, so failures name the actual
// dialog class rather than QWidget.
std::string ClassOf(const QWidget* w) { return TypeName(typeid(*w).name()); }

// sendEvent delivers both events synchronously to target itself. They bypass the event queue and
// whichever widget holds the keyboard focus.
void SendKey(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(target, &release);
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint at) {
  const QPointF local(at);
  QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

}  // namespace

// ---- Controls ----

void Controls::ReportMissing(int id, const char* kind) const {
  const bool present = FindCtrl<QWidget>(m_root, id) != nullptr;
  // A second lookup as a plain QWidget tells apart an id that is absent from one held by a control
  // of another type.
  ADD_FAILURE() << "control " << id << (present ? " is not a " : " not found (wanted a ") << TypeName(kind)
                << (present ? "" : ")") << " in " << ClassOf(m_root);
}

void Controls::SetText(int id, const QString& text) const {
  // A null result from Get adds no failure in this method. The failure message is only for a
  // control that exists but takes no text.
  QWidget* w = Get(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->setText(text);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
    plain->setPlainText(text);
  } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
    rich->setPlainText(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable()) {
    combo->setEditText(text);
  } else if (w) {
    ADD_FAILURE() << "control " << id << " takes no text";
  }
}

void Controls::Type(int id, const QString& text) const {
  QWidget* w = Get(id);
  if (!w) return;
  if (!w->isEnabled()) {
    ADD_FAILURE() << "control " << id << " is disabled: nothing can be typed";
    return;
  }
  w->setFocus(Qt::OtherFocusReason);
  // Each character goes as its own press and release with key code 0 and the character as text.
  // They are sent to w itself.
  for (QChar c : text) SendKey(w, 0, Qt::NoModifier, QString(c));
}

void Controls::ClickAndType(int id, const QString& text) const {
  QWidget* w = Get(id);
  if (!w) return;
  QWidget* window = w->window();
  window->activateWindow();
  // Unlike Type, this goes through real activation, mouse clicks and focus. A control that cannot
  // take focus from a click is therefore reported.
  if (!WaitUntil([&] { return window->isActiveWindow(); })) ADD_FAILURE() << "the window of " << id << " is not active";
  QTest::mouseClick(w, Qt::LeftButton);
  if (!w->hasFocus()) ADD_FAILURE() << "control " << id << " took no focus from a click";
  QTest::keyClicks(w, text);
}

QString Controls::Text(int id) const {
  QWidget* w = Get(id);
  // The checks run in this order, and the first class that matches supplies the text.
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->toPlainText();
  if (auto* rich = qobject_cast<QTextEdit*>(w)) return rich->toPlainText();
  if (w) ADD_FAILURE() << "control " << id << " shows no text";
  return {};
}

void Controls::Click(int id) const {
  auto* button = Get<QAbstractButton>(id);
  if (!button) return;
  // isVisibleTo(m_root) judges visibility relative to the root. A button on a root that is not yet
  // shown still counts as visible unless it or one of its parents is hidden.
  if (!button->isEnabled() || !button->isVisibleTo(m_root)) {
    ADD_FAILURE() << "button " << id << " (" << button->text().toStdString()
                  << ") cannot be pressed: " << (button->isEnabled() ? "hidden" : "disabled");
    return;
  }
  button->click();
}

void Controls::SetChecked(int id, bool on) const {
  auto* button = Get<QAbstractButton>(id);
  // The change goes through Click, so clicked and toggled handlers run, and a disabled or hidden
  // button is reported instead of silently set.
  if (button && button->isChecked() != on) Click(id);
}

bool Controls::IsChecked(int id) const {
  auto* button = Get<QAbstractButton>(id);
  return button && button->isChecked();
}

bool Controls::IsEnabled(int id) const {
  QWidget* w = Get(id);
  return w && w->isEnabled();
}

void Controls::Choose(int id, int index) const {
  auto* combo = Get<QComboBox>(id);
  if (!combo) return;
  if (index < 0 || index >= combo->count()) {
    ADD_FAILURE() << "combo box " << id << " has no item " << index << " (it holds " << combo->count() << ")";
    return;
  }
  combo->setCurrentIndex(index);
  // setCurrentIndex emits only currentIndexChanged. activated, which is the signal for a user's
  // choice, is emitted here by hand so that handlers listening to it run.
  emit combo->activated(index);
}

void Controls::Choose(int id, const QString& itemText) const {
  auto* combo = Get<QComboBox>(id);
  if (!combo) return;
  // findText matches exactly and with case by default. A partial text finds nothing.
  const int index = combo->findText(itemText);
  if (index < 0) {
    ADD_FAILURE() << "combo box " << id << " has no item \"" << itemText.toStdString() << "\"";
    return;
  }
  Choose(id, index);
}

namespace {

QModelIndex RowIndex(QAbstractItemView* view, int id, int row) {
  if (!view) return {};
  // Column 0 stands for the row. The model yields an invalid index for a row out of range, and the
  // failure reports the row count.
  const QModelIndex index = view->model() ? view->model()->index(row, 0) : QModelIndex();
  if (!index.isValid()) {
    ADD_FAILURE() << "list " << id << " has no row " << row << " (it holds "
                  << (view->model() ? view->model()->rowCount() : 0) << ")";
  }
  return index;
}

}  // namespace

void Controls::SelectRow(int id, int row) const {
  auto* view = Get<QAbstractItemView>(id);
  const QModelIndex index = RowIndex(view, id, row);
  if (!index.isValid()) return;
  view->scrollTo(index);
  // The row becomes current and the whole row is selected, replacing any earlier selection. The
  // selection model's signals fire as for a click.
  view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void Controls::DoubleClickRow(int id, int row) const {
  auto* view = Get<QAbstractItemView>(id);
  const QModelIndex index = RowIndex(view, id, row);
  if (!index.isValid()) return;
  view->scrollTo(index);
  const QPoint at = view->visualRect(index).center();
  QWidget* port = view->viewport();
  // The events go to the viewport, where item views take mouse input, in the order a real double
  // click delivers them: press, release, double click, release.
  SendMouse(port, QEvent::MouseButtonPress, at);
  SendMouse(port, QEvent::MouseButtonRelease, at);
  SendMouse(port, QEvent::MouseButtonDblClick, at);
  SendMouse(port, QEvent::MouseButtonRelease, at);
}

int Controls::RowCount(int id) const {
  auto* view = Get<QAbstractItemView>(id);
  return view && view->model() ? view->model()->rowCount() : 0;
}

QString Controls::CellText(int id, int row, int column) const {
  auto* view = Get<QAbstractItemView>(id);
  if (!view || !view->model()) return {};
  return view->model()->index(row, column).data(Qt::DisplayRole).toString();
}

QWidget* Controls::KeyTarget(int id) const {
  // Id 0 means the root's focused widget, or the root itself when nothing in it has focus.
  if (id != 0) return Get(id);
  QWidget* focused = m_root->focusWidget();
  return focused ? focused : m_root;
}

void Controls::PressKey(int id, int key, Qt::KeyboardModifiers mods, const QString& text) const {
  if (QWidget* target = KeyTarget(id)) SendKey(target, key, mods, text);
}

// "\r" is the text a real Return key carries alongside its key code.
void Controls::PressEnter(int id) const { PressKey(id, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")); }

void Controls::PressEscape(int id) const { PressKey(id, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27))); }

QString Controls::SaveScreenshot(const QString& name) const {
  const QString path = ScreenshotPath(name);
  if (!m_root->grab().save(path)) ADD_FAILURE() << "could not write " << path.toStdString();
  return path;
}

QString ScreenshotPath(const QString& name) {
  // The directory under the build tree is created on every call. For example, "main" becomes
  // ".../screenshots/main.png", while "main.png" is kept as is.
  QDir dir(QStringLiteral(VELK_BUILD_DIR "/screenshots"));
  dir.mkpath(QStringLiteral("."));
  return dir.filePath(name.endsWith(QStringLiteral(".png")) ? name : name + QStringLiteral(".png"));
}

// ---- DialogDriver ----

// The dialogs a step has run on, while they stay open (a dialog that closes and opens again
// is a new opening), and the dialog on top that has had nothing to do since `since`.
struct DialogDriver::Watch : QObject {
  // QPointer entries turn null when a dialog is deleted, so a stale pointer never matches a new
  // widget at the same address.
  std::vector<QPointer<QWidget>> handled;
  QPointer<QWidget> idle;
  QElapsedTimer since;

  bool Handled(QWidget* w) const {
    for (const auto& h : handled)
      if (h == w) return true;
    return false;
  }
  void Handle(QWidget* w) {
    handled.emplace_back(w);
    w->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A hidden dialog leaves the list and loses the filter, so the same object shown again counts
    // as a new opening for the steps. Returning false lets the Hide event reach the dialog.
    if (event->type() == QEvent::Hide) {
      std::erase_if(handled, [&](const QPointer<QWidget>& h) { return h.isNull() || h == watched; });
      watched->removeEventFilter(this);
    }
    return false;
  }
};

std::string TypeName(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates the result with malloc, hence free. When demangling fails the mangled
  // text is returned unchanged.
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string result = (status == 0 && name) ? name : mangled;
  std::free(name);
  return result;
}

DialogDriver::DialogDriver(int patienceMs)
    : m_patienceMs(patienceMs), m_context(std::make_unique<QObject>()), m_watch(std::make_unique<Watch>()) {
  // m_context is the timer's context object, so destroying it cancels a poll that is still
  // pending.
  SchedulePoll();
}

DialogDriver::~DialogDriver() {
  // The context goes first, so no Poll can run on a driver in mid-destruction. Each step still
  // queued is then reported as a dialog that never opened.
  m_context.reset();  // no poll after this
  for (const Step& step : m_steps) ADD_FAILURE() << "no " << step.name.toStdString() << " opened";
}

void DialogDriver::SchedulePoll() {
  QTimer::singleShot(kPollEveryMs, m_context.get(), [this] { Poll(); });
}

QStringList DialogDriver::Pending() const {
  QStringList names;
  for (const Step& step : m_steps) names << step.name;
  return names;
}

bool DialogDriver::WaitUntilAllDone(int boundMs) {
  QElapsedTimer timer;
  timer.start();
  // Steps run only from Poll, inside these processEvents calls. The loop ends when all steps are
  // taken or boundMs has passed.
  while (!m_steps.empty() && timer.elapsed() <= boundMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return m_steps.empty();
}

void DialogDriver::Poll() {
  // The next poll comes from a new timer: a step that opens a nested modal dialog blocks in
  // its loop, and a timer never fires again while its own handler runs.
  SchedulePoll();
  QWidget* top = QApplication::activeModalWidget();
  // An invisible modal widget is treated as no dialog at all, and the idle clock is cleared.
  if (top == nullptr || !top->isVisible()) {
    m_watch->idle = nullptr;
    return;
  }
  if (!m_watch->Handled(top) && !m_steps.empty() && m_steps.front().matches(top)) {
    // The step is taken off the queue and its dialog marked handled before run. A nested dialog
    // opened by the step then meets the next step, and polls during the run do not match this
    // dialog again.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    m_watch->Handle(top);
    m_watch->idle = nullptr;
    step.run(top);
    return;
  }
  // The first poll that sees a top dialog with nothing to do starts the clock. For example, with a
  // patience of 2000 ms the dialog is closed at the first poll after about 2000 ms.
  if (m_watch->idle != top) {
    m_watch->idle = top;
    m_watch->since.start();
    return;
  }
  if (m_watch->since.elapsed() < m_patienceMs) return;
  // The reason is chosen in order: the dialog's step already ran, then no steps are left, then a
  // mismatch with the next step's name.
  Idle(top, m_watch->Handled(top) ? QStringLiteral("its step ran and left it open")
            : m_steps.empty()     ? QStringLiteral("no step waits for a dialog")
                                  : QStringLiteral("the next step waits for ") + m_steps.front().name);
}

void DialogDriver::Idle(QWidget* top, const QString& why) {
  ADD_FAILURE() << ClassOf(top) << " (\"" << top->windowTitle().toStdString()
                << "\") stayed open with nothing to do: " << why.toStdString() << "; closed with Cancel";
  m_watch->idle = nullptr;
  // done(IDCANCEL) makes the dialog's exec return IDCANCEL, so the code that opened it goes on. A
  // modal widget that is not a QDialog is simply closed.
  if (auto* dialog = qobject_cast<QDialog*>(top)) {
    dialog->done(IDCANCEL);
  } else {
    top->close();
  }
}

}  // namespace velk::ui::testing
