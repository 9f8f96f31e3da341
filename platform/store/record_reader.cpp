// CRecordReader (see record_reader.h). Values are kept as SQLite delivered them; each getter
// converts on reading: a double read as an integer is truncated, a text read as a number is
// parsed the way atoi/atof read it (locale-free), a number read as text is its plain decimal
// form.
#include "platform/store/record_reader.h"

#include <sqlcipher/sqlite3.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/store/sqlite_error.h"
#include "platform/text/ascii_case.h"
#include "platform/text/number.h"

namespace velk::store {
namespace {

// Dispatches on the storage type of this column in the row the statement stands on; every type
// other than integer, float and NULL is read through Text.
CRecordReader::Value ReadColumn(const Statement& s, int i) {
  switch (s.ColumnType(i)) {
    case SQLITE_INTEGER: return s.Int(i);
    case SQLITE_FLOAT: return s.Double(i);
    case SQLITE_NULL: return std::monostate{};
    default: return s.Text(i);  // text, and blobs read as their bytes
  }
}

// Truncates toward zero like a C cast, but saturates where the cast would be undefined.
long long TruncateDouble(double d) {
  if (std::isnan(d)) return 0;
  // Clamps a little below 2^63 (about 9.223e18), so the cast is never undefined: 1e19 gives the
  // maximum, and -3.7 gives -3.
  if (d >= 9.2e18) return std::numeric_limits<long long>::max();
  if (d <= -9.2e18) return std::numeric_limits<long long>::min();
  return static_cast<long long>(d);
}

// One visitor per target type, applied with std::visit to a Value; NULL (monostate) gives 0, 0.0,
// an empty string or false.
struct AsInt64 {
  long long operator()(std::monostate) const { return 0; }
  long long operator()(long long v) const { return v; }
  long long operator()(double v) const { return TruncateDouble(v); }
  long long operator()(const std::string& v) const { return text::ParseInt(v); }
};

struct AsDouble {
  double operator()(std::monostate) const { return 0.0; }
  double operator()(long long v) const { return static_cast<double>(v); }
  double operator()(double v) const { return v; }
  double operator()(const std::string& v) const { return text::ParseDouble(v); }
};

struct AsString {
  std::string operator()(std::monostate) const { return {}; }
  std::string operator()(long long v) const { return text::FormatInt(v); }
  std::string operator()(double v) const {
    char buf[64];
    // Without a format argument, to_chars writes the shortest text that reads back to the same
    // double: 0.1 gives "0.1", and 1e20 gives "1e+20".
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
  }
  std::string operator()(const std::string& v) const { return v; }
};

struct AsBool {
  bool operator()(std::monostate) const { return false; }
  bool operator()(long long v) const { return v != 0; }
  bool operator()(double v) const { return v != 0.0; }
  bool operator()(const std::string& v) const {
    // "TRUE" in any case is true; any other text is true only when it parses as a nonzero number,
    // as "2" or "0.5" do.
    return text::SameAsciiCaseless(v, "true") || text::ParseDouble(v) != 0.0;
  }
};

}  // namespace

void CRecordReader::Close() {
  columns_.clear();
  cells_.clear();
  rowCount_ = 0;
  pos_ = 0;
}

// Rows are built in locals and moved in only at the end, so a throw from Step leaves the reader
// exactly as Open's Close left it.
void CRecordReader::Load(Statement& s) {
  std::vector<std::string> columns;
  std::vector<Value> cells;
  std::size_t rows = 0;
  const int n = s.ColumnCount();
  for (int i = 0; i < n; ++i) columns.push_back(s.ColumnName(i));
  for (; s.Step(); ++rows)
    for (int i = 0; i < n; ++i) cells.push_back(ReadColumn(s, i));
  columns_ = std::move(columns);
  cells_ = std::move(cells);
  rowCount_ = rows;
  pos_ = 0;
}

// A linear, case-insensitive scan: among duplicate names the first column wins, and an unknown
// name throws even when there are no rows.
const CRecordReader::Value& CRecordReader::Field(std::string_view column) const {
  std::size_t i = 0;
  while (i < columns_.size() && !text::SameAsciiCaseless(columns_[i], column)) ++i;
  if (i == columns_.size()) {
    detail::ThrowStoreError(SQLITE_ERROR, "no such column: " + std::string(column));
  }
  if (pos_ >= rowCount_) detail::ThrowStoreError(SQLITE_RANGE, "no current row");
  return cells_[pos_ * columns_.size() + i];
}

int CRecordReader::GetInt(std::string_view column) const {
  long long v = GetInt64(column);
  // Clamps to int rather than wrapping: 5000000000 gives INT_MAX.
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

long long CRecordReader::GetInt64(std::string_view column) const { return std::visit(AsInt64{}, Field(column)); }

std::string CRecordReader::GetString(std::string_view column) const { return std::visit(AsString{}, Field(column)); }

double CRecordReader::GetDouble(std::string_view column) const { return std::visit(AsDouble{}, Field(column)); }

bool CRecordReader::GetBool(std::string_view column) const { return std::visit(AsBool{}, Field(column)); }

StatementRow::StatementRow(Statement& s) : s_(s) {
  const int n = s.ColumnCount();
  for (int i = 0; i < n; ++i) columns_.push_back(s.ColumnName(i));
}

int StatementRow::Index(std::string_view column) const {
  // Fast path: the read expected next. Once a row's last column has been read, next_ is past the
  // end, so the next row's first read finds its name through the loop below.
  if (next_ < asked_.size() && asked_[next_].name == column) return asked_[next_++].index;
  for (std::size_t i = 0; i < asked_.size(); ++i) {
    // Names are compared exactly here, so "ID" and "id" get separate entries that hold the same
    // index.
    if (asked_[i].name != column) continue;
    next_ = i + 1;
    return asked_[i].index;
  }
  const int index = Find(column);
  // A new name is found case-insensitively once and remembered with its index; the read after it
  // is expected to ask for whatever gets appended next.
  asked_.push_back({std::string(column), index});
  next_ = asked_.size();
  return index;
}

int StatementRow::Find(std::string_view column) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (text::SameAsciiCaseless(columns_[i], column)) return static_cast<int>(i);
  detail::ThrowStoreError(SQLITE_ERROR, "no such column: " + std::string(column));
}

int StatementRow::GetInt(std::string_view column) const {
  const long long v = GetInt64(column);
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

long long StatementRow::GetInt64(std::string_view column) const {
  const int i = Index(column);
  // Integer columns are read directly, without building a Value.
  if (s_.ColumnType(i) == SQLITE_INTEGER) return s_.Int(i);
  return std::visit(AsInt64{}, ReadColumn(s_, i));
}

std::string StatementRow::GetString(std::string_view column) const {
  const int i = Index(column);
  const int type = s_.ColumnType(i);
  // Text and blobs are returned as read, skipping the copy through a variant.
  if (type == SQLITE_TEXT || type == SQLITE_BLOB) return s_.Text(i);
  return std::visit(AsString{}, ReadColumn(s_, i));
}

double StatementRow::GetDouble(std::string_view column) const {
  return std::visit(AsDouble{}, ReadColumn(s_, Index(column)));
}

}  // namespace velk::store
