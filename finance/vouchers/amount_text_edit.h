// The amount field of the lookup-list voucher dialogs: a plain edit, right-aligned, that
// scrolls its text sideways and says when it loses the focus (EN_KILLFOCUS), where the
// dialog reads the text as an amount and writes it back with two decimals. A typing limit
// holds what the user types (and pastes) to that many characters, but never cuts the text a
// dialog writes back: QLineEdit's own maximum length would cut "12345678901.00" to eleven.
// It is a figure field (clientnet/ui/figure_field.h): it selects its text when it gets the
// focus and rings on a keystroke beyond the limit; any other text is taken as typed and
// refused by the dialog when it is no amount.
#pragma once

#include <QLineEdit>

namespace velk::finance {

class CAmountTextEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CAmountTextEdit(int id);

  // 0: no limit.
  void SetTypingLimit(int characters);

 signals:
  void KillFocus();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace velk::finance
