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
// Layouts: wire/statement_records.h, wire/receivable_records.h (50594) and
// wire/goods_money_records.h (50595).
#pragma once

#include <string_view>
#include <vector>

#include "clientnet/finsheet_requests.h"
#include "clientnet/ledger_book_requests.h"
#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"

namespace velk::clientnet {

_NET_RESULT RequestBalanceSheet(_NETSERVICE_PARA para, std::string_view selector, std::string_view date,
                                std::vector<_FINSHEETLINE>* lines);
_NET_RESULT RequestIncomeStatement(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                   std::string_view toDate, int memberNodeId, int memberNodeStyle,
                                   std::vector<_FINSHEETLINE>* lines);
_NET_RESULT RequestOverdueReceivables(_NETSERVICE_PARA para, std::string_view selector, int days, double minimumMoney,
                                      std::vector<_RECEIVABLE_ITEM>* items);
_NET_RESULT RequestGoodsMoneySummary(_NETSERVICE_PARA para, std::string_view selector, int storageArea,
                                     int goodsNodeStyle, int goodsNodeId, std::string_view fromDate,
                                     std::string_view toDate, std::vector<_FINSHEETLINE>* lines);

}  // namespace velk::clientnet
