// CRecordReader: the server's one way of reading query results. Open runs a query and
// holds all of its rows (a static cursor: the record count is exact at once); fields of
// the current row are read by column name, case-insensitively, with NULL giving 0, "",
// 0.0 or false. A getter on an unknown column or past the last row throws DbError.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/store/database.h"

namespace velk::store {

class CRecordReader {
 public:
  using Value = std::variant<std::monostate, long long, double, std::string>;

  CRecordReader() = default;
  virtual ~CRecordReader() = default;

  template <class... A>
  void Open(Database& db, std::string_view sql, A&&... args) {
    Close();  // a failing Open holds nothing, not the previous query's rows
    Statement s = db.Prepare(sql);
    s.BindAll(std::forward<A>(args)...);
    Load(s);
  }
  void Close();  // releases the rows; harmless when nothing is held

  int RecordCount() const { return static_cast<int>(rowCount_); }
  bool IsEOF() const { return pos_ >= rowCount_; }
  void MoveNext() { ++pos_; }
  void MoveFirst() { pos_ = 0; }

  int GetInt(std::string_view column) const;
  long long GetInt64(std::string_view column) const;
  std::string GetString(std::string_view column) const;
  double GetDouble(std::string_view column) const;
  bool GetBool(std::string_view column) const;

 private:
  void Load(Statement& s);
  const Value& Field(std::string_view column) const;

  std::vector<std::string> columns_;
  // Row after row in one block (a list of thousands of rows is one allocation, not one a
  // row): the value of column c of row r is cells_[r * columns_.size() + c].
  std::vector<Value> cells_;
  std::size_t rowCount_ = 0;
  std::size_t pos_ = 0;
};

// The row a statement stands on, read by column name with CRecordReader's getters and their
// conversions, without holding any row: a list of thousands of rows goes from the statement
// into its answer row by row, instead of being copied whole into a reader first. Step the
// statement itself and read only while a step has given a row; an unknown column throws
// DbError.
//
// A name is looked up among the statement's columns once: the rows of a list read the same
// columns in the same order, so each later read finds its column by the name as it was asked
// for, the one after the last read first.
class StatementRow {
 public:
  explicit StatementRow(Statement& s);

  int GetInt(std::string_view column) const;
  long long GetInt64(std::string_view column) const;
  std::string GetString(std::string_view column) const;
  double GetDouble(std::string_view column) const;

 private:
  int Index(std::string_view column) const;
  int Find(std::string_view column) const;

  Statement& s_;
  std::vector<std::string> columns_;
  struct Asked {
    std::string name;  // as a read asked for it
    int index;
  };
  mutable std::vector<Asked> asked_;
  mutable std::size_t next_ = 0;  // in asked_: the read expected next
};

}  // namespace velk::store
