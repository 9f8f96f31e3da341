// The row a red-ink row reverses; see reversal_target.h.
#include "server/services/reversal_target.h"

#include <set>

#include "platform/store/record_reader.h"
#include "server/services/archive_prefix.h"
#include "server/services/bill_row_ids.h"
#include "server/services/body_fields.h"
#include "server/services/handler_helpers.h"
#include "wire/bill_records.h"

namespace velk::server {
namespace {

// A bill row id without its three-digit row number.
constexpr std::size_t kBillNumberDigits = wire::kBillRowIdLength - 3;

}  // namespace

// An id that is not a stock bill row id gives the target as it is first built; otherwise the table
// is InvtBills behind the prefix of the id's four-digit year, which is empty when that year is not
// an attached closed archive.
ReversalTarget FindReversalTarget(store::Database& db, const std::string& reverseId) {
  ReversalTarget target;
  if (!IsStockBillRowId(reverseId)) return target;
  target.table = ArchivePrefix(db, reverseId.substr(0, 4)) + "InvtBills";
  store::CRecordReader rs;
  rs.Open(db, "select IsReversed from " + target.table + " where BillId=?", reverseId);
  // When the table has no such bill, the table name is set but the standing is left as it was
  // first built.
  if (rs.RecordCount() < 1) return target;
  // IsReversed 1 means the row has been reversed already; any other value counts as still open.
  target.standing = rs.GetInt("IsReversed") == 1 ? ReversalTarget::kReversed : ReversalTarget::kOpen;
  return target;
}

// Looks for a waiting bill in InvcBills that reverses the given row; with several, the lowest
// BillId is taken, and a maker with no member record has an empty name.
std::optional<PendingReversal> PendingReversalOf(store::Database& db, const std::string& reverseId) {
  store::CRecordReader rs;
  rs.Open(db,
          "select b.BillId as BillId,ifnull(m.MemberName,'') as MakerName from InvcBills b"
          " left join Members m on m.MemberId=b.MakerId where b.ReverseId=? order by b.BillId limit 1",
          reverseId);
  if (rs.RecordCount() < 1) return std::nullopt;
  // The bill number is the row id without its last three digits, the row number.
  return PendingReversal{rs.GetString("BillId").substr(0, kBillNumberDigits), rs.GetString("MakerName")};
}

std::vector<std::string> BillMakeReversedYears(const text::FieldReader& body) {
  using Head = wire::_BILLMAKE_HEADER;
  using Row = wire::_BILLMAKE_ROW;
  const BodyFields fields(body);
  const int n = fields.Int(VELK_FIELD(Head, Count));
  // A body too short for its header, a count below 0 or above kMaxBillRows, or one too short for
  // its rows names no year at all.
  if (!fields.Holds(sizeof(Head)) || n < 0 || n > wire::kMaxBillRows ||
      !fields.HoldsItems(sizeof(Head), sizeof(Row), n))
    return {};
  // The set drops repeated years and keeps them ascending, so each year appears once in the list.
  std::set<std::string> years;
  for (int i = 0; i < n; ++i) {
    const std::string reverseId = fields.Item(sizeof(Head), sizeof(Row), i).Text(VELK_FIELD(Row, ReverseId));
    // Only rows that reverse a stock bill row give a year, the first four characters of the id.
    if (IsStockBillRowId(reverseId)) years.insert(reverseId.substr(0, 4));
  }
  return {years.begin(), years.end()};
}

}  // namespace velk::server
