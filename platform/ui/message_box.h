// The one message box of every program. A box has the caption "提示" and the information
// icon unless the caller says otherwise; `type` combines one button set (MB_OK, MB_OKCANCEL,
// MB_YESNO, MB_YESNOCANCEL, MB_RETRYCANCEL), one icon (MB_ICON...; none given = information)
// and optionally MB_DEFBUTTON2/3. The answer is the result code of the button pressed
// (result_codes.h); closing the box answers as its Cancel button would, or IDOK/IDNO where
// there is none.
//
// Tests install a MessageRecorder: while it lives no box is shown; every message is recorded
// and answered from the recorder's script, else with the box's default button.
//
// A box is open from its coming up to its answer, a recorded one too. What happens meanwhile
// on the user-interface thread (a notice's refresh, from the box's event loop) comes up behind
// the user's question: MessageBoxOpen says so, and AfterMessageBoxes runs what waited for the
// user's answer.
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/ui/result_codes.h"

class QWidget;

namespace velk::ui {

inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;

inline const QString kDefaultCaption = QStringLiteral("提示");

// Shows the box modally and returns the button pressed. From a thread other than the
// user-interface thread it is shown on that thread and the caller waits for the answer.
int MessageBox(QWidget* parent, const QString& text, const QString& caption = kDefaultCaption,
               unsigned type = MB_OK | MB_ICONINFORMATION);

// Queues the box to the user-interface thread and returns at once (no owner window, answer
// dropped): for threads that must not wait for a user, such as the notification thread.
void PostMessageBox(const QString& text, const QString& caption = kDefaultCaption,
                    unsigned type = MB_OK | MB_ICONINFORMATION);

// Whether a box is open now, waiting for the user's answer.
bool MessageBoxOpen();
// A question of the program's own that is no message box (a dialog asking for what an action
// cannot go on without) counts as an open box while this lives, so that what comes up behind
// it waits for its answer as behind a box.
class QuestionOpen {
 public:
  QuestionOpen();
  ~QuestionOpen();
  QuestionOpen(const QuestionOpen&) = delete;
  QuestionOpen& operator=(const QuestionOpen&) = delete;
};
// Runs `then` from the user-interface thread's event loop once no box is open: after the
// last open box's answer, or at the loop's next turn when none is open.
void AfterMessageBoxes(std::function<void()> then);

// The answer a box gives when its default button is taken (Enter, or a recorder without
// a scripted answer).
int DefaultAnswer(unsigned type);

class MessageRecorder {
 public:
  struct Message {
    QString text;
    QString caption;
    unsigned type = 0;
  };

  MessageRecorder();   // installs itself; at most one recorder at a time
  ~MessageRecorder();  // uninstalls
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  // Answers for the next boxes, in order; once used up, boxes take their default button.
  // `whileOpen` runs while its box is open, before the answer: what the user-interface thread
  // does while a real box waits for the user (deliver a notice, say).
  void PushAnswer(int code, std::function<void()> whileOpen = {});

  std::vector<Message> Messages() const;
  QStringList Texts() const;
  int Count() const;
  void Clear();

  int Record(const QString& text, const QString& caption, unsigned type);  // the box's stand-in

 private:
  mutable std::mutex m_mutex;
  struct Answer {
    int code;
    std::function<void()> whileOpen;
  };
  std::vector<Message> m_messages;
  std::deque<Answer> m_answers;
};

}  // namespace velk::ui
