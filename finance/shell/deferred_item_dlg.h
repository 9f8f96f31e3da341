// CDeferredItemDlg, "待摊费用和低值易耗品管理" (dialog 198): the deferred expenses and
// low-value consumables an owner holds, with their remaining amortisation months edited in
// place, and the deferred-item voucher buttons (start modes DEFERREDBUY ... DEFERREDLOSS).
// Controls, requests (50162, 50113) and behaviour: holding_register_dlg.h; columns, buttons
// and messages: holding_register.h. Opened by the main frame's command 32806.
#pragma once

#include "finance/shell/holding_register_dlg.h"

namespace velk::finance {

class CDeferredItemDlg : public CHoldingRegisterDlg {
 public:
  CDeferredItemDlg() : CHoldingRegisterDlg(DeferredItemRegister()) {}
};

}  // namespace velk::finance
