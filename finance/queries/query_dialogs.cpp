// See query_dialogs.h.
#include "finance/queries/query_dialogs.h"

#include <memory>

#include "finance/queries/balance_sheet_dlg.h"
#include "finance/queries/consign_stat_dlg.h"
#include "finance/queries/cur_account_stat_dlg.h"
#include "finance/queries/invt_sheet_dlg.h"
#include "finance/queries/invt_stat_dlg.h"
#include "finance/queries/profit_sheet_dlg.h"
#include "finance/queries/query_acc_book_dlg.h"
#include "finance/queries/query_bsrl_finance_dlg.h"
#include "finance/queries/query_memb_finance_dlg.h"
#include "finance/queries/receivable_search_dlg.h"
#include "finance/queries/salary_stat_dlg.h"
#include "finance/shell/command_registry.h"
#include "finance/shell/frame_commands.h"

namespace velk::finance {
namespace {

template <class Dialog>
void Register(int commandId) {
  RegisterFrameDialog(commandId, [](QWidget* frame) -> std::unique_ptr<ui::CDialog> {
    return std::make_unique<Dialog>(frame);
  });
}

}  // namespace

void RegisterQueryDialogs() {
  Register<CQueryAccBookDlg>(ID_QUERY_ACC_BOOK);
  Register<CCurAccountStatDlg>(ID_CUR_ACCOUNT_STAT);
  Register<CQueryBsRlFinanceDlg>(ID_QUERY_BSRL_FINANCE);
  Register<CQueryMembFinanceDlg>(ID_QUERY_MEMB_FINANCE);
  Register<CReceivableSearchDlg>(ID_RECEIVABLE_SEARCH);
  Register<CBalanceSheetDlg>(ID_BALANCE_SHEET);
  Register<CProfitSheetDlg>(ID_PROFIT_SHEET);
  Register<CSalaryStatDlg>(ID_SALARY_STAT);
  Register<CConsignInStatDlg>(ID_CONSIGN_IN_STAT);
  Register<CConsignOutStatDlg>(ID_CONSIGN_OUT_STAT);
  Register<CInvtStatDlg>(ID_INVT_STAT);
  Register<CInvtSheetDlg>(ID_INVT_SHEET);
}

}  // namespace velk::finance
