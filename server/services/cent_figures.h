// Sheet figures while many rows are added up: quantities as they are and money in whole
// cents, so that a sum of thousands of rows is exact and turns back into money only once.
#pragma once

#include <cstdint>

#include "server/services/financial_sheet.h"

namespace velk::server {

struct CentFigures {
  long long openAmount = 0, debitAmount = 0, creditAmount = 0, closeAmount = 0;
  std::int64_t open = 0, debit = 0, credit = 0, close = 0;

  static CentFigures Of(const SheetFigures& f);
  void Add(const CentFigures& o);
  bool AllZero() const { return *this == CentFigures{}; }
  SheetFigures ToFigures() const;

  bool operator==(const CentFigures&) const = default;
};

}  // namespace velk::server
