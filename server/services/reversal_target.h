// The verified row that a red-ink row reverses (its ReverseId), read where it lives: in the
// request's database for the current year, in the archive of its year that the dispatcher
// attached for a closed year (archive_prefix.h; a year not attached reads as the current one).
// A verified row is reversed once: the verification marks it (stock_verification.h) and
// refuses a second reversal; the bill making refuses to store a red-ink row of a row reversed
// already, in the same words, or of a row a pending bill reverses already (its red-ink bill
// waits for that verification), saying which bill waits (bill_making.h), so that a second
// red-ink bill never waits as a pending bill that no verification can take.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/database.h"
#include "platform/text/field.h"

namespace velk::server {

inline constexpr std::string_view kReversedBefore = "原单据已经被冲销过，不能多次冲销！";

struct ReversalTarget {
  enum Standing { kMissing, kOpen, kReversed };
  Standing standing = kMissing;
  std::string table;  // the InvtBills that holds it, with its archive prefix
};

// kMissing also for an id that is no verified row id.
ReversalTarget FindReversalTarget(store::Database& db, const std::string& reverseId);

// The pending bill that holds a red-ink row of that verified row, if any. Only the bill making
// asks: a verification finds the red-ink bill it verifies among them.
struct PendingReversal {
  std::string billNumber;  // 11 digits
  std::string makerName;   // empty when the maker is no member any more
};
std::optional<PendingReversal> PendingReversalOf(store::Database& db, const std::string& reverseId);

// The closed years the rows of a 31101 body reverse rows of (an ArchivePlan).
std::vector<std::string> BillMakeReversedYears(const text::FieldReader& body);

}  // namespace velk::server
