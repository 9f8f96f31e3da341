// Answer records from query rows; see record_layout.h.
#include "server/services/record_layout.h"

namespace velk::server {

// Each field takes the value of the column named in it from the current row and writes it in the
// way its cell kind says; the writer is taken by value and writes into the record it refers to.
void WriteRecord(const store::CRecordReader& rs, text::FieldWriter record, std::span<const RecordField> fields) {
  for (const RecordField& f : fields) {
    switch (f.cell) {
      case Cell::kInt: record.Int(f.field.offset, f.field.width, rs.GetInt64(f.column)); break;
      case Cell::kText: record.Text(f.field.offset, f.field.width, rs.GetString(f.column)); break;
      case Cell::kMoney: record.Money(f.field.offset, f.field.width, rs.GetDouble(f.column)); break;
    }
  }
}

int AppendRecords(store::CRecordReader& rs, Reply& reply, std::size_t width, std::span<const RecordField> fields) {
  // The reader is moved to its first row whatever row it was on; the value returned is the
  // reader's RecordCount.
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) WriteRecord(rs, reply.AddRecord(static_cast<int>(width)), fields);
  return rs.RecordCount();
}

}  // namespace velk::server
