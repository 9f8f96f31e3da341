// See cent_sum.h.
#include "clientnet/cent_sum.h"

#include "clientnet/money_text.h"
#include "platform/text/number.h"

namespace velk::clientnet {

void CentSum::Add(double money) {
  // An overflowed term makes the whole sum unknown. The flag is set, the cents stay as they were,
  // and no later readable term clears the flag.
  if (IsMoneyOverflow(money)) {
    m_overflow = true;
    return;
  }
  m_cents += text::ToCents(money);
}

void CentSum::Subtract(double money) {
  if (IsMoneyOverflow(money)) {
    m_overflow = true;
    return;
  }
  m_cents -= text::ToCents(money);
}

// Overflow carries over when two sums are merged. The cents are added even when either side has
// overflowed, but Money and Text ignore them then.
void CentSum::Add(const CentSum& other) {
  m_overflow = m_overflow || other.m_overflow;
  m_cents += other.m_cents;
}

// The flag is copied, so the negation of an unknown sum stays unknown.
CentSum CentSum::Negated() const {
  CentSum n;
  n.m_cents = -m_cents;
  n.m_overflow = m_overflow;
  return n;
}

double CentSum::Money() const { return m_overflow ? kMoneyOverflow : text::FromCents(m_cents); }

std::string CentSum::Text() const {
  if (m_overflow) return kMoneyOverflowText;
  return MoneyText(text::FromCents(m_cents));
}

}  // namespace velk::clientnet
