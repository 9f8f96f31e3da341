// The shared list logic of the bill pages; see bill_list_cells.h.
#include "billcommon/bill_list_cells.h"

namespace velk::billcommon {

// Ids no longer than the bill number get no dash: with numberChars 8, "A0001234" stays as is and
// "A000123405" shows as "A0001234-05".
std::string ShownRowId(std::string_view rowId, std::size_t numberChars) {
  if (rowId.size() <= numberChars) return std::string(rowId);
  std::string shown(rowId.substr(0, numberChars));
  shown += '-';
  shown += rowId.substr(numberChars);
  return shown;
}

std::pair<std::size_t, std::size_t> BillRunOf(const std::vector<std::string>& rowIds, std::size_t row,
                                              std::size_t numberChars) {
  // Ids shorter than numberChars compare whole, as substr stops at their end.
  const auto number = [&](std::size_t i) { return std::string_view(rowIds[i]).substr(0, numberChars); };
  // The run grows both ways from row while neighbours share row's number; row must be below
  // rowIds.size().
  std::size_t first = row;
  while (first > 0 && number(first - 1) == number(row)) --first;
  std::size_t last = row;
  while (last + 1 < rowIds.size() && number(last + 1) == number(row)) ++last;
  return {first, last};
}

}  // namespace velk::billcommon
