// The goods voucher dialogs' cost cells: the unit cost shown beside a booked cost, and
// whether Enter in a cell's editor changes the line.
#include <gtest/gtest.h>

#include <cmath>

#include "clientnet/money_text.h"
#include "finance/vouchers/cost_cells.h"

namespace velk::finance {
namespace {

// A cost that does not divide into cents (6.67 for 2 pieces) left the unit cost empty, where
// the list's own label says an empty cost is one "系统中尚无记录". The unit cost shows the
// booked cost over the quantity rounded to the cent, half a cent away from zero, as every
// unit price does; Enter on it unchanged books nothing (EditChangesCell below), so the cost
// booked stays the one beside it.
TEST(CostCells, AUnitCostShowsTheBookedCostOverTheQuantityRoundedToTheCent) {
  const struct {
    double booked;
    long long quantity;
    const char* shown;
  } cases[] = {
      {6.66, 2, "3.33"}, {6.67, 2, "3.34"},   {440.00, 3, "146.67"}, {30.00, 3, "10.00"}, {1.00, 30, "0.03"},
      {0.00, 2, "0.00"}, {-6.66, 2, "-3.33"}, {-6.67, 2, "-3.34"},   {6.66, -2, "-3.33"}, {10.00, 0, ""},
      {0.03, 3, "0.01"}, {0.02, 3, "0.01"},   {0.01, 2, "0.01"},     {0.01, 3, "0.00"},   {1234567.89, 1, "1234567.89"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.booked << " for " << c.quantity);
    EXPECT_EQ(UnitCostText(c.booked, c.quantity), c.shown);
  }
  EXPECT_EQ(UnitCostText(clientnet::kMoneyOverflow, 2), clientnet::kMoneyOverflowText);
}

// Enter on the editor's text as it opened (a rounded unit cost, an empty cell) booked it,
// turning 440.00 into 440.01 and an empty cell into a cost of 0.00. Only another amount, or a
// text where there was none, is a change; a text that does not read is one too (the dialog
// then refuses it for what it is).
TEST(CostCells, OnlyAnotherAmountThanTheCellShowedIsAChange) {
  const struct {
    const char* shown;
    const char* typed;
    bool change;
  } cases[] = {
      {"146.67", "146.67", false},
      {"440.00", "440", false},
      {"440.00", " 440.0 ", false},
      {"", "", false},
      {"", "  ", false},
      {"146.67", "146.68", true},
      {"", "0", true},
      {"3.33", "", true},
      {"3.33", "abc", true},
      {"0.00", "-0", false},
      {"12.50", "1e5", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.shown << "\" -> \"" << c.typed << '"');
    EXPECT_EQ(EditChangesCell(c.shown, c.typed), c.change);
  }
}

}  // namespace
}  // namespace velk::finance
