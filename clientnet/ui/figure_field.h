// What every quantity, price and money field of the clients does, besides what its own
// filter or reader does with the text:
// - it selects its whole text when it gets the focus, by mouse or keyboard, so that what is
//   typed replaces a shown "0" or "0.00" instead of joining it (a click into a quantity of
//   "0" and "20" made 200);
// - a keystroke it refuses (its validator, its length limit) changes nothing and sounds the
//   bell, so that the user hears that the field does not show what was typed ("1.5" into a
//   whole quantity shows "15").
// A field that filters its text itself after a change (instead of a validator) calls Beep
// when it removed something.
#pragma once

class QLineEdit;

namespace velk::clientui {

void MakeFigureField(QLineEdit* edit);

// The bell of a refused keystroke. While a BeepCounter lives (tests), the bell only counts.
void Beep();

class BeepCounter {
 public:
  BeepCounter();   // installs itself; one at a time
  ~BeepCounter();  // uninstalls
  BeepCounter(const BeepCounter&) = delete;
  BeepCounter& operator=(const BeepCounter&) = delete;

  int Count() const { return m_count; }
  void Clear() { m_count = 0; }
  void Ring() { ++m_count; }

 private:
  int m_count = 0;
};

}  // namespace velk::clientui
