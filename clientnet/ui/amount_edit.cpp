// The quantity edit; see amount_edit.h.
#include "clientnet/ui/amount_edit.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

#include <algorithm>

#include "clientnet/quantity_text.h"
#include "clientnet/ui/figure_field.h"
#include "platform/text/number.h"

namespace velk::clientui {

// SetCtrlPara(8) sets the default of eight digits with no sign allowed. The lambda keeps m_nValue
// in step with every text change, whether typed or set by program.
CAmountEdit::CAmountEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  MakeFigureField(this);
  SetCtrlPara(8);
  // An empty text or a lone "-" reads as nullopt and so as 0.
  connect(this, &QLineEdit::textChanged, this,
          [this](const QString& t) { m_nValue = clientnet::ReadQuantity(t.toStdString()).value_or(0); });
}

void CAmountEdit::SetCtrlPara(unsigned char digits, bool allowNegative) {
  // For example, a digits value of 0 becomes 1 and 12 becomes 9; 999999999 is below 2147483647.
  const int n = std::clamp<int>(digits, 1, 9);  // nine digits always fit the 32-bit value
  const QString sign = allowNegative ? QStringLiteral("-?") : QString();
  setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^%1[0-9]{0,%2}$").arg(sign).arg(n)), this));
}

// setText already fires textChanged, whose lambda parses the text again. Assigning value
// afterwards keeps the exact number, even a negative one that the validator would refuse from the
// keyboard.
void CAmountEdit::SetValue(int value) {
  setText(QString::fromStdString(text::FormatInt(value)));
  m_nValue = value;
}

void CAmountEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A popup, such as the context menu, takes the focus without ending the edit, so KillFocus is
  // not emitted then.
  if (event->reason() != Qt::PopupFocusReason) emit KillFocus();
}

}  // namespace velk::clientui
