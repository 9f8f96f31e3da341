// See save_in_doubt.h.
#include "clientnet/ui/save_in_doubt.h"

#include <QString>

#include "platform/ui/message_box.h"

namespace velk::clientui {

CSaveInDoubt::CSaveInDoubt(const char* question, std::function<void()> check)
    : m_question(question), m_check(std::move(check)) {}

bool CSaveInDoubt::MaySend(QWidget* parent) {
  if (!m_inDoubt) return true;
  Ask(parent, QString::fromUtf8(m_text));
  return false;
}

bool CSaveInDoubt::Lost(QWidget* parent, const clientnet::_NET_RESULT& result) {
  if (!clientnet::AnswerLost(result)) return false;
  m_inDoubt = true;
  m_text = kSaveInDoubtText;
  Ask(parent, QString::fromStdString(result.message));
  return true;
}

// Yes: the user sees the check, and a save after it is a choice made knowing what is stored.
void CSaveInDoubt::Ask(QWidget* parent, const QString& text) {
  const QString question = text + "\n" + QString::fromUtf8(m_question);
  if (ui::MessageBox(parent, question, ui::kDefaultCaption, ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) return;
  m_inDoubt = false;
  m_check();
}

}  // namespace velk::clientui
