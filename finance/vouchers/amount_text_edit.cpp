// See amount_text_edit.h.
#include "finance/vouchers/amount_text_edit.h"

#include <QValidator>

#include "clientnet/ui/figure_field.h"
#include "platform/ui/control_id.h"

namespace velk::finance {
namespace {

// Refuses an edit that makes the text longer than the limit; shortening is always allowed,
// so a longer text written by the program can still be corrected. The edit's text already
// holds the change while it is validated: the length before it is kept here.
class TypingLimit : public QValidator {
 public:
  TypingLimit(QLineEdit* edit, int limit) : QValidator(edit), m_limit(limit), m_previous(edit->text().size()) {
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_previous = text.size(); });
  }

  State validate(QString& input, int& /*pos*/) const override {
    if (input.size() > m_limit && input.size() > m_previous) return Invalid;
    return Acceptable;
  }

 private:
  int m_limit;
  qsizetype m_previous;
};

}  // namespace

CAmountTextEdit::CAmountTextEdit(int id) {
  ui::SetCtrlId(this, id);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  clientui::MakeFigureField(this);
}

void CAmountTextEdit::SetTypingLimit(int characters) {
  setValidator(characters > 0 ? new TypingLimit(this, characters) : nullptr);
}

void CAmountTextEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  emit KillFocus();
}

}  // namespace velk::finance
