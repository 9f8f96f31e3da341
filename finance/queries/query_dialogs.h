// The finance queries' dialogs in the main frame's menu (command_registry.h): quorvel's main
// calls RegisterQueryDialogs before the frame is made.
//   32811 CQueryAccBookDlg       32849 CCurAccountStatDlg    32847 CQueryBsRlFinanceDlg
//   32848 CQueryMembFinanceDlg   32855 CReceivableSearchDlg
//   32833 CBalanceSheetDlg       32856 CProfitSheetDlg       32813 CSalaryStatDlg
//   32852 CConsignInStatDlg      32853 CConsignOutStatDlg    32854 CInvtStatDlg
//   32851 CInvtSheetDlg
#pragma once

namespace velk::finance {

void RegisterQueryDialogs();

}  // namespace velk::finance
