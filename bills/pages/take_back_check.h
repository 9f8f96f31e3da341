// Whether a take-back whose answer never came took the bill off the server. The server
// deletes all rows of a bill or none (it refuses a bill one of whose rows is gone), so the
// bill was taken when none of its rows is listed any more, and was not when one still is.
// The check lists every maker's pending bills of the page's business type (31141-31161, the
// all-makers number); its own failure leaves the question open.
#pragma once

#include <string>
#include <vector>

#include "clientnet/bill_requests.h"
#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"

namespace velk::bills {

enum class TakeBackFound { kTaken, kNotTaken, kUnknown };

struct TakeBackCheck {
  TakeBackFound found = TakeBackFound::kUnknown;
  clientnet::_NET_RESULT result;  // the list's answer: its time stands for the lost one's
};

// rowIds: the 14-character ids of every row of the bill, as the take-back sent them.
TakeBackCheck CheckTakeBack(const clientnet::_NETSERVICE_PARA& para, int businessType,
                            const std::vector<std::string>& rowIds);

}  // namespace velk::bills
