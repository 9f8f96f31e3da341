// The quantity edit: a whole number of at most `digits` digits. A typed "-" is refused
// unless the caller allows negatives: a quantity of -5 would pass every dialog's "not zero"
// check (red-ink rows carry negative quantities, but those are set by program, SetValue).
// The value member follows the text as the user types and is 0 while nothing valid is
// there. KillFocus is emitted when the control loses the focus. As every figure field
// (figure_field.h) it selects its text when it gets the focus and rings on a refused key.
#pragma once

#include <QLineEdit>

namespace velk::clientui {

class CAmountEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CAmountEdit(QWidget* parent = nullptr);

  void SetCtrlPara(unsigned char digits, bool allowNegative = false);
  void SetValue(int value);

  int m_nValue = 0;  // the quantity shown, read by the dialogs directly

 signals:
  void KillFocus();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace velk::clientui
