// Fixed-width text records: zero-filled byte buffers of fields at fixed offsets.
// A text written into a field of width w is GBK, cut to at most w-1 bytes (never inside a
// character), so the field always ends with a zero byte. Numbers are "%-d", money "%-.2f".
// Reads are bounded by the field and by the buffer: a field that lies (partly) past the end
// of the buffer reads as far as the buffer goes, or empty.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velk::text {

class FieldReader {
 public:
  FieldReader() = default;
  FieldReader(const char* data, std::size_t size) : data_(data), size_(size) {}
  explicit FieldReader(const std::vector<char>& v) : data_(v.data()), size_(v.size()) {}

  std::size_t size() const { return size_; }
  const char* data() const { return data_; }
  // True when [offset, offset+width) lies wholly inside the buffer.
  bool Covers(std::size_t offset, std::size_t width) const;

  std::string Text(std::size_t offset, std::size_t width) const;  // GBK field -> UTF-8
  std::string Raw(std::size_t offset, std::size_t width) const;   // bytes up to the first zero
  long long Int(std::size_t offset, std::size_t width) const;     // atoi semantics
  double Double(std::size_t offset, std::size_t width) const;     // atof semantics
  // A view of [offset, offset+width) clipped to the buffer (a record inside a list, a row
  // inside a body).
  FieldReader Sub(std::size_t offset, std::size_t width) const;

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

class FieldWriter {
 public:
  FieldWriter(char* data, std::size_t size) : data_(data), size_(size) {}
  explicit FieldWriter(std::vector<char>& v) : data_(v.data()), size_(v.size()) {}

  // Each call clears the field first; a field past the buffer's end is written only as far
  // as the buffer goes. Texts are cut to the field by design; a number that is cut is
  // another number, so Int and Money say whether the whole number fit (width-1 bytes):
  // senders refuse a request with one that did not.
  void Text(std::size_t offset, std::size_t width, std::string_view utf8);
  void Raw(std::size_t offset, std::size_t width, std::string_view bytes);  // no conversion
  bool Int(std::size_t offset, std::size_t width, long long v);
  bool Money(std::size_t offset, std::size_t width, double v);
  void Byte(std::size_t offset, char c);
  FieldWriter Sub(std::size_t offset, std::size_t width);

 private:
  char* data_;
  std::size_t size_;
};

}  // namespace velk::text
