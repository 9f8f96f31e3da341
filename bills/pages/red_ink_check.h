// Whether a red-ink bill of the same verified rows is already stored. A red-ink bill is stored
// as a pending bill of its type, its rows naming the verified rows they reverse (ReverseId),
// and stays pending until the warehouse verifies it; the server refuses to verify a second
// reversal of a row, so a second red-ink bill would only stay behind as a stray pending bill.
// The check lists every maker's pending bills of the type (31141-31161, the all-makers number),
// so that a red-ink bill whose save got no answer is found before another is made; its own
// failure leaves the question open.
#pragma once

#include <string>
#include <vector>

#include "clientnet/bill_requests.h"
#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"

namespace velk::bills {

enum class RedInkFound { kNone, kPending, kUnknown };

struct RedInkCheck {
  RedInkFound found = RedInkFound::kUnknown;
  std::string pendingBill;        // kPending: the pending bill's 11-character number
  clientnet::_NET_RESULT result;  // the list's answer
};

// reversal: the red-ink bill's rows (one at least), each with the verified row it reverses.
RedInkCheck CheckRedInk(const clientnet::_NETSERVICE_PARA& para,
                        const std::vector<clientnet::_SAS_BILLROWREC>& reversal);

}  // namespace velk::bills
