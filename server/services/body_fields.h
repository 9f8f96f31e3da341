// How the handlers read a request body: through the dispatcher's bounded reader, one wire
// field at a time. A text field holds at most width-1 GBK bytes: a field sent without its
// terminator is cut there, at a character boundary, so a text never runs into the next
// field and never exceeds what the column may hold. Numbers are read as atoi reads them.
// The editor's user name that ends many bodies is read up to its zero byte or the end of
// the body, never further.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/field.h"
#include "platform/text/trim.h"
#include "wire/record_field.h"

namespace velk::server {

class BodyFields {
 public:
  explicit BodyFields(const text::FieldReader& body) : body_(body) {}

  // True when the body holds at least `size` bytes (a fixed part is there whole).
  bool Holds(std::size_t size) const { return body_.size() >= size; }
  // True when `count` items of `itemWidth` bytes fit from `first` on; a negative count
  // holds no items and always fits.
  bool HoldsItems(std::size_t first, std::size_t itemWidth, long long count) const;

  int Int(wire::FieldRef f) const;       // clamped to int
  double Money(wire::FieldRef f) const;  // read as atof reads it, rounded to cents
  // True when the field's amount, rounded to cents, can be written back into the field as
  // "%-.2f" (text::FitsMoneyField). A writer refuses a body whose money does not: stored,
  // such an amount would be cut on its way out or overflow a sum.
  bool MoneyFits(wire::FieldRef f) const;
  std::string Text(wire::FieldRef f) const;  // UTF-8
  std::string TrailingText(std::size_t offset) const;

  // The body of the item `index` of `itemWidth` bytes that begin at `first`.
  BodyFields Item(std::size_t first, std::size_t itemWidth, long long index) const;

 private:
  text::FieldReader body_;
};

// The refusal of a body whose amount does not fit its field (the client's own text for it).
inline constexpr const char* MSG_MONEY_OUT_OF_RANGE = "金额超出允许的范围！";

// Names sent in bodies are stored and compared without white space around them.
using text::TrimSpaces;

}  // namespace velk::server
