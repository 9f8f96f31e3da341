// What a user types into the date control (date_ctrl_ex.h), as the text it shows and the date
// it reads as. Typing begins at one part of the shown date "yyyy-MM-dd" (the year, the month
// or the day: where the selection or the cursor was) and the keys typed make that part and
// the parts after it, as far as they reach; the parts not reached show what they showed:
// - a digit goes to the part being typed; a part full (four digits for the year, two for the
//   month and the day) hands the next digit on to the next part;
// - a separator ('-', '/' or '.') closes the part being typed, the next key goes to the next
//   part; a part not typed yet cannot be closed;
// - keys that do not fit from a later part, but do from the year (a whole date typed with the
//   cursor in the month or the day), are read from the year;
// - any other key, or one that fits nowhere, is refused and changes nothing.
// The shown text reads as a date when its year has four digits, its month and day one or two,
// and it names a real day. No Qt: the control turns keys into characters and back.
#pragma once

#include <optional>
#include <string>

#include "platform/clock/clock.h"

namespace velk::clientui {

class TypedDate {
 public:
  enum Part { kYear, kMonth, kDay };

  // Typing begins at `start` over the date shown (a real date).
  TypedDate(const clock::DateTime& shown, Part start);
  // The part of "yyyy-MM-dd" that a text position lies in (a position after a part's last
  // digit is still in it).
  static Part PartAt(int position);

  // Takes a key; false (and nothing changed) when it is refused.
  bool Type(char key);
  // Takes back the last key taken; false when none was.
  bool TakeBack();
  bool Typed() const { return !m_keys.empty(); }

  // The text the control shows, and where its cursor stands in it: after the last key.
  std::string Shown() const;
  int Cursor() const;
  // The date the shown text names, if it reads as one.
  std::optional<clock::DateTime> Read() const;

 private:
  struct Parts {
    bool fits = true;
    std::string text[3];  // as shown
    int cursor = 0;       // after the last key
  };
  Parts Layout(const std::string& keys, Part start) const;

  std::string m_was[3];  // the parts shown before the typing
  Part m_start;
  std::string m_keys;  // the keys taken, separators as typed
};

}  // namespace velk::clientui
