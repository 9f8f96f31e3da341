// Statement and summary requests; layouts in statement_requests.h.
#include "clientnet/statement_requests.h"

#include "clientnet/request_call.h"
#include "wire/requests.h"

namespace velk::clientnet {

_NET_RESULT RequestBalanceSheet(_NETSERVICE_PARA para, std::string_view selector, std::string_view date,
                                std::vector<_FINSHEETLINE>* lines) {
  RecordWriter<_BALANCESHEET_BODY> body;
  body.Text(&_BALANCESHEET_BODY::Selector, selector).Text(&_BALANCESHEET_BODY::Date, date);
  Answer a = CallServer(para, "", wire::REQ_BALANCE_SHEET, body.bytes());
  using W = _BALANCESHEET_WIRE;
  AppendRecords<W>(a, 0, lines, [](const RecordReader<W>& r) {
    _FINSHEETLINE line;
    line.LedgerId = r.Int(&W::LedgerId);
    line.SubId = r.Int(&W::SubId);
    ReadSheetSums(r.Block(&W::Sums), line);
    return line;
  });
  return a.result;
}

_NET_RESULT RequestIncomeStatement(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                   std::string_view toDate, int memberNodeId, int memberNodeStyle,
                                   std::vector<_FINSHEETLINE>* lines) {
  using B = _INCOMESTATEMENT_BODY;
  RecordWriter<B> body;
  body.Text(&B::Selector, selector)
      .Text(&B::FromDate, fromDate)
      .Text(&B::ToDate, toDate)
      .Int(&B::MemberId, memberNodeId)
      .Int(&B::MemberStyle, memberNodeStyle);
  Answer a = CallServer(para, "", wire::REQ_INCOME_STATEMENT, body.bytes());
  using W = _INCOMESTATEMENT_WIRE;
  AppendRecords<W>(a, 0, lines, [](const RecordReader<W>& r) {
    _FINSHEETLINE line;
    line.LedgerId = r.Int(&W::LedgerId);
    line.SubId = r.Int(&W::SubId);
    line.OpenSum = r.Amount(&W::OpenSum);
    line.DebitSum = r.Amount(&W::DebitSum);
    line.CreditSum = r.Amount(&W::CreditSum);
    line.CloseSum = r.Amount(&W::CloseSum);
    return line;
  });
  return a.result;
}

_NET_RESULT RequestOverdueReceivables(_NETSERVICE_PARA para, std::string_view selector, int days,
                                      double minimumMoney, std::vector<_RECEIVABLE_ITEM>* items) {
  using B = _OVERDUERECEIVABLES_BODY;
  RecordWriter<B> body;
  body.Text(&B::Selector, selector).Int(&B::Days, days).Money(&B::MinMoney, minimumMoney);
  Answer a = CallServer(para, "", wire::REQ_OVERDUE_RECEIVABLES, body.bytes());
  using W = _RECEIVABLE_ITEM_WIRE;
  AppendRecords<W>(a, 0, items, [](const RecordReader<W>& r) { return ReadReceivableItem(r.fields()); });
  return a.result;
}

_NET_RESULT RequestGoodsMoneySummary(_NETSERVICE_PARA para, std::string_view selector, int storageArea,
                                     int goodsNodeStyle, int goodsNodeId, std::string_view fromDate,
                                     std::string_view toDate, std::vector<_FINSHEETLINE>* lines) {
  using B = _GOODSMONEYSUMMARY_BODY;
  RecordWriter<B> body;
  body.Text(&B::Selector, selector)
      .Text(&B::FromDate, fromDate)
      .Text(&B::ToDate, toDate)
      .Int(&B::SubId, storageArea)
      .Int(&B::InventoryId, goodsNodeId)
      .Int(&B::InvtStyle, goodsNodeStyle);
  Answer a = CallServer(para, "", wire::REQ_GOODS_MONEY_SUMMARY, body.bytes());
  using W = _GOODSMONEYSUMMARY_WIRE;
  AppendRecords<W>(a, 0, lines, [](const RecordReader<W>& r) {
    _FINSHEETLINE line;
    line.InventoryId = r.Int(&W::InventoryId);
    line.InventoryName = r.Text(&W::InventoryName);
    line.Model = r.Text(&W::Model);
    line.Unit = r.Text(&W::Unit);
    ReadSheetSums(r.Block(&W::Sums), line);
    return line;
  });
  return a.result;
}

}  // namespace velk::clientnet
