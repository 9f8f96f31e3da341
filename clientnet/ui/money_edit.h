// The money edit: a plain decimal number with at most `digits` characters (sign and point
// included) and at most `decimals` decimals (two at the most); the dialogs pass 13 and 2. The value member
// follows the text as the user types, rounded to the decimals (cents), so it always holds
// the amount the text shows. FormatContext rewrites the text with exactly `decimals`
// decimals; the control does it itself when it loses the focus, just before it emits
// KillFocus (where dialogs compute other fields from the value). Numbers are read and shown
// without the locale: the point is always '.'. As every figure field (figure_field.h) it
// selects its text when it gets the focus and rings on a refused key.
//
// SetValue shows any value whole, also one wider than `digits` (a product of two typed
// figures): FormatContext leaves such a text as it is and the value member keeps the figure
// (kMoneyOverflow when the text was set otherwise), never 0, so that the caller's range
// check refuses it. ValueOnEntry is the value the field held when the focus came in (or, set
// while it was elsewhere, the value set): KillFocus handlers tell a figure changed from one
// the focus only passed through.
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
  double ValueOnEntry() const { return m_valueOnEntry; }

 signals:
  void KillFocus();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  double Round(double value) const;
  QString Format(double value) const;

  unsigned char m_digits = 13;
  unsigned char m_decimals = 2;
  double m_valueOnEntry = 0;
};

}  // namespace velk::clientui
