// Stock requests of the finance client: the verified stock-bill lines awaiting posting into
// vouchers (32181), the stock movement summary (32183) and the consignment summaries of goods
// received (32184) and consigned out (32185). The bill and warehouse clients share these
// bodies and records.
//
// 32181: 4-byte body, the bill type; 708-byte records (SumofMoney stays the server's text).
// 32183: 50-byte body; 269-byte records, one per goods.
// 32184, 32185: 66-byte body; 236-byte records, one per business relation and goods. The
//        server refuses a start date later than the end date.
// Selection: a storage area of 0 or less takes every area; a goods or relation style of 32
// or more takes that one record, a lower style the subtree below that directory (relation
// style 2: the relations of that member in charge).
// Layouts: wire/bill_records.h; 32181 sends each _STOCKBILLLIST_ROW without its last two
// fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"
#include "platform/text/field.h"

namespace velk::clientnet {

// A line of a verified stock bill.
struct _SAS_STOCKBILLREC {
  std::string BillId;  // 12-character verified bill number followed by the 3-digit row number
  std::string VerifyTime;
  int VerifyStyle = 0;
  int VerifyId = 0;
  std::string VerifyName;  // the warehouse keeper who verified the bill
  int OpStyle = 0;
  int OpId = 0;
  std::string OpName;  // the member in charge
  int MakerStyle = 0;
  int MakerId = 0;
  std::string MakerName;
  std::string MakeTime;
  int BusinessType = 0;
  int BsRlId = 0;
  std::string BsRlName;
  int PaymentMode = 0;
  std::string Descript;
  int ActionType = 0;  // 1 goods into the storage area SubId, 2 out of it
  int SubId = 0;
  std::string AccountName;
  int InvtId = 0;
  std::string InvtName;
  std::string InvtModel;
  std::string InvtUnit;
  std::string Remark;
  int Amount = 0;          // negative in red-ink bills
  std::string SumofMoney;  // "%-.2f" as the server wrote it
  int IsReversed = 0;      // non-zero once a red-ink bill reversed the row (not sent by 32181)
  std::string ReverseId;   // of a red-ink row: the row it reversed (not sent by 32181)
};

struct _STOCKSUMMARY_ITEM {
  int LeadId = 0;        // not filled by request 32183
  std::string LeadName;  // not filled by request 32183
  int InventoryId = 0;
  std::string InventoryName;
  std::string Model;
  std::string Unit;
  std::int64_t SOpen = 0, SPurchase = 0, SSell = 0, SMerge = 0, SSplit = 0, SGain = 0, SLost = 0;
  std::int64_t SConsignmentOut = 0, SConsignmentIn = 0, SAllocIn = 0, SAllocOut = 0, SClose = 0;
};

// 32184 fills the quantities of goods received on consignment, 32185 those of goods
// consigned out; the others stay 0.
struct _CONSIGNSUMMARY_ITEM {
  int BsRelationId = 0;
  std::string BsRelationName;
  int LeadId = 0;        // not filled by these requests
  std::string LeadName;  // not filled by these requests
  int InventoryId = 0;
  std::string InventoryName;
  std::string Model;
  std::string Unit;
  std::int64_t OpenReceived = 0, OpenConsigned = 0;
  std::int64_t DebitReceived = 0, DebitConsigned = 0;
  std::int64_t CreditReceived = 0, CreditConsigned = 0;
  std::int64_t CloseReceived = 0, CloseConsigned = 0;
};

// One _STOCKBILLLIST_ROW record; a record cut before IsReversed (32181) reads those as empty.
_SAS_STOCKBILLREC ReadStockBillRow(const text::FieldReader& record);

_NET_RESULT RequestStockBillDetail(_NETSERVICE_PARA para, std::string_view code, int billType,
                                   std::vector<_SAS_STOCKBILLREC>* lines);
_NET_RESULT RequestStockSummary(_NETSERVICE_PARA para, std::string_view code, int storageArea, int goodsStyle,
                                int goodsId, std::string_view startDate, std::string_view endDate,
                                std::vector<_STOCKSUMMARY_ITEM>* items);
_NET_RESULT RequestConsignInSummary(_NETSERVICE_PARA para, std::string_view code, int relationStyle, int bsRelationId,
                                    int storageArea, int goodsStyle, int goodsId, std::string_view startDate,
                                    std::string_view endDate, std::vector<_CONSIGNSUMMARY_ITEM>* items);
_NET_RESULT RequestConsignOutSummary(_NETSERVICE_PARA para, std::string_view code, int relationStyle, int bsRelationId,
                                     int storageArea, int goodsStyle, int goodsId, std::string_view startDate,
                                     std::string_view endDate, std::vector<_CONSIGNSUMMARY_ITEM>* items);

}  // namespace velk::clientnet
