// The bill requests of the bill and warehouse clients: making a bill (31101), deleting a
// pending bill (31121), bringing a closed year's records over for a red-ink bill (31131), the
// pending rows of a business type (31141 to 31161), the warehouse's count of pending rows
// (31181), pending rows by id (31182) and their verification into stock (32101), and the
// verified rows of a period (32141 to 32164). A bill travels and is held as its rows: every row repeats the bill's head
// (person in charge, maker, type, relation, payment mode, summary), and a bill that is sent
// takes its head from its first row.
//
// 31101: 157-byte head from row 0, then 131 bytes per row. No rows: -3110101 "单据明细不能为空！",
//        nothing sent. A money text of 14 or more characters, or one that is no amount with
//        two decimals (money_text.h): -1 "金额超出允许的范围！", nothing sent (a cut amount is
//        another amount). Status and message only.
// 31121: 12-byte count, then 15 bytes per row id (also sent with no ids). Status only.
// 31131: 41-byte head (count, the year = the first four characters of row 0's ReverseId,
//        person in charge and relation of row 0), then 24 bytes per row (storage area,
//        goods). No rows: -3113101 "单据明细不能为空！", nothing sent.
// 31141-31161: 28-byte body (maker, type, storage area); 636-byte _BILLLIST_ROW records,
//        in row-id order. The number: a base per type (1 31141, 2 31144, 3 31147, 4 31150,
//        5 31153, 6 31156, 9 31159) plus 0 for the user's own bills, 1 for another maker's,
//        2 for every maker (0). Types 7 and 8 are listed with 1 and 2; they and any other
//        type send request number 0, which the server refuses with -99.
// 31181: 16-byte body (type, storage area; 0 every area); the answer's 12-byte body is the
//        count of pending rows (not bills); 1 counts 1 and 7, 2 counts 2 and 8.
// 31182: 12-byte count, then 15 bytes per row id (27 bytes for one row); 636-byte
//        _BILLLIST_ROW records of the rows that still exist, in row-id order. The server
//        refuses a count below 1 with -3118201.
// 32101: 12-byte count, 12-byte verifier (the signed-in member), then 15 bytes per row id
//        (39 bytes for one row). Status only; the server verifies in body order.
// 32141-32164: 62-byte body (period, type, storage area, maker, page), data-set code the
//        year's; the answer is the page served and the page count (12 bytes each), then
//        728-byte _STOCKBILLLIST_ROW records. The number: 32141 + 3k + m, k 0 for every
//        type, the type for 1 to 6, 7 for type 9; m as above. Types 7, 8 and above 9: 0.
//        A status of 0 or below sets page and page count to 0.
// Layouts: wire/bill_records.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"
#include "clientnet/stock_requests.h"

namespace velk::clientnet {

// A row of a bill that is not yet verified into stock (and, while it is composed in an
// editor, a row without its BillId).
struct _SAS_BILLROWREC {
  std::string BillId;  // 11-digit bill number and 3-digit row number; empty in a new row
  int OpStyle = 0;     // the member in charge of the business ("经办")
  int OpId = 0;
  std::string OpName;
  int MakerStyle = 0;  // the member who made the bill
  int MakerId = 0;
  std::string MakerName;
  std::string MakeTime;  // "YYYY-MM-DD hh:mm:ss", the server's
  int BusinessType = 0;  // wire::BT_*
  int BsRlId = 0;        // business relation, 0 for none
  std::string BsRlName;
  int PaymentMode = 0;   // wire::PAY_* (trade bills)
  std::string Descript;  // summary of the bill
  int ActionType = 0;    // wire::ACT_IN, ACT_OUT, or 3 in a consigned-goods trade bill
  int SubId = 0;         // storage area (sub-account of ledger 1405)
  std::string AccountName;
  int InvtId = 0;
  std::string InvtName;
  std::string InvtModel;
  std::string InvtUnit;
  std::string Remark;
  int Amount = 0;          // quantity; negative in a red-ink row
  std::string SumofMoney;  // "%-.2f" text; empty in bills that carry no money
  std::string ReverseId;   // the 15-digit verified row a red-ink row reverses; else empty

  bool operator==(const _SAS_BILLROWREC&) const = default;
};

inline constexpr const char* kNoBillRowsText = "单据明细不能为空！";
inline constexpr int kBillMakeNoRowsStatus = -3110101;
inline constexpr int kBillImportNoRowsStatus = -3113101;

// The request numbers the two lists send (0 for a type without one).
int BillListRequestNo(const _NETSERVICE_PARA& para, int makerId, int businessType);
int StockBillListRequestNo(const _NETSERVICE_PARA& para, int makerId, int businessType);

_NET_RESULT RequestBillMake(_NETSERVICE_PARA para, const std::vector<_SAS_BILLROWREC>* rows);
_NET_RESULT RequestBillDelete(_NETSERVICE_PARA para, const std::vector<std::string>* rowIds);
_NET_RESULT RequestBillImportHistory(_NETSERVICE_PARA para, const std::vector<_SAS_BILLROWREC>* rows);
// Appends the rows read; the status is their number.
_NET_RESULT RequestBillList(_NETSERVICE_PARA para, int makerId, int businessType, int subId,
                            std::vector<_SAS_BILLROWREC>* rows);
// `page` is the page wanted (1 the first) and, on return, the page served.
_NET_RESULT RequestStockBillList(_NETSERVICE_PARA para, std::string_view code, std::string_view fromDate,
                                 std::string_view toDate, int businessType, int subId, int makerId, int* page,
                                 int* pageCount, std::vector<_SAS_STOCKBILLREC>* rows);

// The warehouse client's three. `count` is written on every path: the server's count on
// success, -1 otherwise (a status of 0 included).
_NET_RESULT RequestBillPendingList(_NETSERVICE_PARA para, std::uint8_t businessType, int subId, int* count);
// Sends every id of `rowIds`; appends the rows that came back (the caller empties `rows`).
_NET_RESULT RequestBillDetail(_NETSERVICE_PARA para, const std::vector<std::string>* rowIds,
                              std::vector<_SAS_BILLROWREC>* rows);
// Verifies the rows into stock in the name of the connection record's member.
_NET_RESULT RequestBillVerify(_NETSERVICE_PARA para, const std::vector<std::string>* rowIds);

// One _BILLLIST_ROW record (31141 to 31161, and 31182 of the warehouse client).
_SAS_BILLROWREC ReadBillRow(const text::FieldReader& record);

}  // namespace velk::clientnet
