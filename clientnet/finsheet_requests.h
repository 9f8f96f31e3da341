// Requests over the server's running financial sheet: expense details (50561), the sums of
// one sheet key over a period (50571), a member's expense sub-accounts with their sums
// (50572), the balances of the business relations on the seven current-account ledgers
// (50573), the cost of one goods record in one storage area (50581) and the latest sheet
// line of one key (50583).
//
// 50561: 22-byte body (from date, to date); 204-byte records.
// 50571: 80-byte body (year selector, period, the line's key); one 104-byte sums record.
// 50572: the 39-byte period query body with the member id; 231-byte records.
// 50573: 21-byte body (year selector, node style, node id); 161-byte records.
// 50581: 24-byte body (storage area, goods id); one 143-byte record, read only when the
//        status is exactly 1. The server refuses an unknown goods id.
// 50583: 64-byte body (the line's date and key); one 104-byte sums record.
// The sums record, also the tail of the records of 50572 and of the statements 50591 and
// 50595, is wire::_SHEET_FIGURES. The layouts are the server's own, in
// wire/finsheet_records.h and wire/relation_balance_records.h (50573, 50581).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"
#include "platform/text/field.h"

namespace velk::clientnet {

// One line of the financial sheet with the names of its key. A request that appends lines
// fills only the members its answer carries; the others stay empty or 0.
struct _FINSHEETLINE {
  std::string IdString;   // the finance queries' own text; no request fills it
  std::string CountDate;  // "YYYY-MM-DD"; for 50583 the date on or before which the line is wanted
  int LedgerId = 0;
  std::string LedgerName;
  int SubId = 0;
  std::string SubName;
  int MemberId = 0;
  std::string MemberName;
  int BsRelationId = 0;
  std::string BsRelationName;
  int InventoryId = 0;
  std::string InventoryName;
  std::string Model;
  std::string Unit;
  std::int64_t OpenAmount = 0;
  double OpenSum = 0;
  std::int64_t DebitAmount = 0;
  double DebitSum = 0;
  std::int64_t CreditAmount = 0;
  double CreditSum = 0;
  std::int64_t CloseAmount = 0;
  double CloseSum = 0;
};

struct _EXPENSE_ITEM {
  int MemberId = 0;
  std::string MemberName;
  int SubId = 0;
  std::string SubName;
  double DebitSum = 0;
};

// Closing balances of one business relation on the current-account ledgers.
struct _BSRLBALANCE_ITEM {
  int BsRelationId = 0;
  std::string BsRelationName;
  double Receivables = 0;       // 1122
  double Prepayments = 0;       // 1123
  double OtherReceivables = 0;  // 1221
  double Loans = 0;             // 2001
  double Payables = 0;          // 2202
  double AdvanceReceipts = 0;   // 2203
  double OtherPayables = 0;     // 2241
};

// The cost entry of a goods line in the goods voucher dialogs.
struct _GOODSCOSTLINE {
  int InventoryId = 0;
  std::string InventoryName;
  std::string InventoryModel;
  std::string InventoryUnit;
  double UnitCost = 0;
  std::uint8_t CostKnown = 0;     // 1 when a unit cost is known
  std::uint8_t CostEditable = 0;  // 1 when the user may type the unit cost
  // Not in the answer: the cost of the whole line when the dialog took it as the line's share
  // of a stock's value (finance/vouchers/stock_takings.h); none: quantity x UnitCost.
  std::optional<double> StockShare;
};

// Writes the eight quantities and sums of a sums record into the line.
void ReadSheetSums(const text::FieldReader& sums, _FINSHEETLINE& line);

_NET_RESULT RequestExpenseDetail(_NETSERVICE_PARA para, std::string_view fromDate, std::string_view toDate,
                                 std::vector<_EXPENSE_ITEM>* items);
// The line's key goes out; its sums come back into it when the answer holds them.
_NET_RESULT RequestFinSheetSums(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                std::string_view toDate, _FINSHEETLINE* line);
_NET_RESULT RequestExpenseSubAccSums(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                     std::string_view toDate, int memberId, std::vector<_FINSHEETLINE>* items);
_NET_RESULT RequestBsRlBalances(_NETSERVICE_PARA para, std::string_view selector, int nodeStyle, int nodeId,
                                std::vector<_BSRLBALANCE_ITEM>* items);
// Cost editable is 1 when cost known is 0, else 0.
_NET_RESULT RequestGoodsCost(_NETSERVICE_PARA para, std::string_view code, int storageArea, int goodsId,
                             _GOODSCOSTLINE* entry);
// The line's date and key go out; the latest line's sums come back into it.
_NET_RESULT RequestFinSheetLatest(_NETSERVICE_PARA para, std::string_view code, _FINSHEETLINE* line);

}  // namespace velk::clientnet
