// CFixedAssetDlg, "固定资产管理" (dialog 197): the fixed assets an owner holds, with their
// remaining depreciation months and salvage value edited in place, and the asset voucher
// buttons (start modes FIXEDASSETBUY ... FIXEDASSETRENEW). Controls, requests (50161, 50112)
// and behaviour: holding_register_dlg.h; columns, buttons and messages: holding_register.h.
// Opened by the main frame's command 32905.
#pragma once

#include "finance/shell/holding_register_dlg.h"

namespace velk::finance {

class CFixedAssetDlg : public CHoldingRegisterDlg {
 public:
  CFixedAssetDlg() : CHoldingRegisterDlg(FixedAssetRegister()) {}
};

}  // namespace velk::finance
