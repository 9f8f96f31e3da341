// See cent_sum.h.
#include "finance/queries/cent_sum.h"

#include "clientnet/money_text.h"
#include "platform/text/number.h"

namespace velk::finance {

void CentSum::Add(double money) {
  if (clientnet::IsMoneyOverflow(money)) {
    m_overflow = true;
    return;
  }
  m_cents += text::ToCents(money);
}

void CentSum::Subtract(double money) {
  if (clientnet::IsMoneyOverflow(money)) {
    m_overflow = true;
    return;
  }
  m_cents -= text::ToCents(money);
}

void CentSum::Add(const CentSum& other) {
  m_overflow = m_overflow || other.m_overflow;
  m_cents += other.m_cents;
}

CentSum CentSum::Negated() const {
  CentSum n;
  n.m_cents = -m_cents;
  n.m_overflow = m_overflow;
  return n;
}

std::string CentSum::Text() const {
  if (m_overflow) return clientnet::kMoneyOverflowText;
  return clientnet::MoneyText(text::FromCents(m_cents));
}

std::string CentSum::FigureText() const { return PadLeft(Text(), 13); }

std::string FigureText(double money) { return PadLeft(clientnet::MoneyText(money), 13); }

std::string PadLeft(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace velk::finance
