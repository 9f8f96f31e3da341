// The verified bills that the verified-bill page tests of both clients list, on the standard
// books: a purchase into area 1 (two rows, 100.00 and 30.00), a split/merge in area 2 and an
// allocation from area 2 to area 1, each verified by the keeper.
#pragma once

#include <string>
#include <vector>

#include "server/testing/established_server.h"
#include "wire/codes.h"

namespace velk::billcommon::testing {

// The purchase's row ids. On an EstablishedServer or an EstablishedProcess.
template <class Server>
std::vector<std::string> MakeVerifiedBillsOfThreeTypes(Server& server, int purchasePaymentMode) {
  using velk::testing::BillLine;
  const velk::testing::StandardBooks& b = server.books();
  std::vector<std::string> purchase =
      server.make().MakeAndVerifyBill({.type = wire::BT_PURCHASE,
                                       .relation = b.supplier,
                                       .handler = b.handler,
                                       .paymentMode = purchasePaymentMode,
                                       .rows = {BillLine(wire::ACT_IN, b.area1, b.goods1, 5, "100.00"),
                                                BillLine(wire::ACT_IN, b.area1, b.goods2, 2, "30.00")}},
                                      b.keeper);
  server.make().MakeAndVerifyBill(
      {.type = wire::BT_SPLITMERGE,
       .handler = b.handler,
       .rows = {BillLine(wire::ACT_OUT, b.area2, b.goods1, 2), BillLine(wire::ACT_IN, b.area2, b.goods3, 1)}},
      b.keeper);
  server.make().MakeAndVerifyBill(
      {.type = wire::BT_ALLOCATION,
       .handler = b.handler,
       .rows = {BillLine(wire::ACT_OUT, b.area2, b.goods1, 3), BillLine(wire::ACT_IN, b.area1, b.goods1, 3)}},
      b.keeper);
  return purchase;
}

}  // namespace velk::billcommon::testing
