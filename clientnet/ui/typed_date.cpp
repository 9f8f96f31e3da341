// A typed date; see typed_date.h.
#include "clientnet/ui/typed_date.h"

#include <cstdio>

namespace velk::clientui {
namespace {

constexpr int kWidth[3] = {4, 2, 2};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSeparator(char c) { return c == '-' || c == '/' || c == '.'; }

std::string Digits(int value, int width) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

bool AllDigits(const std::string& s) {
  for (char c : s)
    if (!IsDigit(c)) return false;
  return !s.empty();
}

}  // namespace

TypedDate::TypedDate(const clock::DateTime& shown, Part start)
    : m_was{Digits(shown.year, 4), Digits(shown.month, 2), Digits(shown.day, 2)}, m_start(start) {}

TypedDate::Part TypedDate::PartAt(int position) {
  if (position <= 4) return kYear;
  if (position <= 7) return kMonth;
  return kDay;
}

TypedDate::Parts TypedDate::Layout(const std::string& keys, Part start) const {
  Parts out;
  std::string typed[3];
  int part = start;
  for (char key : keys) {
    if (IsDigit(key)) {
      if (typed[part].size() == static_cast<std::size_t>(kWidth[part])) ++part;  // full: on to the next
      if (part > kDay) return Parts{.fits = false};
      typed[part] += key;
    } else if (IsSeparator(key)) {
      if (typed[part].empty() || part == kDay) return Parts{.fits = false};
      ++part;
    } else {
      return Parts{.fits = false};
    }
  }
  for (int i = 0; i < 3; ++i) {
    out.text[i] = typed[i].empty() ? m_was[i] : typed[i];
    if (i < part) out.cursor += static_cast<int>(out.text[i].size()) + 1;
  }
  out.cursor += static_cast<int>(typed[part].size());
  return out;
}

bool TypedDate::Type(char key) {
  const std::string keys = m_keys + key;
  if (!Layout(keys, m_start).fits) {
    // A whole date typed from the month or the day: it is read from the year.
    if (m_start == kYear || !Layout(keys, kYear).fits) return false;
    m_start = kYear;
  }
  m_keys = keys;
  return true;
}

bool TypedDate::TakeBack() {
  if (m_keys.empty()) return false;
  m_keys.pop_back();
  return true;
}

std::string TypedDate::Shown() const {
  const Parts parts = Layout(m_keys, m_start);
  return parts.text[kYear] + '-' + parts.text[kMonth] + '-' + parts.text[kDay];
}

int TypedDate::Cursor() const { return Layout(m_keys, m_start).cursor; }

std::optional<clock::DateTime> TypedDate::Read() const {
  const Parts parts = Layout(m_keys, m_start);
  for (int i = 0; i < 3; ++i) {
    const std::size_t size = parts.text[i].size();
    if (!AllDigits(parts.text[i]) || size > static_cast<std::size_t>(kWidth[i])) return std::nullopt;
  }
  if (parts.text[kYear].size() != 4) return std::nullopt;
  clock::DateTime date;
  if (!clock::MakeDate(std::stoi(parts.text[kYear]), std::stoi(parts.text[kMonth]), std::stoi(parts.text[kDay]), date))
    return std::nullopt;
  return date;
}

}  // namespace velk::clientui
