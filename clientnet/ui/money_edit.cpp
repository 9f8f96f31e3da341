// The money edit; see money_edit.h. Typing is filtered by a validator that accepts only text
// that still fits the width once formatted with all its decimals.
#include "clientnet/ui/money_edit.h"

#include <QFocusEvent>
#include <QRegularExpression>
#include <QValidator>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "clientnet/money_text.h"
#include "clientnet/ui/figure_field.h"
#include "platform/text/number.h"

namespace velk::clientui {
namespace {

bool HoldsFigure(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// "%.Nf" without the locale.
QString FormatFixed(double value, int decimals) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  return QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
}

class MoneyValidator : public QValidator {
 public:
  MoneyValidator(const CMoneyEdit* edit, int digits, int decimals)
      : QValidator(const_cast<CMoneyEdit*>(edit)), m_digits(digits), m_decimals(decimals) {}

  State validate(QString& input, int& /*pos*/) const override {
    static const QRegularExpression kNumber(QStringLiteral("^-?[0-9]*(\\.[0-9]*)?$"));
    if (!kNumber.match(input).hasMatch()) return Invalid;
    const qsizetype point = input.indexOf('.');
    const qsizetype fraction = point < 0 ? 0 : input.size() - point - 1;
    if (fraction > m_decimals || (m_decimals == 0 && point >= 0)) return Invalid;
    const double value = clientnet::ReadMoney(input.toStdString()).value_or(0);
    if (input.size() > m_digits || FormatFixed(value, m_decimals).size() > m_digits) return Invalid;
    return input.contains(QRegularExpression(QStringLiteral("[0-9]"))) ? Acceptable : Intermediate;
  }

 private:
  int m_digits;
  int m_decimals;
};

}  // namespace

CMoneyEdit::CMoneyEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  MakeFigureField(this);
  SetCtrlPara(m_digits, m_decimals);
  connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (const std::optional<double> read = clientnet::ReadMoney(t.toStdString()))
      m_dValue = Round(*read);
    else
      m_dValue = HoldsFigure(t) ? clientnet::kMoneyOverflow : 0;
  });
}

void CMoneyEdit::SetCtrlPara(unsigned char digits, unsigned char decimals) {
  m_digits = digits == 0 ? 1 : digits;
  m_decimals = decimals > 2 ? 2 : decimals;  // money has no more: clientnet's ReadMoney reads it
  setValidator(new MoneyValidator(this, m_digits, m_decimals));
}

double CMoneyEdit::Round(double value) const {
  if (m_decimals == 2) return text::RoundToCents(value);
  const double scale = std::pow(10.0, m_decimals);
  return static_cast<double>(std::llround(value * scale)) / scale;
}

QString CMoneyEdit::Format(double value) const { return FormatFixed(value, m_decimals); }

void CMoneyEdit::SetValue(double value) {
  const double rounded = Round(value);
  setText(Format(rounded));
  m_dValue = rounded;
  if (!hasFocus()) m_valueOnEntry = m_dValue;
}

// A text with digits that does not read is a figure too wide for any field: written back as
// 0.00 it would pass every range check as an amount the user never saw.
void CMoneyEdit::FormatContext() {
  const QString shown = text();
  const std::optional<double> read = clientnet::ReadMoney(shown.toStdString());
  if (!read && HoldsFigure(shown)) return;
  const double rounded = Round(read.value_or(0));
  setText(Format(rounded));
  m_dValue = rounded;
}

void CMoneyEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (event->reason() != Qt::PopupFocusReason) m_valueOnEntry = m_dValue;  // its own context menu
}

void CMoneyEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (event->reason() == Qt::PopupFocusReason) return;  // its own context menu
  FormatContext();
  emit KillFocus();
}

}  // namespace velk::clientui
