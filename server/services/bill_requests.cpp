// The bill family's handlers and the closed years three of them need attached: the history
// import reads the archive of the year its body names; the making of a red-ink bill reads
// whether the rows it reverses are reversed already, and their verification marks them, in
// the archives of their years.
#include "server/services/bill_requests.h"

#include "server/services/bill_lists.h"
#include "server/services/bill_making.h"
#include "server/services/reversal_target.h"
#include "server/services/stock_bill_lists.h"
#include "server/services/stock_summaries.h"
#include "server/services/stock_verification.h"
#include "wire/requests.h"

namespace velk::server {

void RegisterBillRequests(HandlerTable& table) {
  using namespace wire;
  table.AddReadingArchives(REQ_BILL_MAKE, HandleBillMake, BillMakeReversedYears);
  table.Add(REQ_BILL_DELETE, HandleBillDelete);
  table.Add(REQ_BILL_IMPORT_HISTORY, HandleBillImportHistory, BillImportArchives);
  table.AddRange(REQ_BILL_LIST, REQ_BILL_LIST_LAST, HandleBillList);
  table.Add(REQ_BILL_PENDING_LIST, HandleBillPendingList);
  table.Add(REQ_BILL_DETAIL, HandleBillDetail);
  table.Add(REQ_BILL_VERIFY, HandleBillVerify, ReversedYears);
  table.AddRange(REQ_STOCKBILL_LIST, REQ_STOCKBILL_LIST_LAST, HandleStockBillList);
  table.Add(REQ_STOCKBILL_DETAIL, HandleStockBillDetail);
  table.Add(REQ_STOCK_SUMMARY, HandleStockSummary);
  table.Add(REQ_CONSIGN_IN_SUMMARY, HandleConsignInSummary);
  table.Add(REQ_CONSIGN_OUT_SUMMARY, HandleConsignOutSummary);
}

}  // namespace velk::server
