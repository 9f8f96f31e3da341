// Request body fields; see body_fields.h.
#include "server/services/body_fields.h"

#include <limits>

#include "platform/text/gbk.h"
#include "platform/text/number.h"

namespace velk::server {
namespace {

std::string TextOfRaw(const std::string& raw, std::size_t maxBytes) {
  // The bytes are cut to the prefix GbkPrefixLength measures within maxBytes before conversion, so
  // the converted text stays inside that limit.
  return text::GbkToUtf8(std::string_view(raw).substr(0, text::GbkPrefixLength(raw, maxBytes)));
}

}  // namespace

bool BodyFields::HoldsItems(std::size_t first, std::size_t itemWidth, long long count) const {
  if (!Holds(first)) return false;
  // Once first is held, a count of zero or less, or items of no width, need no room.
  if (count <= 0 || itemWidth == 0) return true;
  // Dividing, instead of multiplying count by itemWidth, cannot overflow; with 40 bytes after
  // first and 15-byte items room is 2, so a count of 3 is refused.
  const std::size_t room = (body_.size() - first) / itemWidth;
  return static_cast<unsigned long long>(count) <= room;
}

int BodyFields::Int(wire::FieldRef f) const {
  using Limits = std::numeric_limits<int>;
  const long long v = body_.Int(f.offset, f.width);
  // Out-of-range text is pinned to the int limits, so 9999999999 reads as 2147483647.
  return static_cast<int>(v > Limits::max() ? Limits::max() : v < Limits::min() ? Limits::min() : v);
}

double BodyFields::Money(wire::FieldRef f) const { return text::RoundToCents(body_.Double(f.offset, f.width)); }

bool BodyFields::MoneyFits(wire::FieldRef f) const {
  return text::FitsMoneyField(body_.Double(f.offset, f.width), f.width);
}

std::string BodyFields::Text(wire::FieldRef f) const {
  // Width 0 returns early because width - 1 would wrap to a huge unsigned limit.
  if (f.width == 0) return {};
  // At most width - 1 bytes are kept, leaving the last byte of the field for its terminator.
  return TextOfRaw(body_.Raw(f.offset, f.width), f.width - 1);
}

std::string BodyFields::TrailingText(std::size_t offset) const {
  // An offset at or past the end yields an empty name rather than a wrapped size.
  if (offset >= body_.size()) return {};
  const std::size_t rest = body_.size() - offset;
  return TextOfRaw(body_.Raw(offset, rest), rest);
}

BodyFields BodyFields::Item(std::size_t first, std::size_t itemWidth, long long index) const {
  // Item 2 of 15-byte items that begin at byte 12 covers bytes 42 to 56.
  return BodyFields(body_.Sub(first + itemWidth * static_cast<std::size_t>(index), itemWidth));
}

}  // namespace velk::server
