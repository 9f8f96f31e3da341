// See current_account_detail.h.
#include "finance/queries/current_account_detail.h"

#include <vector>

#include "clientnet/ledger_book_requests.h"
#include "clientnet/ui/net_result_box.h"
#include "clientnet/ui/program_context.h"
#include "finance/queries/account_book_key.h"
#include "finance/queries/browse_acc_detail_dlg.h"
#include "finance/queries/ledger_sides.h"
#include "finance/queries/receivable_sheet.h"

namespace velk::finance {

// Opens the view behind one current-account figure. Index 0 runs the receivable sheet modally.
// Indexes 1 to 6 fetch that ledger's detail book on "CUR", and index kCurrentAccountLedgers
// fetches the partner's combined detail. Both fetches pass the opening amount, opening sum and
// lines to the account detail browser in money layout.
void OpenCurrentAccountDetail(QWidget* parent, int partnerId, const std::string& partnerName, int ledgerIndex) {
  // Indexes outside 0 to kCurrentAccountLedgers open nothing; the upper bound itself is the total,
  // so it is allowed.
  if (ledgerIndex < 0 || ledgerIndex > kCurrentAccountLedgers) return;
  if (ledgerIndex == 0) {
    const CurrentAccountLedger& receivables = CurrentAccountLedgerTable()[0];
    // For example, ledger text 应收帐款 and partner A give the title "[应收帐款-A]".
    CReceivableSheet sheet("[" + std::string(receivables.text) + "-" + partnerName + "]", parent, 0,
                           CurrentAccountNode(partnerId, receivables.ledgerId));
    sheet.DoModal();
    return;
  }
  int openAmount = 0;
  double openSum = 0;
  std::vector<clientnet::_LEDGERDETAIL_ITEM> lines;
  std::string title;
  // The total stays on the debit side; only a single ledger takes its own side from the table.
  int side = SIDE_DEBIT;
  clientnet::_NET_RESULT result;
  if (ledgerIndex == kCurrentAccountLedgers) {
    result = clientnet::RequestBsRlAccountDetail(NetPara(), partnerId, &openAmount, &openSum, &lines);
    title = partnerName + "的往来帐目明细合计";
  } else {
    const CurrentAccountLedger& ledger = CurrentAccountLedgerTable()[ledgerIndex];
    result = clientnet::RequestLedgerDetailBook(NetPara(), "CUR", CurrentAccountNode(partnerId, ledger.ledgerId),
                                                &openAmount, &openSum, &lines);
    title = "[" + std::string(ledger.text) + "-" + partnerName + "]明细帐";
    side = ledger.side;
  }
  // A failed request shows its message and opens nothing; any other result opens the browser, even
  // with no lines.
  if (clientui::ShowIfFailed(parent, result)) return;
  // The browser gets a pointer to lines, which stays valid because DoModal returns before this
  // function does.
  CBrowseAccDetailDlg browser(parent, title, openAmount, openSum, &lines, side, BookLayout::kMoney);
  browser.DoModal();
}

}  // namespace velk::finance
