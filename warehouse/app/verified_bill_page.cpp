// Tab 7 of the warehouse client's sheet; see verified_bill_page.h.
#include "warehouse/app/verified_bill_page.h"

#include "billcommon/verified_bill_page.h"
#include "warehouse/pages/dravel_context.h"
#include "warehouse/verify/warehouse_icons.h"

namespace velk::warehouse {

// Builds the shared verified-bill page with the warehouse client's settings and passes ownership
// of it to the caller.
std::unique_ptr<ui::CPropertyPage> MakeVerifiedBillPage() {
  // The storage area is read through a lambda each time it is asked for, not captured once here,
  // so an area switched in Dravel() changes which rows the next query lists.
  return std::make_unique<billcommon::CVerifiedBillPage>(
      billcommon::VerifiedPageSetup{.activePage = "7",
                                    .makerIcons = kDravelMemberIcons,
                                    .openDialogs = Dravel().openDialogs,
                                    .storageArea = [] { return Dravel().storageAreaId; },
                                    .scopeChangeQueries = true});
}

}  // namespace velk::warehouse
