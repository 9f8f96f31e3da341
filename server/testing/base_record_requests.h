// Test support for the base-record families: request bodies written field by field as a
// client writes them, the list answers read back into rows, and direct access to the
// test server's database for setting up the rows that make a record "used".
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/record_reader.h"
#include "platform/text/field.h"
#include "platform/text/gbk.h"
#include "server/testing/test_server.h"
#include "wire/record_field.h"
#include "wire/tree_records.h"

namespace velk::testing {

inline constexpr const char* kEditor = "admin";

// A body of a fixed part, items and an optional trailing text.
class Body {
 public:
  explicit Body(std::size_t fixedSize) : bytes_(fixedSize, '\0') {}

  Body& Int(wire::FieldRef f, long long v) {
    text::FieldWriter(bytes_).Int(f.offset, f.width, v);
    return *this;
  }
  Body& Text(wire::FieldRef f, std::string_view utf8) {
    text::FieldWriter(bytes_).Text(f.offset, f.width, utf8);
    return *this;
  }
  // Raw bytes into a field, without a terminator when they fill it (a careless sender).
  Body& Raw(wire::FieldRef f, std::string_view bytes) {
    for (std::size_t i = 0; i < f.width && i < bytes.size(); ++i) bytes_[f.offset + i] = bytes[i];
    return *this;
  }
  Body& Append(const Body& item) {
    bytes_.insert(bytes_.end(), item.bytes_.begin(), item.bytes_.end());
    return *this;
  }
  // The editor's user name that ends many bodies.
  Body& Tail(std::string_view utf8 = kEditor) {
    const std::string gbk = text::Utf8ToGbk(utf8);
    bytes_.insert(bytes_.end(), gbk.begin(), gbk.end());
    bytes_.push_back('\0');
    return *this;
  }
  Body& CutTo(std::size_t size) {
    bytes_.resize(size);
    return *this;
  }
  const std::vector<char>& bytes() const { return bytes_; }
  operator const std::vector<char>&() const { return bytes_; }

 private:
  std::vector<char> bytes_;
};

// The first 79 bytes of every tree's rows (_TREE_LIST_ROW, and the leading fields of
// _INVT_CHILD_ROW, _INVT_DETAIL_ROW and _BSRL_DETAIL_ROW, which share that layout).
struct TreeRow {
  int id = 0;
  std::string name;
  int style = 0;
  int parentId = 0;
  bool operator==(const TreeRow&) const = default;
};

// The answer's rows of `width` bytes; fails the test when the body is not a whole number of
// rows matching the status.
inline std::vector<text::FieldReader> Rows(const RawAnswer& a, std::size_t width) {
  std::vector<text::FieldReader> rows;
  EXPECT_TRUE(a.ok);
  EXPECT_GE(a.status, 0) << a.Message();
  if (a.status < 0) return rows;
  EXPECT_EQ(a.body.size(), static_cast<std::size_t>(a.status) * width);
  const text::FieldReader all(a.body);
  for (std::size_t i = 0; i * width < a.body.size(); ++i) rows.push_back(all.Sub(i * width, width));
  return rows;
}

// The rows point into the answer's body, which must outlive them: a temporary answer would
// leave them dangling (in a range-for, before the first row is read).
std::vector<text::FieldReader> Rows(RawAnswer&& a, std::size_t width) = delete;

inline std::vector<TreeRow> TreeRows(const RawAnswer& a, std::size_t width) {
  using R = wire::_TREE_LIST_ROW;
  std::vector<TreeRow> out;
  for (const text::FieldReader& r : Rows(a, width)) {
    auto at = [&](wire::FieldRef f) { return r.Text(f.offset, f.width); };
    out.push_back({static_cast<int>(r.Int(0, 12)), at(VELK_FIELD(R, Name)), static_cast<int>(r.Int(63, 4)),
                   static_cast<int>(r.Int(67, 12))});
  }
  return out;
}

inline std::vector<std::string> Names(const std::vector<TreeRow>& rows) {
  std::vector<std::string> names;
  for (const TreeRow& r : rows) names.push_back(r.name);
  return names;
}

// A text field of a row (UTF-8).
inline std::string Field(const text::FieldReader& row, wire::FieldRef f) { return row.Text(f.offset, f.width); }
inline long long IntField(const text::FieldReader& row, wire::FieldRef f) { return row.Int(f.offset, f.width); }

// Statements on the test server's current database, under its database lock.
template <class... A>
void Exec(TestServer& server, std::string_view sql, A&&... args) {
  const auto lock = server.dba().LockDatabase();
  server.dba().current().Exec(sql, std::forward<A>(args)...);
}

template <class... A>
long long Scalar(TestServer& server, std::string_view sql, A&&... args) {
  const auto lock = server.dba().LockDatabase();
  store::Statement s = server.dba().current().Prepare(sql);
  s.BindAll(std::forward<A>(args)...);
  return s.Step() ? s.Int(0) : -1;
}

// A failure answer: the status, the message, and no notice posted.
inline void ExpectRefused(TestServer& server, const RawAnswer& a, int status, std::string_view message) {
  EXPECT_TRUE(a.ok);
  EXPECT_EQ(a.status, status) << a.Message();
  EXPECT_EQ(a.Message(), message);
  EXPECT_TRUE(server.Notices().empty());
}

// A success answer of a change: status 0 and exactly its notice.
inline void ExpectChanged(TestServer& server, const RawAnswer& a, int notice) {
  EXPECT_TRUE(a.ok);
  EXPECT_EQ(a.status, 0) << a.Message();
  EXPECT_EQ(server.Notices(), std::vector<int>{notice});
  server.ClearNotices();
}

}  // namespace velk::testing
