// Strict reading of the length fields of the request and answer headers. A length decides
// how many bytes a peer reads and allocates, so unlike the other numbers of a header it is
// not read the way atol reads it: only a run of ASCII digits up to the field's terminator
// (or its end) counts; a sign, a space, any other byte or a value above the caller's
// maximum makes it malformed.
#pragma once

#include <cstddef>

namespace velk::wire {

// The length in the field, or -1 when it is malformed or greater than maxLength.
long long ParseLengthField(const char* field, std::size_t width, long long maxLength);

}  // namespace velk::wire
