// The count of a pending page's rows; see pending_count.h.
#include "warehouse/pages/pending_count.h"

#include <cstdint>

#include "clientnet/bill_requests.h"
#include "warehouse/pages/dravel_context.h"

namespace velk::warehouse {

std::optional<int> CountPendingRows(const PendingPageKind& kind) {
  int count = -1;
  const clientnet::_NET_RESULT r = clientnet::RequestBillPendingList(
      NetPara(), static_cast<std::uint8_t>(kind.businessType), Dravel().storageAreaId, &count);
  if (r.status <= 0 || count < 0) return std::nullopt;
  return count;
}

}  // namespace velk::warehouse
