// Tab 7 of the warehouse client's sheet; see verified_bill_page.h.
#include "warehouse/app/verified_bill_page.h"

#include "billcommon/verified_bill_page.h"
#include "warehouse/pages/dravel_settings.h"
#include "warehouse/verify/warehouse_icons.h"

namespace velk::warehouse {

std::unique_ptr<ui::CPropertyPage> MakeVerifiedBillPage(DravelContext& context) {
  return std::make_unique<billcommon::CVerifiedBillPage>(billcommon::VerifiedPageSetup{
      .session = context.session,
      .settingsFile = context.settingsFile,
      .section = kDravelSection,
      .activePage = "7",
      .makerIcons = kDravelMemberIcons,
      .openDialogs = context.openDialogs,
      .storageArea = [&context] { return context.storageAreaId; },
      .scopeChangeQueries = true});
}

}  // namespace velk::warehouse
