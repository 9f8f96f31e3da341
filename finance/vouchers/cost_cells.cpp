// See cost_cells.h.
#include "finance/vouchers/cost_cells.h"

#include <optional>

#include "clientnet/money_text.h"
#include "platform/text/number.h"
#include "platform/text/trim.h"

namespace velk::finance {

// Delegates wholly to UnitPriceText, so a unit cost rounds exactly as every other unit price does.
std::string UnitCostText(double booked, std::int64_t quantity) { return clientnet::UnitPriceText(booked, quantity); }

// Surrounding spaces are ignored, and exactly one empty side counts as a change. When both sides
// read as money they are compared in whole cents, so "440" and "440.00" (both 44000) do not change
// the cell. Text that reads as no amount on either side counts as a change.
bool EditChangesCell(std::string_view shown, std::string_view typed) {
  const std::string was = text::TrimSpaces(shown);
  const std::string now = text::TrimSpaces(typed);
  if (was == now) return false;
  if (was.empty() || now.empty()) return true;
  const std::optional<double> before = clientnet::ReadMoney(was);
  const std::optional<double> after = clientnet::ReadMoney(now);
  return !before || !after || text::ToCents(*before) != text::ToCents(*after);
}

}  // namespace velk::finance
