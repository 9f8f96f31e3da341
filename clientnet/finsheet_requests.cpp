// Financial-sheet, expense, balance and goods-cost requests; layouts in finsheet_requests.h.
#include "clientnet/finsheet_requests.h"

#include "clientnet/period_query_body.h"
#include "clientnet/request_call.h"
#include "wire/requests.h"

namespace velk::clientnet {
namespace {

// Writes the sums of a single-record answer into the caller's line.
_NET_RESULT TakeSums(Answer& a, _FINSHEETLINE* line) {
  if (auto r = SingleRecord<_SHEETSUMS_WIRE>(a); r && line) {
    ReadSheetSums(a.Reader().Sub(0, sizeof(_SHEETSUMS_WIRE)), *line);
  }
  return a.result;
}

}  // namespace

void ReadSheetSums(const text::FieldReader& sums, _FINSHEETLINE& line) {
  using W = _SHEETSUMS_WIRE;
  const RecordReader<W> r(sums);
  line.OpenAmount = r.Int(&W::OpenAmount);
  line.OpenSum = r.Amount(&W::OpenSum);
  line.DebitAmount = r.Int(&W::DebitAmount);
  line.DebitSum = r.Amount(&W::DebitSum);
  line.CreditAmount = r.Int(&W::CreditAmount);
  line.CreditSum = r.Amount(&W::CreditSum);
  line.CloseAmount = r.Int(&W::CloseAmount);
  line.CloseSum = r.Amount(&W::CloseSum);
}

_NET_RESULT RequestExpenseDetail(_NETSERVICE_PARA para, std::string_view fromDate, std::string_view toDate,
                                 std::vector<_EXPENSE_ITEM>* items) {
  RecordWriter<_EXPENSEDETAIL_BODY> body;
  body.Text(&_EXPENSEDETAIL_BODY::FromDate, fromDate).Text(&_EXPENSEDETAIL_BODY::ToDate, toDate);
  Answer a = CallServer(para, "", wire::REQ_EXPENSE_DETAIL, body.bytes());
  using W = _EXPENSE_ITEM_WIRE;
  AppendRecords<W>(a, 0, items, [](const RecordReader<W>& r) {
    return _EXPENSE_ITEM{r.Int(&W::MemberId), r.Text(&W::MemberName), r.Int(&W::SubId), r.Text(&W::SubName),
                         r.Amount(&W::DebitSum)};
  });
  return a.result;
}

_NET_RESULT RequestFinSheetSums(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                std::string_view toDate, _FINSHEETLINE* line) {
  const _FINSHEETLINE key = line ? *line : _FINSHEETLINE{};
  using B = _FINSHEETSUMS_BODY;
  RecordWriter<B> body;
  body.Text(&B::Selector, selector)
      .Text(&B::FromDate, fromDate)
      .Text(&B::ToDate, toDate)
      .Int(&B::LedgerId, key.LedgerId)
      .Int(&B::SubId, key.SubId)
      .Int(&B::MemberId, key.MemberId)
      .Int(&B::BsRelationId, key.BsRelationId)
      .Int(&B::InventoryId, key.InventoryId);
  Answer a = CallServer(para, "", wire::REQ_FINSHEET_SUMS, body.bytes());
  return TakeSums(a, line);
}

_NET_RESULT RequestExpenseSubAccSums(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                     std::string_view toDate, int memberId, std::vector<_FINSHEETLINE>* items) {
  Answer a = CallServer(para, "", wire::REQ_EXPENSE_SUBACC_SUMS,
                        MakePeriodQueryBody(selector, fromDate, toDate, memberId));
  using W = _EXPENSESUBACC_WIRE;
  AppendRecords<W>(a, 0, items, [](const RecordReader<W>& r) {
    _FINSHEETLINE line;
    line.SubId = r.Int(&W::SubId);
    line.SubName = r.Text(&W::SubName);
    ReadSheetSums(r.Block(&W::Sums), line);
    return line;
  });
  return a.result;
}

_NET_RESULT RequestBsRlBalances(_NETSERVICE_PARA para, std::string_view selector, int nodeStyle, int nodeId,
                                std::vector<_BSRLBALANCE_ITEM>* items) {
  using B = _BSRLBALANCES_BODY;
  RecordWriter<B> body;
  body.Text(&B::Selector, selector).Int(&B::Style, nodeStyle).Int(&B::Id, nodeId);
  Answer a = CallServer(para, "", wire::REQ_BSRL_BALANCES, body.bytes());
  using W = _BSRLBALANCE_WIRE;
  AppendRecords<W>(a, 0, items, [](const RecordReader<W>& r) {
    _BSRLBALANCE_ITEM b;
    b.BsRelationId = r.Int(&W::BsRelationId);
    b.BsRelationName = r.Text(&W::BsRelationName);
    b.Receivables = r.Amount(&W::Receivables);
    b.Prepayments = r.Amount(&W::Prepayments);
    b.OtherReceivables = r.Amount(&W::OtherReceivables);
    b.Loans = r.Amount(&W::Loans);
    b.Payables = r.Amount(&W::Payables);
    b.AdvanceReceipts = r.Amount(&W::AdvanceReceipts);
    b.OtherPayables = r.Amount(&W::OtherPayables);
    return b;
  });
  return a.result;
}

_NET_RESULT RequestGoodsCost(_NETSERVICE_PARA para, std::string_view code, int storageArea, int goodsId,
                             _GOODSCOSTLINE* entry) {
  RecordWriter<_GOODSCOST_BODY> body;
  body.Int(&_GOODSCOST_BODY::SubId, storageArea).Int(&_GOODSCOST_BODY::InventoryId, goodsId);
  Answer a = CallServer(para, code, wire::REQ_GOODS_COST, body.bytes());
  if (a.result.status != 1) return a.result;
  using W = _GOODSCOST_WIRE;
  if (auto r = SingleRecord<W>(a); r && entry) {
    entry->InventoryId = r->Int(&W::InventoryId);
    entry->InventoryName = r->Text(&W::InventoryName);
    entry->InventoryModel = r->Text(&W::Model);
    entry->InventoryUnit = r->Text(&W::Unit);
    entry->UnitCost = r->Amount(&W::UnitCost);
    entry->CostKnown = r->Byte(&W::CostKnown);
    entry->CostEditable = entry->CostKnown == 0 ? 1 : 0;
  }
  return a.result;
}

_NET_RESULT RequestFinSheetLatest(_NETSERVICE_PARA para, std::string_view code, _FINSHEETLINE* line) {
  const _FINSHEETLINE key = line ? *line : _FINSHEETLINE{};
  using B = _FINSHEETLATEST_BODY;
  RecordWriter<B> body;
  body.Text(&B::CountDate, key.CountDate)
      .Int(&B::LedgerId, key.LedgerId)
      .Int(&B::SubId, key.SubId)
      .Int(&B::MemberId, key.MemberId)
      .Int(&B::BsRelationId, key.BsRelationId)
      .Int(&B::InventoryId, key.InventoryId);
  Answer a = CallServer(para, code, wire::REQ_FINSHEET_LATEST, body.bytes());
  return TakeSums(a, line);
}

}  // namespace velk::clientnet
