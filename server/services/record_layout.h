// An answer record described as data: which result column fills which field of the wire
// record, and how it is written (numbers "%-d", texts GBK cut to width-1, money "%-.2f").
// A handler lists the fields once and writes every row of its query with WriteRecord, or
// answers them all with AppendRecords.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/store/record_reader.h"
#include "platform/text/field.h"
#include "server/core/reply.h"
#include "wire/record_field.h"

namespace velk::server {

enum class Cell { kInt, kText, kMoney };

struct RecordField {
  std::string_view column;  // the result column, named as the record's field
  wire::FieldRef field;
  Cell cell;
};

// The field `member` of `Record`, filled from the result column of the same name.
#define VELK_RECORD_FIELD(Record, member, cell) \
  ::velk::server::RecordField { #member, VELK_FIELD(Record, member), ::velk::server::Cell::cell }

// Writes the current row of rs into the record.
void WriteRecord(const store::CRecordReader& rs, text::FieldWriter record, std::span<const RecordField> fields);

// Appends one zero-filled record of `width` bytes per row of rs, from its first row on, each
// written by WriteRecord. Returns the number of rows.
int AppendRecords(store::CRecordReader& rs, Reply& reply, std::size_t width, std::span<const RecordField> fields);

}  // namespace velk::server
