// See valued_stock.h.
#include "valued_stock.h"

#include <gtest/gtest.h>

#include "server/testing/books_builder.h"
#include "wire/codes.h"

namespace velk::finance::testing {

// Makes two goods, takes 30 of each into b.area1 on a purchase bill the keeper verifies, then
// posts one voucher that values their stock apart from the warehouse. It returns the two goods'
// ids.
ValuedStock MakeValuedStock(FinanceBooks& books) {
  using namespace wire;
  const velk::testing::StandardBooks& b = books.ids();
  ValuedStock s;
  s.valve = books.make().AddGoods("阀门", "DN50", "个");
  s.gasket = books.make().AddGoods("垫片", "DN50", "片");
  books.make().MakeAndVerifyBill({.type = BT_PURCHASE,
                                  .relation = b.supplier,
                                  .handler = b.handler,
                                  .descript = "进货",
                                  .rows = {velk::testing::BillLine(ACT_IN, b.area1, s.valve, 30),
                                           velk::testing::BillLine(ACT_IN, b.area1, s.gasket, 30)}},
                                 b.keeper);
  // Builds one stock debit on sub-number 1 numbered `no`, adding the goods and quantity that
  // books.Line does not take.
  auto stock = [&](int no, int area, int goods, int quantity, double money) {
    clientnet::_VOUCHERLINE l = books.Line(1, no, LEDGER_STOCK, area, ACTION_DEBIT, money);
    l.InventoryId = goods;
    l.Amount = quantity;
    return l;
  };
  // The debits come to 10.00 + 0.00 + 50.00 = 60.00, which the one cash credit balances.
  const clientnet::_NET_RESULT r =
      books.Post({stock(1, b.area1, s.valve, 3, 10.00), stock(2, b.area1, s.gasket, 2, 0.00),
                  stock(3, b.area2, s.gasket, 2, 50.00), books.Line(1, 4, LEDGER_CASH, b.cash, ACTION_CREDIT, 60.00)});
  // EXPECT rather than ASSERT, since gtest's ASSERT cannot return from a function that returns a
  // value. A failed post still returns the goods' ids, with the server's message in the failure.
  EXPECT_GE(r.status, 0) << r.message;
  return s;
}

}  // namespace velk::finance::testing
