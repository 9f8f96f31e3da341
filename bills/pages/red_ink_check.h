// Whether a red-ink bill of verified rows may still be made. A red-ink bill is stored as a
// pending bill of its type, its rows naming the verified rows they reverse (ReverseId), and
// stays pending until the warehouse verifies it, which marks those rows reversed (IsReversed);
// a verified row is reversed once. So a red-ink bill of a row reversed already could never be
// verified (the server refuses to store one: -3110110), and a second one of a row whose
// red-ink bill still waits would only stay behind as a stray pending bill.
// The check looks first at the verified rows: reversed as the page listed them, or read again
// where the page lists them (32141-32164: the day of their verification, their type and maker,
// page by page), since a verification made while the page was not read again (its notice lost
// in an outage) shows nowhere else. Then it lists every maker's pending bills of the type
// (31141-31161, the all-makers number), so that a red-ink bill whose save got no answer is
// found before another is made. A read's failure leaves the question open, and the reads after
// it are not sent.
// The same pending rows tell a look at the list after a red-ink save whose answer never came
// whether the bill was stored (ListsRedInkOf).
#pragma once

#include <string>
#include <vector>

#include "clientnet/bill_requests.h"
#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"
#include "clientnet/stock_requests.h"

namespace velk::bills {

enum class RedInkFound { kNone, kReversed, kPending, kUnknown };

struct RedInkCheck {
  RedInkFound found = RedInkFound::kUnknown;
  std::string pendingBill;        // kPending: the pending bill's 11-character number
  std::string pendingMaker;       //   and its maker's name
  clientnet::_NET_RESULT result;  // kUnknown: the failed read's answer
};

// reversed: the verified rows the red-ink bill reverses (one at least), as the page lists them:
// the rows of one bill, verified together.
RedInkCheck CheckRedInk(const clientnet::_NETSERVICE_PARA& para,
                        const std::vector<clientnet::_SAS_STOCKBILLREC>& reversed);

// Whether the pending rows hold a red-ink row of one of the verified rows that the reversal
// rows (a red-ink bill's, each with its ReverseId) reverse.
bool ListsRedInkOf(const std::vector<clientnet::_SAS_BILLROWREC>& pending,
                   const std::vector<clientnet::_SAS_BILLROWREC>& reversal);

}  // namespace velk::bills
