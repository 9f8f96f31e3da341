// Message boxes on QMessageBox, with the button and icon flags mapped as the dialogs of this
// system expect them; see message_box.h for the contract.
#include "platform/ui/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

#include <atomic>

namespace velk::ui {
namespace {

std::atomic<MessageRecorder*> g_recorder{nullptr};

// Boxes open now, and what waits for the last one's answer.
std::atomic<int> g_openBoxes{0};
std::mutex g_afterMutex;
std::vector<std::function<void()>> g_afterBoxes;

void RunFromEventLoop(std::function<void()> then) {
  auto* app = QCoreApplication::instance();
  if (app == nullptr) return;
  QMetaObject::invokeMethod(app, std::move(then), Qt::QueuedConnection);
}

struct ButtonSet {
  unsigned type;
  std::vector<QMessageBox::StandardButton> buttons;
  QMessageBox::StandardButton escape;  // what closing the box means
};

const ButtonSet& ButtonsOf(unsigned type) {
  static const std::vector<ButtonSet> kSets = {
      {MB_OK, {QMessageBox::Ok}, QMessageBox::Ok},
      {MB_OKCANCEL, {QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Cancel},
      {MB_YESNOCANCEL, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Cancel},
      {MB_YESNO, {QMessageBox::Yes, QMessageBox::No}, QMessageBox::No},
      {MB_RETRYCANCEL, {QMessageBox::Retry, QMessageBox::Cancel}, QMessageBox::Cancel},
  };
  for (const auto& set : kSets) {
    if (set.type == (type & 0xFu)) return set;
  }
  return kSets.front();
}

int CodeOf(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Retry: return IDRETRY;
    default: return IDCANCEL;
  }
}

QMessageBox::Icon IconOf(unsigned type) {
  switch (type & 0xF0u) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    default: return QMessageBox::Information;
  }
}

QMessageBox::StandardButton DefaultButtonOf(unsigned type) {
  const auto& buttons = ButtonsOf(type).buttons;
  std::size_t index = (type >> 8) & 0xFu;
  return buttons[index < buttons.size() ? index : 0];
}

// The box is centred on its parent's window. A dialog still being set up (its OnInitDialog runs
// before it shows) has no place on screen yet, and a box centred on it came up at the screen's
// top left: such a box goes over the nearest of the dialog's owners that is on screen.
QWidget* OwnerOnScreen(QWidget* parent) {
  for (QWidget* w = parent; w != nullptr; w = w->window()->parentWidget()) {
    if (w->window()->isVisible()) return w;
  }
  return parent;
}

int ShowBox(QWidget* parent, const QString& text, const QString& caption, unsigned type) {
  const QuestionOpen open;  // a box open for as long as it lives
  const ButtonSet& set = ButtonsOf(type);
  QMessageBox box(IconOf(type), caption, text, QMessageBox::NoButton, OwnerOnScreen(parent));
  for (auto b : set.buttons) box.addButton(b);
  box.setDefaultButton(DefaultButtonOf(type));
  box.setEscapeButton(box.button(set.escape));
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  return CodeOf(clicked ? box.standardButton(clicked) : set.escape);
}

bool OnUiThread() {
  auto* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

}  // namespace

QuestionOpen::QuestionOpen() { ++g_openBoxes; }

QuestionOpen::~QuestionOpen() {
  if (--g_openBoxes > 0) return;
  std::vector<std::function<void()>> waiting;
  {
    const std::lock_guard lock(g_afterMutex);
    waiting.swap(g_afterBoxes);
  }
  for (auto& then : waiting) RunFromEventLoop(std::move(then));
}

int DefaultAnswer(unsigned type) { return CodeOf(DefaultButtonOf(type)); }

bool MessageBoxOpen() { return g_openBoxes.load() > 0; }

void AfterMessageBoxes(std::function<void()> then) {
  {
    const std::lock_guard lock(g_afterMutex);
    if (g_openBoxes.load() > 0) {
      g_afterBoxes.push_back(std::move(then));
      return;
    }
  }
  RunFromEventLoop(std::move(then));
}

int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned type) {
  if (MessageRecorder* recorder = g_recorder.load()) return recorder->Record(text, caption, type);
  if (OnUiThread()) return ShowBox(parent, text, caption, type);
  auto* app = QCoreApplication::instance();
  if (app == nullptr) return DefaultAnswer(type);  // no user interface to ask
  int answer = DefaultAnswer(type);
  QMetaObject::invokeMethod(
      app, [&] { answer = ShowBox(parent, text, caption, type); }, Qt::BlockingQueuedConnection);
  return answer;
}

void PostMessageBox(const QString& text, const QString& caption, unsigned type) {
  auto* app = QCoreApplication::instance();
  if (app == nullptr) return;
  QMetaObject::invokeMethod(
      app, [text, caption, type] { MessageBox(nullptr, text, caption, type); }, Qt::QueuedConnection);
}

MessageRecorder::MessageRecorder() { g_recorder.store(this); }

MessageRecorder::~MessageRecorder() {
  MessageRecorder* self = this;
  g_recorder.compare_exchange_strong(self, nullptr);
}

void MessageRecorder::PushAnswer(int code, std::function<void()> whileOpen) {
  std::lock_guard lock(m_mutex);
  m_answers.push_back({code, std::move(whileOpen)});
}

std::vector<MessageRecorder::Message> MessageRecorder::Messages() const {
  std::lock_guard lock(m_mutex);
  return m_messages;
}

QStringList MessageRecorder::Texts() const {
  std::lock_guard lock(m_mutex);
  QStringList texts;
  for (const auto& m : m_messages) texts << m.text;
  return texts;
}

int MessageRecorder::Count() const {
  std::lock_guard lock(m_mutex);
  return static_cast<int>(m_messages.size());
}

void MessageRecorder::Clear() {
  std::lock_guard lock(m_mutex);
  m_messages.clear();
  m_answers.clear();
}

int MessageRecorder::Record(const QString& text, const QString& caption, unsigned type) {
  const QuestionOpen open;  // a box open for as long as it lives
  Answer answer{DefaultAnswer(type), {}};
  {
    std::lock_guard lock(m_mutex);
    m_messages.push_back({text, caption, type});
    if (!m_answers.empty()) {
      answer = std::move(m_answers.front());
      m_answers.pop_front();
    }
  }
  // Unlocked: what runs while the box is open may show boxes of its own.
  if (answer.whileOpen) answer.whileOpen();
  return answer.code;
}

}  // namespace velk::ui
