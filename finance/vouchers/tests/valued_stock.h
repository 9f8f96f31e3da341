// Stock that the books value apart from the goods' moving average, for the tests of the cost
// the goods dialogs show against what their lines book. On the standard books, through the
// real requests:
//   阀门 DN50 个   3 pieces worth 10.00 in 一号库: the server's cost 3.33, 2 of them worth 6.67
//   垫片 DN50 片   2 pieces worth 0.00 in 一号库 beside 2 worth 50.00 in 二号库: for 一号库
//                  the server answers the moving average, 12.50
// The warehouse holds 30 of each in 一号库 (a verified purchase left waiting for its voucher),
// so that bills of them can be verified out more than once.
#pragma once

#include "finance/testing/finance_books.h"

namespace velk::finance::testing {

struct ValuedStock {
  int valve = 0;
  int gasket = 0;
};

ValuedStock MakeValuedStock(FinanceBooks& books);

}  // namespace velk::finance::testing
