// The total of a bill's money, as the bill editors and the verification dialogs show it.
#include "clientnet/bill_row_texts.h"

#include <gtest/gtest.h>

namespace velk::clientnet {
namespace {

_SAS_BILLROWREC RowWithMoney(const char* money) {
  _SAS_BILLROWREC r;
  r.Amount = 1;
  r.SumofMoney = money;
  return r;
}

// Summed in cents: a hundred rows of 0.10 added as doubles drift away from 10.00. The
// editors added "-25.5x" as -25.50 and a cut "12345678901.2" as 12345678901.20; a text that
// is no amount with two decimals must spoil the total ("######") instead.
TEST(BillRowTextsTest, BillTotalIsSummedInCentsAndATextThatIsNoAmountSpoilsIt) {
  std::vector<_SAS_BILLROWREC> rows;
  EXPECT_EQ(BillMoneyTotal(rows).Text(), "0.00");
  for (int i = 0; i < 100; ++i) rows.push_back(RowWithMoney("0.10"));
  EXPECT_EQ(BillMoneyTotal(rows).Text(), "10.00");
  rows.push_back(RowWithMoney("-10.00"));
  EXPECT_EQ(BillMoneyTotal(rows).Text(), "0.00");
  rows.push_back(RowWithMoney(""));  // a stock row carries no money
  EXPECT_EQ(BillMoneyTotal(rows).Text(), "0.00");
  for (const char* notAnAmount : {"-25.5x", "12345678901.2", "######"}) {
    SCOPED_TRACE(notAnAmount);
    std::vector<_SAS_BILLROWREC> spoilt = rows;
    spoilt.push_back(RowWithMoney(notAnAmount));
    EXPECT_EQ(BillMoneyTotal(spoilt).Text(), "######");
  }
}

}  // namespace
}  // namespace velk::clientnet
