// Tab 7 of the warehouse client's sheet, "已核单据": the verified-bill page both clients show
// (billcommon/verified_bill_page.h), here without red-ink commands, with the current storage
// area's rows, a maker-scope change that queries at once, "ActivePage" 7 in [Dravel] and the
// maker icons 136 to 138.
#pragma once

#include <memory>

#include "platform/ui/property_page.h"

namespace velk::warehouse {

std::unique_ptr<ui::CPropertyPage> MakeVerifiedBillPage();

}  // namespace velk::warehouse
