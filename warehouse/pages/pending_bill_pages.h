// The seven pending-bill pages by name, each CPendingBillPage with its kind fixed.
#pragma once

#include "platform/ui/property_sheet.h"
#include "warehouse/pages/pending_bill_page.h"

namespace velk::warehouse {

template <const PendingPageKind& Kind>
class CPendingKindPage : public CPendingBillPage {
 public:
  CPendingKindPage() : CPendingBillPage(Kind) {}
};

using CPendingPBillPage = CPendingKindPage<kPendingPBill>;
using CPendingDBillPage = CPendingKindPage<kPendingDBill>;
using CPendingSMBillPage = CPendingKindPage<kPendingSMBill>;
using CPendingPLBillPage = CPendingKindPage<kPendingPLBill>;
using CPendingCIBillPage = CPendingKindPage<kPendingCIBill>;
using CPendingCOBillPage = CPendingKindPage<kPendingCOBill>;
using CPendingABillPage = CPendingKindPage<kPendingABill>;

// Adds the seven pages in the order of the sheet's first tabs, 待核购入 to 待核调拨.
inline void AddPendingBillPages(ui::CPropertySheet& sheet) {
  sheet.AddPage(new CPendingPBillPage);
  sheet.AddPage(new CPendingDBillPage);
  sheet.AddPage(new CPendingSMBillPage);
  sheet.AddPage(new CPendingPLBillPage);
  sheet.AddPage(new CPendingCIBillPage);
  sheet.AddPage(new CPendingCOBillPage);
  sheet.AddPage(new CPendingABillPage);
}

}  // namespace velk::warehouse
