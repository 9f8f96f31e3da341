// The report under the partner and member finance queries' tabs, asked for and shown:
// the columns of the report, then its rows (trade_report_rows.h) from the request the
// report and the "按商品合并项" check box choose:
//   partner goods sales      50543 per goods, 50544 per voucher line
//   partner goods purchases  50545 per goods, 50546 per voucher line
//   member goods sales       50547 per goods, 50548 per voucher line
//   member customer sales    50549 (the check box does not apply)
// A failed request leaves the rows empty without a message.
#pragma once

#include <string>

namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::finance {

enum class TradeReport { kPartnerSales, kPartnerPurchases, kMemberSales, kMemberCustomers };

struct TradeQuery {
  std::string year, from, to;
  int id = 0;          // the partner or member
  bool merged = true;  // one row per goods
};

// Puts the report's columns; then, when `query` is given, asks for and appends its rows.
void FillTradeReport(clientui::CListCtrlEx* list, TradeReport report, const TradeQuery* query);

}  // namespace velk::finance
