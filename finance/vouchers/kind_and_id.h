// The kind-and-id number: where a dialog lets the user choose either an enterprise member
// or a business partner, the choice rides in its list or combo as one decimal number, the
// kind digit (1 member, 2 business partner) followed by the id's digits: member 35 is 135,
// partner 35 is 235. Decoding writes the number as decimal text and cuts off its first
// character.
#pragma once

#include <cstdint>

namespace velk::finance {

inline constexpr int KIND_MEMBER = 1;
inline constexpr int KIND_PARTNER = 2;

std::int64_t KindAndId(int kind, int id);

struct KindId {
  int kind = 0;  // the first digit; 0 for a number that is no kind-and-id number
  int id = 0;
};
KindId SplitKindAndId(std::int64_t number);

}  // namespace velk::finance
