// Financial-sheet, expense, balance and goods-cost requests; layouts in
// wire/finsheet_records.h and wire/relation_balance_records.h (50573, 50581).
#include "clientnet/finsheet_requests.h"

#include "clientnet/record_parts.h"
#include "clientnet/request_call.h"
#include "wire/finsheet_records.h"
#include "wire/relation_balance_records.h"
#include "wire/requests.h"

namespace velk::clientnet {
namespace {

// Writes the sums of a single-record answer into the caller's line.
_NET_RESULT TakeSums(Answer& a, _FINSHEETLINE* line) {
  // This relies on SingleRecord alone and does not first compare the status with 1 as
  // RequestGoodsCost does. With a null line the result still comes back, but nothing is read.
  if (auto r = SingleRecord<wire::_SHEET_FIGURES>(a); r && line) ReadSheetSums(r->fields(), *line);
  return a.result;
}

// The five ids of a sheet line's key, as the sums and the latest-line bodies carry them.
template <class Body>
void WriteSheetKey(RecordWriter<Body>& body, const _FINSHEETLINE& key) {
  // The calls chain on the writer. Body must have all five fields: _FINSHEET_SUMS_BODY and
  // _FINSHEET_LATEST_BODY both do.
  body.Int(&Body::LedgerId, key.LedgerId)
      .Int(&Body::SubId, key.SubId)
      .Int(&Body::MemberId, key.MemberId)
      .Int(&Body::BsRelationId, key.BsRelationId)
      .Int(&Body::InventoryId, key.InventoryId);
}

}  // namespace

// Quantities go through Quantity into the int64 members and sums through Amount into the doubles.
// The line's ids, names and date are not touched, so a key sent with the line survives the
// reading.
void ReadSheetSums(const text::FieldReader& sums, _FINSHEETLINE& line) {
  using W = wire::_SHEET_FIGURES;
  const RecordReader<W> r(sums);
  line.OpenAmount = r.Quantity(&W::OpenAmount);
  line.OpenSum = r.Amount(&W::OpenSum);
  line.DebitAmount = r.Quantity(&W::DebitAmount);
  line.DebitSum = r.Amount(&W::DebitSum);
  line.CreditAmount = r.Quantity(&W::CreditAmount);
  line.CreditSum = r.Amount(&W::CreditSum);
  line.CloseAmount = r.Quantity(&W::CloseAmount);
  line.CloseSum = r.Amount(&W::CloseSum);
}

_NET_RESULT RequestExpenseDetail(_NETSERVICE_PARA para, std::string_view fromDate, std::string_view toDate,
                                 std::vector<_EXPENSE_ITEM>* items) {
  using B = wire::_EXPENSE_DETAIL_BODY;
  RecordWriter<B> body;
  body.Text(&B::FromDate, fromDate).Text(&B::ToDate, toDate);
  Answer a = CallServer(para, "", wire::REQ_EXPENSE_DETAIL, body.Body());
  using W = wire::_EXPENSE_DETAIL_ROW;
  // Each record becomes one _EXPENSE_ITEM, in the aggregate's member order: member id and name,
  // sub-account id and name, then the debit sum.
  AppendRecords<W>(a, 0, items, [](const RecordReader<W>& r) {
    return _EXPENSE_ITEM{r.Int(&W::MemberId), r.Text(&W::MemberName), r.Int(&W::SubId), r.Text(&W::SubName),
                         r.Amount(&W::DebitSum)};
  });
  return a.result;
}

_NET_RESULT RequestFinSheetSums(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                std::string_view toDate, _FINSHEETLINE* line) {
  // The key is copied before the call, so the body is written from it while *line receives the
  // sums. A null line sends a default-constructed key, and its sums are dropped.
  const _FINSHEETLINE key = line ? *line : _FINSHEETLINE{};
  using B = wire::_FINSHEET_SUMS_BODY;
  RecordWriter<B> body;
  // The year selector and the period go first, and the five key ids follow in the same body.
  WriteYearPeriod(body, selector, fromDate, toDate);
  WriteSheetKey(body, key);
  Answer a = CallServer(para, "", wire::REQ_FINSHEET_SUMS, body.Body());
  return TakeSums(a, line);
}

_NET_RESULT RequestExpenseSubAccSums(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                     std::string_view toDate, int memberId, std::vector<_FINSHEETLINE>* items) {
  using B = wire::_EXPENSE_SUBACC_BODY;
  RecordWriter<B> body;
  // WriteYearPeriod returns the writer, so the member id is chained on after the period.
  WriteYearPeriod(body, selector, fromDate, toDate).Int(&B::MemberId, memberId);
  Answer a = CallServer(para, "", wire::REQ_EXPENSE_SUBACC_SUMS, body.Body());
  using W = wire::_EXPENSE_SUBACC_ROW;
  // Each line gets only SubId (from AccountId), SubName and the eight figures. The nested Figures
  // part is read by the same ReadSheetSums as a single sums record.
  AppendRecords<W>(a, 0, items, [](const RecordReader<W>& r) {
    _FINSHEETLINE line;
    line.SubId = r.Int(&W::AccountId);
    line.SubName = r.Text(&W::AccountName);
    ReadSheetSums(r.Nested(&W::Figures).fields(), line);
    return line;
  });
  return a.result;
}

_NET_RESULT RequestBsRlBalances(_NETSERVICE_PARA para, std::string_view selector, int nodeStyle, int nodeId,
                                std::vector<_BSRLBALANCE_ITEM>* items) {
  using B = wire::_BSRL_BALANCES_BODY;
  RecordWriter<B> body;
  // The selector goes into Year and nodeStyle into the body's Mode field, ahead of the node id.
  body.Text(&B::Year, selector).Int(&B::Mode, nodeStyle).Int(&B::Id, nodeId);
  Answer a = CallServer(para, "", wire::REQ_BSRL_BALANCES, body.Body());
  using W = wire::_BSRL_BALANCE_ROW;
  AppendRecords<W>(a, 0, items, [](const RecordReader<W>& r) {
    _BSRLBALANCE_ITEM b;
    b.BsRelationId = r.Int(&W::BsRelationId);
    b.BsRelationName = r.Text(&W::BsRelationName);
    // smoney through smoney6 map in order onto the seven ledgers listed in _BSRLBALANCE_ITEM, from
    // Receivables to OtherPayables.
    b.Receivables = r.Amount(&W::smoney);
    b.Prepayments = r.Amount(&W::smoney1);
    b.OtherReceivables = r.Amount(&W::smoney2);
    b.Loans = r.Amount(&W::smoney3);
    b.Payables = r.Amount(&W::smoney4);
    b.AdvanceReceipts = r.Amount(&W::smoney5);
    b.OtherPayables = r.Amount(&W::smoney6);
    return b;
  });
  return a.result;
}

_NET_RESULT RequestGoodsCost(_NETSERVICE_PARA para, std::string_view code, int storageArea, int goodsId,
                             _GOODSCOSTLINE* entry) {
  using B = wire::_GOODS_COST_BODY;
  RecordWriter<B> body;
  body.Int(&B::SubId, storageArea).Int(&B::InventoryId, goodsId);
  Answer a = CallServer(para, code, wire::REQ_GOODS_COST, body.Body());
  // Any status but exactly 1 returns at once and leaves entry as the caller had it. StockShare is
  // never set by this request.
  if (a.result.status != 1) return a.result;
  using W = wire::_GOODS_COST_ROW;
  if (auto r = SingleRecord<W>(a); r && entry) {
    entry->InventoryId = r->Int(&W::InventoryId);
    entry->InventoryName = r->Text(&W::InventoryName);
    entry->InventoryModel = r->Text(&W::Model);
    entry->InventoryUnit = r->Text(&W::Unit);
    entry->UnitCost = r->Amount(&W::Cost);
    // Found is copied as it comes, so CostKnown may hold any byte. CostEditable below is 1 only
    // for a byte of 0.
    entry->CostKnown = r->Byte(&W::Found);
    entry->CostEditable = entry->CostKnown == 0 ? 1 : 0;
  }
  return a.result;
}

_NET_RESULT RequestFinSheetLatest(_NETSERVICE_PARA para, std::string_view code, _FINSHEETLINE* line) {
  // As in RequestFinSheetSums, the key is copied first. Here CountDate goes out ahead of the five
  // ids.
  const _FINSHEETLINE key = line ? *line : _FINSHEETLINE{};
  using B = wire::_FINSHEET_LATEST_BODY;
  RecordWriter<B> body;
  body.Text(&B::CountDate, key.CountDate);
  WriteSheetKey(body, key);
  Answer a = CallServer(para, code, wire::REQ_FINSHEET_LATEST, body.Body());
  // Only the eight figures are written back. CountDate and the key stay those that were sent, not
  // those of the line the server found.
  return TakeSums(a, line);
}

}  // namespace velk::clientnet
