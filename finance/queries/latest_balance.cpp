// See latest_balance.h.
#include "finance/queries/latest_balance.h"

#include "clientnet/finsheet_requests.h"
#include "clientnet/ui/program_context.h"

namespace velk::finance {

// The request writes the closing sum back into the key. The status goes into the read before it is
// returned, so after a failure later calls on the same read return an empty answer at once.
LedgerBalanceAnswer LatestBalance(clientnet::QueryRead& read, int ledger, int memberId, int relationId) {
  if (!read.ok()) return {};
  clientnet::_FINSHEETLINE key;
  key.CountDate = FinDate();
  key.LedgerId = ledger;
  key.MemberId = memberId;
  key.BsRelationId = relationId;
  LedgerBalanceAnswer answer;
  const clientnet::_NET_RESULT r = clientnet::RequestFinSheetLatest(NetPara(), "CUR", &key);
  read.Take(r);
  answer.status = r.status;
  answer.closeSum = key.CloseSum;
  return answer;
}

}  // namespace velk::finance
