// The seven pending-bill pages by name, each CPendingBillPage with its kind fixed.
#pragma once

#include "warehouse/pages/pending_bill_page.h"

namespace velk::warehouse {

template <const PendingPageKind& Kind>
class CPendingKindPage : public CPendingBillPage {
 public:
  explicit CPendingKindPage(DravelContext& context) : CPendingBillPage(Kind, context) {}
};

using CPendingPBillPage = CPendingKindPage<kPendingPBill>;
using CPendingDBillPage = CPendingKindPage<kPendingDBill>;
using CPendingSMBillPage = CPendingKindPage<kPendingSMBill>;
using CPendingPLBillPage = CPendingKindPage<kPendingPLBill>;
using CPendingCIBillPage = CPendingKindPage<kPendingCIBill>;
using CPendingCOBillPage = CPendingKindPage<kPendingCOBill>;
using CPendingABillPage = CPendingKindPage<kPendingABill>;

}  // namespace velk::warehouse
