// See amount_text_edit.h.
#include "finance/vouchers/amount_text_edit.h"

#include <QValidator>

#include "platform/ui/control_id.h"

namespace velk::finance {
namespace {

// Refuses an edit that makes the text longer than the limit; shortening is always allowed,
// so a longer text written by the program can still be corrected.
class TypingLimit : public QValidator {
 public:
  TypingLimit(QLineEdit* edit, int limit) : QValidator(edit), m_edit(edit), m_limit(limit) {}

  State validate(QString& input, int& /*pos*/) const override {
    if (input.size() > m_limit && input.size() > m_edit->text().size()) return Invalid;
    return Acceptable;
  }

 private:
  QLineEdit* m_edit;
  int m_limit;
};

}  // namespace

CAmountTextEdit::CAmountTextEdit(int id) {
  ui::SetCtrlId(this, id);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void CAmountTextEdit::SetTypingLimit(int characters) {
  setValidator(characters > 0 ? new TypingLimit(this, characters) : nullptr);
}

void CAmountTextEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  emit KillFocus();
}

}  // namespace velk::finance
