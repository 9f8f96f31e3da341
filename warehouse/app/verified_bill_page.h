// Tab 7 of the warehouse client's sheet, "已核单据": the bill client's verified-bill page in its
// warehouse variant (no red-ink commands, the current storage area's rows, a maker-scope
// change queries at once, "ActivePage" 7 in [Dravel]).
#pragma once

#include <memory>

#include "platform/ui/property_page.h"
#include "warehouse/pages/dravel_context.h"

namespace velk::warehouse {

std::unique_ptr<ui::CPropertyPage> MakeVerifiedBillPage(DravelContext& context);

}  // namespace velk::warehouse
