// Bill row ids in request bodies; see bill_row_ids.h.
#include "server/services/bill_row_ids.h"

#include <cstdio>

#include "platform/text/number.h"
#include "server/services/body_fields.h"
#include "wire/bill_records.h"

namespace velk::server {

bool IsBillRowId(std::string_view id) { return text::IsDigits(id, wire::kBillRowIdLength); }

bool IsStockBillRowId(std::string_view id) { return text::IsDigits(id, wire::kStockBillRowIdLength); }

std::string RowIdOf(const std::string& number, int index) {
  char row[16];
  // Index 0 becomes "001", so number 12345678901 with index 4 gives 12345678901005; from index 999
  // on the row part grows past three digits.
  std::snprintf(row, sizeof row, "%03d", index + 1);
  return number + row;
}

bool ReadRowIds(const text::FieldReader& body, std::size_t first, std::vector<std::string>& ids, int maxCount) {
  // Cleared first so that every false return leaves ids empty.
  ids.clear();
  const BodyFields fields(body);
  const long long count = fields.Int(VELK_FIELD(wire::_BILLID_LIST_HEAD, Count));
  // The explicit count < 0 test is needed because HoldsItems treats a negative count as fitting.
  if (!fields.Holds(first) || count < 0 || count > maxCount ||
      !fields.HoldsItems(first, sizeof(wire::_BILLID_ITEM), count))
    return false;
  for (long long i = 0; i < count; ++i) {
    const std::size_t at = first + sizeof(wire::_BILLID_ITEM) * static_cast<std::size_t>(i);
    ids.push_back(body.Raw(at, sizeof(wire::_BILLID_ITEM)));
  }
  return true;
}

}  // namespace velk::server
