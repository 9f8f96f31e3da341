// Statements and searches of the finance client: the balance sheet (50591), the income
// statement (50593), overdue receivables (50594) and the financial stock statistics per
// goods (50595). Each carries its year selector in the body; the header's data-set code
// stays empty. A request fills only the members of _FINSHEETLINE that its answer carries.
//
// 50591: 16-byte body (selector, date); 121-byte records: ledger, sub-account, the sums.
// 50593: 43-byte body (selector, period, member node id and style); 73-byte records:
//        ledger, sub-account and the four money sums (no quantities).
// 50594: 31-byte body (selector, days, minimum money); 406-byte receivable records.
// 50595: 55-byte body (selector, period, storage area, goods node id and style); 229-byte
//        records: the goods and the sums on ledger 1405.
#pragma once

#include <string_view>
#include <vector>

#include "clientnet/finsheet_requests.h"
#include "clientnet/ledger_book_requests.h"
#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"

namespace velk::clientnet {

#pragma pack(push, 1)
struct _BALANCESHEET_BODY {
  char Selector[5];  // 0
  char Date[11];     // 5
};
struct _BALANCESHEET_WIRE {
  char LedgerId[5];  //  0
  char SubId[12];    //  5
  char Sums[104];    // 17: _SHEETSUMS_WIRE
};
struct _INCOMESTATEMENT_BODY {
  char Selector[5];     //  0
  char FromDate[11];    //  5
  char ToDate[11];      // 16
  char MemberId[12];    // 27
  char MemberStyle[4];  // 39
};
struct _INCOMESTATEMENT_WIRE {
  char LedgerId[5];    //  0
  char SubId[12];      //  5
  char OpenSum[14];    // 17
  char DebitSum[14];   // 31
  char CreditSum[14];  // 45
  char CloseSum[14];   // 59
};
struct _OVERDUERECEIVABLES_BODY {
  char Selector[5];   //  0
  char Days[12];      //  5
  char MinMoney[14];  // 17
};
struct _GOODSMONEYSUMMARY_BODY {
  char Selector[5];      //  0
  char FromDate[11];     //  5
  char ToDate[11];       // 16
  char SubId[12];        // 27: storage area
  char InventoryId[12];  // 39
  char InvtStyle[4];     // 51
};
struct _GOODSMONEYSUMMARY_WIRE {
  char InventoryId[12];    //   0
  char InventoryName[51];  //  12
  char Model[51];          //  63
  char Unit[11];           // 114
  char Sums[104];          // 125: _SHEETSUMS_WIRE
};
#pragma pack(pop)
static_assert(sizeof(_BALANCESHEET_BODY) == 16);
static_assert(sizeof(_BALANCESHEET_WIRE) == 121);
static_assert(sizeof(_INCOMESTATEMENT_BODY) == 43);
static_assert(sizeof(_INCOMESTATEMENT_WIRE) == 73);
static_assert(sizeof(_OVERDUERECEIVABLES_BODY) == 31);
static_assert(sizeof(_GOODSMONEYSUMMARY_BODY) == 55);
static_assert(sizeof(_GOODSMONEYSUMMARY_WIRE) == 229);

_NET_RESULT RequestBalanceSheet(_NETSERVICE_PARA para, std::string_view selector, std::string_view date,
                                std::vector<_FINSHEETLINE>* lines);
_NET_RESULT RequestIncomeStatement(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                   std::string_view toDate, int memberNodeId, int memberNodeStyle,
                                   std::vector<_FINSHEETLINE>* lines);
_NET_RESULT RequestOverdueReceivables(_NETSERVICE_PARA para, std::string_view selector, int days,
                                      double minimumMoney, std::vector<_RECEIVABLE_ITEM>* items);
_NET_RESULT RequestGoodsMoneySummary(_NETSERVICE_PARA para, std::string_view selector, int storageArea,
                                     int goodsNodeStyle, int goodsNodeId, std::string_view fromDate,
                                     std::string_view toDate, std::vector<_FINSHEETLINE>* lines);

}  // namespace velk::clientnet
