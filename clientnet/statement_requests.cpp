// Statement and summary requests; layouts in wire/statement_records.h,
// wire/receivable_records.h (50594) and wire/goods_money_records.h (50595).
#include "clientnet/statement_requests.h"

#include "clientnet/record_parts.h"
#include "clientnet/request_call.h"
#include "wire/goods_money_records.h"
#include "wire/receivable_records.h"
#include "wire/requests.h"
#include "wire/statement_records.h"

namespace velk::clientnet {

_NET_RESULT RequestBalanceSheet(_NETSERVICE_PARA para, std::string_view selector, std::string_view date,
                                std::vector<_FINSHEETLINE>* lines) {
  using B = wire::_BALANCE_SHEET_BODY;
  RecordWriter<B> body;
  // The selector goes in the Year field; the header's data-set code stays empty because "" is
  // passed.
  body.Text(&B::Year, selector).Text(&B::Date, date);
  Answer a = CallServer(para, "", wire::REQ_BALANCE_SHEET, body.Body());
  using W = wire::_LEDGER_FIGURES_ROW;
  // Records start at the body's beginning (head 0). The status becomes the number of records
  // counted, and a null lines pointer gives that count without appending.
  AppendRecords<W>(a, 0, lines, [](const RecordReader<W>& r) {
    _FINSHEETLINE line;
    line.LedgerId = r.Int(&W::LedgerId);
    line.SubId = r.Int(&W::SubId);
    // The sums sit in a nested figures block read by ReadSheetSums; LedgerId and SubId come before
    // it.
    ReadSheetSums(r.Nested(&W::Figures).fields(), line);
    return line;
  });
  return a.result;
}

_NET_RESULT RequestIncomeStatement(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                   std::string_view toDate, int memberNodeId, int memberNodeStyle,
                                   std::vector<_FINSHEETLINE>* lines) {
  using B = wire::_INCOME_STATEMENT_BODY;
  RecordWriter<B> body;
  // WriteYearPeriod returns the writer, so the member id and style chain onto it.
  WriteYearPeriod(body, selector, fromDate, toDate).Int(&B::MemberId, memberNodeId).Int(&B::Style, memberNodeStyle);
  Answer a = CallServer(para, "", wire::REQ_INCOME_STATEMENT, body.Body());
  using W = wire::_INCOME_STATEMENT_ROW;
  AppendRecords<W>(a, 0, lines, [](const RecordReader<W>& r) {
    _FINSHEETLINE line;
    line.LedgerId = r.Int(&W::LedgerId);
    line.SubId = r.Int(&W::SubId);
    // Income rows carry only the four money sums; the line's other members keep their defaults.
    line.OpenSum = r.Amount(&W::OpenSum);
    line.DebitSum = r.Amount(&W::DSum);
    line.CreditSum = r.Amount(&W::CSum);
    line.CloseSum = r.Amount(&W::CloseSum);
    return line;
  });
  return a.result;
}

_NET_RESULT RequestOverdueReceivables(_NETSERVICE_PARA para, std::string_view selector, int days, double minimumMoney,
                                      std::vector<_RECEIVABLE_ITEM>* items) {
  using B = wire::_OVERDUE_RECEIVABLES_BODY;
  RecordWriter<B> body;
  // The minimum money may not fit its field: Body() then gives nothing and CallServer refuses with
  // status -1 before anything is sent.
  body.Text(&B::Year, selector).Int(&B::Days, days).Money(&B::MinMoney, minimumMoney);
  Answer a = CallServer(para, "", wire::REQ_OVERDUE_RECEIVABLES, body.Body());
  using W = wire::_RECEIVABLE_ROW;
  // Each receivable row is handed whole to ReadReceivableItem as its field reader.
  AppendRecords<W>(a, 0, items, [](const RecordReader<W>& r) { return ReadReceivableItem(r.fields()); });
  return a.result;
}

_NET_RESULT RequestGoodsMoneySummary(_NETSERVICE_PARA para, std::string_view selector, int storageArea,
                                     int goodsNodeStyle, int goodsNodeId, std::string_view fromDate,
                                     std::string_view toDate, std::vector<_FINSHEETLINE>* lines) {
  using B = wire::_GOODS_MONEY_SUMMARY_BODY;
  RecordWriter<B> body;
  WriteYearPeriod(body, selector, fromDate, toDate);
  // The goods node style goes to B::Style; the storage area and node id are placed by
  // WriteGoodsNode.
  WriteGoodsNode(body, storageArea, goodsNodeId, &B::Style, goodsNodeStyle);
  Answer a = CallServer(para, "", wire::REQ_GOODS_MONEY_SUMMARY, body.Body());
  using W = wire::_GOODS_MONEY_ROW;
  AppendRecords<W>(a, 0, lines, [](const RecordReader<W>& r) {
    _FINSHEETLINE line;
    // ReadGoods fills the goods columns from the row; no ledger or sub-account is read for these
    // lines.
    ReadGoods(r, line);
    ReadSheetSums(r.Nested(&W::Figures).fields(), line);
    return line;
  });
  return a.result;
}

}  // namespace velk::clientnet
