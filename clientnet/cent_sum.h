// Money the clients add up and show. Answers carry money as doubles that may stand for an
// overflowed text (money_text.h's kMoneyOverflow); a CentSum keeps its sum in whole cents,
// and a sum one of whose terms was no amount stays no amount: it shows "######", never the
// sum of the terms that happened to be readable.
//
//   CentSum total;
//   for (const auto& row : rows) total.Add(row.CloseSum);
//   cell = total.Text();            // "%-.2f" of the cents, never "-0.00"
#pragma once

#include <cstdint>
#include <string>

namespace velk::clientnet {

class CentSum {
 public:
  CentSum() = default;
  explicit CentSum(double money) { Add(money); }

  void Add(double money);
  void Subtract(double money);
  void Add(const CentSum& other);
  CentSum Negated() const;

  bool overflow() const { return m_overflow; }
  std::int64_t cents() const { return m_cents; }
  // A readable zero (an overflowed sum is not zero: it is unknown).
  bool IsZero() const { return !m_overflow && m_cents == 0; }

  std::string Text() const;  // "%-.2f", or "######"
  // The sum as an amount (whole cents); kMoneyOverflow when it is none.
  double Money() const;

 private:
  std::int64_t m_cents = 0;
  bool m_overflow = false;
};

}  // namespace velk::clientnet
