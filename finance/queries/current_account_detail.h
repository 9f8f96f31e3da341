// What lies behind one of a business partner's current-account figures, as the partner
// finance query and the current-account statistics open it (both the same way):
//   receivables (1122)      the receivable sheet "[应收帐款-<partner>]" on its detail page
//   another of the seven    its detail ledger (50585 on "CUR") in the account detail
//                           browser, "[<ledger>-<partner>]明细帐", on the ledger's side
//   the total               every current account together (50587), "<partner>的往来帐目明细合计",
//                           debit side
// A request that fails shows the server's text ("提示") and nothing opens; any other answer
// opens the browser (a partner without lines sees its opening alone, or an empty list).
#pragma once

#include <string>

class QWidget;

namespace velk::finance {

// ledgerIndex: 0 to 6 the current-account ledgers in table order (ledger_sides.h), 7 the
// total.
void OpenCurrentAccountDetail(QWidget* parent, int partnerId, const std::string& partnerName, int ledgerIndex);

}  // namespace velk::finance
