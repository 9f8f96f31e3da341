// Tab 7 of the warehouse client's sheet; see verified_bill_page.h.
#include "warehouse/app/verified_bill_page.h"

#include "bills/pages/invt_bill_page.h"

namespace velk::warehouse {

std::unique_ptr<ui::CPropertyPage> MakeVerifiedBillPage(DravelContext& context) {
  return std::make_unique<bills::CInvtBillPage>(bills::WarehouseInvtPage{
      context.session, context.settingsFile, &context.openMemberPicker, [&context] { return context.storageAreaId; }});
}

}  // namespace velk::warehouse
