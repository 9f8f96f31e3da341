// See latest_balance.h.
#include "finance/queries/latest_balance.h"

#include "clientnet/finsheet_requests.h"
#include "clientnet/ui/program_context.h"

namespace velk::finance {

LedgerBalanceAnswer LatestBalance(int ledger, int memberId, int relationId) {
  clientnet::_FINSHEETLINE key;
  key.CountDate = FinDate();
  key.LedgerId = ledger;
  key.MemberId = memberId;
  key.BsRelationId = relationId;
  LedgerBalanceAnswer answer;
  answer.status = clientnet::RequestFinSheetLatest(NetPara(), "CUR", &key).status;
  answer.closeSum = key.CloseSum;
  return answer;
}

}  // namespace velk::finance
