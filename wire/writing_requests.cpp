// The requests that change the books; see writing_requests.h.
#include "wire/writing_requests.h"

#include <algorithm>

#include "wire/requests.h"

namespace velk::wire {
namespace {

// Order carries no meaning here, since lookups scan the whole array; a number listed twice would
// still give the same answer in ChangesData but would appear twice in the span.
constexpr int kWritingRequests[] = {
    REQ_MEMBER_CREATE,    REQ_MEMBER_RENAME,       REQ_MEMBER_MOVE,     REQ_MEMBER_DELETE,   REQ_EMPL_COMM_ADD,
    REQ_EMPL_COMM_DELETE, REQ_BSRL_CREATE,         REQ_BSRL_SET_CHARGE, REQ_BSRL_DIR_CREATE, REQ_BSRL_RENAME,
    REQ_BSRL_UPDATE,      REQ_BSRL_MOVE,           REQ_BSRL_DELETE,     REQ_INVT_CREATE,     REQ_INVT_DIR_CREATE,
    REQ_INVT_DIR_RENAME,  REQ_INVT_UPDATE,         REQ_INVT_MOVE,       REQ_INVT_DELETE,     REQ_BILL_MAKE,
    REQ_BILL_DELETE,      REQ_BILL_IMPORT_HISTORY, REQ_BILL_VERIFY,     REQ_SUBACC_CREATE,   REQ_SUBACC_UPDATE,
    REQ_ASSET_UPDATE,     REQ_DEFERRED_UPDATE,     REQ_SUBACC_DELETE,   REQ_OPENING_ADD,     REQ_ESTABLISH_ACCOUNTS,
    REQ_OPENING_DELETE,   REQ_VOUCHER_SAVE,        REQ_NEXT_FIN_DAY,    REQ_SETTLE_START,
};

}  // namespace

// The span views the static array, so it stays valid for the whole run and gives read-only access.
std::span<const int> RequestsThatChangeData() { return kWritingRequests; }

bool ChangesData(int requestNo) {
  // Linear scan of the 34 entries; any number not listed, including zero or negatives, gives
  // false.
  return std::find(std::begin(kWritingRequests), std::end(kWritingRequests), requestNo) != std::end(kWritingRequests);
}

}  // namespace velk::wire
