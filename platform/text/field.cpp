// Fixed-width fields of wire records and credential files. Every access is clipped to the
// buffer: a record shorter than its layout (an old peer, a cut answer) reads as far as it
// goes and is never read or written past its end.
#include "platform/text/field.h"

#include <algorithm>
#include <cstring>

#include "platform/text/gbk.h"
#include "platform/text/number.h"

namespace velk::text {
namespace {

// Bytes of [offset, offset+width) that lie inside a buffer of `size` bytes.
std::size_t Clip(std::size_t size, std::size_t offset, std::size_t width) {
  if (offset >= size) return 0;
  return std::min(width, size - offset);
}

}  // namespace

bool FieldReader::Covers(std::size_t offset, std::size_t width) const {
  return offset <= size_ && width <= size_ - offset;
}

std::string FieldReader::Raw(std::size_t offset, std::size_t width) const {
  std::size_t n = Clip(size_, offset, width);
  if (n == 0) return {};
  const char* p = data_ + offset;
  const void* zero = std::memchr(p, 0, n);
  return std::string(p, zero ? static_cast<const char*>(zero) - p : n);
}

std::string FieldReader::Text(std::size_t offset, std::size_t width) const { return GbkToUtf8(Raw(offset, width)); }

long long FieldReader::Int(std::size_t offset, std::size_t width) const { return ParseInt(Raw(offset, width)); }

double FieldReader::Double(std::size_t offset, std::size_t width) const { return ParseDouble(Raw(offset, width)); }

FieldReader FieldReader::Sub(std::size_t offset, std::size_t width) const {
  std::size_t n = Clip(size_, offset, width);
  if (n == 0) return {};
  return FieldReader(data_ + offset, n);
}

void FieldWriter::Raw(std::size_t offset, std::size_t width, std::string_view bytes) {
  std::size_t n = Clip(size_, offset, width);
  if (n == 0) return;
  std::memset(data_ + offset, 0, n);
  // Keep the terminating zero of the field; a field cut by the buffer's end has none inside.
  std::size_t room = std::min(n, width - 1);
  std::memcpy(data_ + offset, bytes.data(), std::min(room, bytes.size()));
}

void FieldWriter::Text(std::size_t offset, std::size_t width, std::string_view utf8) {
  std::size_t n = Clip(size_, offset, width);
  if (n == 0) return;
  std::string gbk = Utf8ToGbk(utf8);
  gbk.resize(GbkPrefixLength(gbk, std::min(n, width - 1)));
  Raw(offset, width, gbk);
}

bool FieldWriter::Int(std::size_t offset, std::size_t width, long long v) {
  const std::string text = FormatInt(v);
  Raw(offset, width, text);
  return text.size() < width;
}

bool FieldWriter::Money(std::size_t offset, std::size_t width, double v) {
  // Money goes out rounded to cents, so that both sides compare the same whole cents.
  const std::string text = FormatMoney(RoundToCents(v));
  Raw(offset, width, text);
  return text.size() < width;
}

void FieldWriter::Byte(std::size_t offset, char c) {
  if (offset < size_) data_[offset] = c;
}

FieldWriter FieldWriter::Sub(std::size_t offset, std::size_t width) {
  std::size_t n = Clip(size_, offset, width);
  return FieldWriter(n == 0 ? data_ : data_ + offset, n);
}

}  // namespace velk::text
