// See query_dialogs.h.
#include "finance/queries/query_dialogs.h"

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

// Each call ties one dialog class to its main-frame command id, so the frame opens that dialog for
// the command; the ids are in frame_commands.h, and query_dialogs.h lists the pairs.
void RegisterQueryDialogs() {
  RegisterFrameDialogOf<CQueryAccBookDlg>(ID_QUERY_ACC_BOOK);
  RegisterFrameDialogOf<CCurAccountStatDlg>(ID_CUR_ACCOUNT_STAT);
  RegisterFrameDialogOf<CQueryBsRlFinanceDlg>(ID_QUERY_BSRL_FINANCE);
  RegisterFrameDialogOf<CQueryMembFinanceDlg>(ID_QUERY_MEMB_FINANCE);
  RegisterFrameDialogOf<CReceivableSearchDlg>(ID_RECEIVABLE_SEARCH);
  RegisterFrameDialogOf<CBalanceSheetDlg>(ID_BALANCE_SHEET);
  RegisterFrameDialogOf<CProfitSheetDlg>(ID_PROFIT_SHEET);
  RegisterFrameDialogOf<CSalaryStatDlg>(ID_SALARY_STAT);
  RegisterFrameDialogOf<CConsignInStatDlg>(ID_CONSIGN_IN_STAT);
  RegisterFrameDialogOf<CConsignOutStatDlg>(ID_CONSIGN_OUT_STAT);
  RegisterFrameDialogOf<CInvtStatDlg>(ID_INVT_STAT);
  // All twelve query dialogs are registered here, one per command; a dialog left out of this list
  // is not reached from the frame's menu.
  RegisterFrameDialogOf<CInvtSheetDlg>(ID_INVT_SHEET);
}

}  // namespace velk::finance
