// The finance queries' dialogs in the main frame's menu (command_registry.h): quorvel's main
// calls RegisterQueryDialogs before the frame is made.
//   32811 CQueryAccBookDlg       32849 CCurAccountStatDlg    32847 CQueryBsRlFinanceDlg
//   32848 CQueryMembFinanceDlg   32855 CReceivableSearchDlg
#pragma once

namespace velk::finance {

void RegisterQueryDialogs();

}  // namespace velk::finance
