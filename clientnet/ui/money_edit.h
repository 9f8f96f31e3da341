// The money edit: a plain decimal number with at most `digits` characters (sign and point
// included) and at most `decimals` decimals (two at the most); the dialogs pass 13 and 2. The value member
// follows the text as the user types, rounded to the decimals (cents), so it always holds
// the amount the text shows. FormatContext rewrites the text with exactly `decimals`
// decimals; the control does it itself when it loses the focus, just before it emits
// KillFocus (where dialogs compute other fields from the value). Numbers are read and shown
// without the locale: the point is always '.'. As every figure field (figure_field.h) it
// selects its text when it gets the focus and rings on a refused key.
#pragma once

#include <QLineEdit>

namespace velk::clientui {

class CMoneyEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CMoneyEdit(QWidget* parent = nullptr);

  void SetCtrlPara(unsigned char digits, unsigned char decimals);
  void SetValue(double value);
  void FormatContext();

  double m_dValue = 0;  // the amount shown, read by the dialogs directly

 signals:
  void KillFocus();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  double Round(double value) const;
  QString Format(double value) const;

  unsigned char m_digits = 13;
  unsigned char m_decimals = 2;
};

}  // namespace velk::clientui
