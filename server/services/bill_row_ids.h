// Row ids of bills as requests carry them. A bill row id is the 11-digit bill number and a
// three-digit row number (14 digits); a verified row id is the 12-digit stock-bill number
// and a row number (15 digits). Lists of ids travel as a 12-byte count followed by ids of
// 15 bytes each. An id is accepted only in its exact digit form, and always reaches SQL as
// a bound value, so it can name nothing but the row it spells.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/field.h"

namespace velk::server {

bool IsBillRowId(std::string_view id);       // 14 digits
bool IsStockBillRowId(std::string_view id);  // 15 digits

// number + "%03d" of the row's position from 1.
std::string RowIdOf(const std::string& number, int index);

// The answer when a named row is no longer what the client listed (deleted or verified
// meanwhile), or the body does not hold the ids it announces.
inline constexpr std::string_view MSG_BILL_CHANGED = "单据已经发生变化，请核实！";

// Reads the ids that follow `first`, their count being the number in the body's first 12
// bytes. False (and no ids) when the count is negative, above maxCount, or names more ids
// than the body holds.
bool ReadRowIds(const text::FieldReader& body, std::size_t first, std::vector<std::string>& ids,
                int maxCount = std::numeric_limits<int>::max());

}  // namespace velk::server
