// Where a field of a fixed-width wire record lies: its byte offset and width. Records are
// packed structs of char arrays (one array per field), so the struct itself is the one
// statement of the layout and VELK_FIELD names a field of it for the bounded readers and
// writers of platform/text.
#pragma once

#include <cstddef>

namespace velk::wire {

struct FieldRef {
  std::size_t offset;
  std::size_t width;
};

// The field `member` of the packed record type `Record`.
#define VELK_FIELD(Record, member) (::velk::wire::FieldRef{offsetof(Record, member), sizeof(Record::member)})

}  // namespace velk::wire
