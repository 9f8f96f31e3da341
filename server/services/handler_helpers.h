// Small helpers every request family's handlers share: answering a refusal, the lookups
// that must find exactly one row or any row at all, and list answers of fixed-width rows
// (status = row count, body = count * row width, nothing for no rows). Every value reaches
// the statement as a bound parameter.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/clock/clock.h"
#include "platform/store/database.h"
#include "platform/store/record_reader.h"
#include "platform/text/field.h"
#include "server/core/reply.h"
#include "wire/record_field.h"
#include "wire/status.h"

namespace velk::server {

// The answer of many requests when the record the body names is not there.
inline constexpr std::string_view MSG_NO_RECORD = "未找到指定的记录！";
// The answer of the requests that name a record and find its name empty.
inline constexpr std::string_view MSG_NAME_EMPTY = "名称不能为空！";

// The handler's failure: the message becomes the answer body, the status is returned.
inline int Refuse(Reply& reply, int status, std::string_view message) {
  reply.SetReplyMessage(message);
  return status;
}

// True when the query gives exactly one row.
template <class... A>
bool ExactlyOneRow(store::Database& db, std::string_view sql, A&&... args) {
  store::CRecordReader rs;
  rs.Open(db, sql, std::forward<A>(args)...);
  return rs.RecordCount() == 1;
}

// True when the query gives any row.
template <class... A>
bool AnyRow(store::Database& db, std::string_view sql, A&&... args) {
  store::Statement s = db.Prepare(sql);
  s.BindAll(std::forward<A>(args)...);
  return s.Step();
}

// Writing one field of an answer row.
inline void PutInt(text::FieldWriter& row, wire::FieldRef f, long long v) { row.Int(f.offset, f.width, v); }
inline void PutText(text::FieldWriter& row, wire::FieldRef f, std::string_view utf8) {
  row.Text(f.offset, f.width, utf8);
}

// Answers one Row per record of the open reader, in its order; fill(row, rs) writes the
// current record. Returns the row count.
template <class Row, class Fill>
int AnswerRows(store::CRecordReader& rs, Reply& reply, Fill fill) {
  constexpr int kWidth = static_cast<int>(sizeof(Row));
  const int count = rs.RecordCount();
  text::FieldWriter all = reply.Records(count, kWidth);
  rs.MoveFirst();
  for (int i = 0; i < count; ++i, rs.MoveNext()) {
    text::FieldWriter row = all.Sub(static_cast<std::size_t>(i) * kWidth, kWidth);
    fill(row, rs);
  }
  return count;
}

// Answers one Row per row of the statement as it steps, each written from the statement's
// columns straight into the answer (fill(row, r) with r a store::StatementRow): a list of
// thousands of rows is not copied whole into a reader first. Returns the row count.
template <class Row, class Fill>
int AnswerStatementRows(store::Statement& s, Reply& reply, Fill fill) {
  constexpr int kWidth = static_cast<int>(sizeof(Row));
  const store::StatementRow r(s);
  int count = 0;
  for (; s.Step(); ++count) {
    text::FieldWriter row = reply.AddRecord(kWidth);
    fill(row, r);
  }
  return count;
}

// Answers the one record of the open reader as a Row: the detail requests. A reader that
// holds no record, or more than one, answers failure 1 of the request with MSG_NO_RECORD.
template <class Row, class Fill>
int AnswerOneRecord(store::CRecordReader& rs, Reply& reply, int requestNo, Fill fill) {
  if (rs.RecordCount() != 1) return Refuse(reply, wire::HandlerFailure(requestNo, 1), MSG_NO_RECORD);
  return AnswerRows<Row>(rs, reply, fill);
}

// The request time as the edit and creation columns hold it.
inline std::string EditTime(const clock::DateTime& now) { return clock::FormatDateTime(now); }

}  // namespace velk::server
