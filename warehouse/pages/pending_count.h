// The number of bill rows of a pending page's kind that await verification in the storage
// area worked in (request 31181), which the sheet and the page put in the page's tab
// (TabText, pending_rows.h); nothing when the server did not give it.
#pragma once

#include <optional>

#include "warehouse/pages/pending_page_kinds.h"

namespace velk::warehouse {

std::optional<int> CountPendingRows(const PendingPageKind& kind);

}  // namespace velk::warehouse
