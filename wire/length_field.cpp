// Strict length fields; see length_field.h.
#include "wire/length_field.h"

namespace velk::wire {

long long ParseLengthField(const char* field, std::size_t width, long long maxLength) {
  long long value = 0;
  std::size_t i = 0;
  for (; i < width && field[i] != 0; ++i) {
    if (field[i] < '0' || field[i] > '9') return -1;
    const int digit = field[i] - '0';
    // value * 10 + digit > maxLength, tested without overflowing.
    if (value > maxLength / 10 || (value == maxLength / 10 && digit > maxLength % 10)) return -1;
    value = value * 10 + digit;
  }
  return i == 0 ? -1 : value;
}

}  // namespace velk::wire
