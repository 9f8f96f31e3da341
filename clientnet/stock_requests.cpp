// Stock requests; layouts in wire/bill_records.h.
#include "clientnet/stock_requests.h"

#include "clientnet/record_parts.h"
#include "clientnet/request_call.h"
#include "wire/bill_records.h"
#include "wire/requests.h"

namespace velk::clientnet {
namespace {

// Goods fields come first through ReadGoods, then the twelve quantities in wire order; each lands
// in the member of the same name, so a swap would go unnoticed on a sheet.
_STOCKSUMMARY_ITEM ReadStockSummary(const RecordReader<wire::_STOCKSUMMARY_ITEM>& r) {
  using W = wire::_STOCKSUMMARY_ITEM;
  _STOCKSUMMARY_ITEM s;
  ReadGoods(r, s);
  s.SOpen = r.Quantity(&W::SOpen);
  s.SPurchase = r.Quantity(&W::SPurchase);
  s.SSell = r.Quantity(&W::SSell);
  s.SMerge = r.Quantity(&W::SMerge);
  s.SSplit = r.Quantity(&W::SSplit);
  s.SGain = r.Quantity(&W::SGain);
  s.SLost = r.Quantity(&W::SLost);
  // The record holds the consignment-out quantity before the consignment-in one; the stock-taking
  // sheet's columns list the pair the other way round, so these reads follow the wire, not the
  // sheet.
  s.SConsignmentOut = r.Quantity(&W::SConsignmentOut);
  s.SConsignmentIn = r.Quantity(&W::SConsignmentIn);
  s.SAllocIn = r.Quantity(&W::SAllocIn);
  s.SAllocOut = r.Quantity(&W::SAllocOut);
  s.SClose = r.Quantity(&W::SClose);
  return s;
}

// Which four quantities of _CONSIGNSUMMARY_ITEM a consignment summary fills.
struct ConsignSide {
  int requestNo;
  std::int64_t _CONSIGNSUMMARY_ITEM::*open;
  // The answer's SDebit and SCredit land through these two pointers; both requests read the same
  // wire fields, so only the pointers decide which half of _CONSIGNSUMMARY_ITEM gets filled, and
  // the other half stays 0.
  std::int64_t _CONSIGNSUMMARY_ITEM::*debit;
  std::int64_t _CONSIGNSUMMARY_ITEM::*credit;
  std::int64_t _CONSIGNSUMMARY_ITEM::*close;
};
// kReceived fills the *Received members for the consignment-in request; kConsigned below fills the
// *Consigned ones for consignment-out.
constexpr ConsignSide kReceived{wire::REQ_CONSIGN_IN_SUMMARY, &_CONSIGNSUMMARY_ITEM::OpenReceived,
                                &_CONSIGNSUMMARY_ITEM::DebitReceived, &_CONSIGNSUMMARY_ITEM::CreditReceived,
                                &_CONSIGNSUMMARY_ITEM::CloseReceived};
constexpr ConsignSide kConsigned{wire::REQ_CONSIGN_OUT_SUMMARY, &_CONSIGNSUMMARY_ITEM::OpenConsigned,
                                 &_CONSIGNSUMMARY_ITEM::DebitConsigned, &_CONSIGNSUMMARY_ITEM::CreditConsigned,
                                 &_CONSIGNSUMMARY_ITEM::CloseConsigned};

_NET_RESULT RequestConsignSummary(const ConsignSide& side, const _NETSERVICE_PARA& para, std::string_view code,
                                  int relationStyle, int bsRelationId, int storageArea, int goodsStyle, int goodsId,
                                  std::string_view startDate, std::string_view endDate,
                                  std::vector<_CONSIGNSUMMARY_ITEM>* items) {
  using B = wire::_CONSIGNSUMMARY_QUERY;
  RecordWriter<B> body;
  // Dates, relation id and relation style go into the body; relation style 32 or more takes that
  // one relation, a lower one the subtree below it.
  body.Text(&B::FromDate, startDate)
      .Text(&B::ToDate, endDate)
      .Int(&B::BsRelationId, bsRelationId)
      .Int(&B::BsRlStyle, relationStyle);
  // A storage area of 0 or less takes every area; a goods style of 32 or more takes that one
  // goods, a lower style the subtree below that directory.
  WriteGoodsNode(body, storageArea, goodsId, &B::InvtStyle, goodsStyle);
  Answer a = CallServer(para, code, side.requestNo, body.Body());
  using W = wire::_CONSIGNSUMMARY_ITEM;
  // Records are read from offset 0, as these answers carry no head, and are appended behind what
  // the caller already holds; the lambda keeps a reference to side, which is always one of the two
  // constexpr tables.
  AppendRecords<W>(a, 0, items, [&side](const RecordReader<W>& r) {
    _CONSIGNSUMMARY_ITEM c;
    c.BsRelationId = r.Int(&W::BsRelationId);
    c.BsRelationName = r.Text(&W::BsRelationName);
    ReadGoods(r, c);
    // Each read goes through a member pointer: for a record of 1, 2, 3, 4 the in side gets
    // OpenReceived 1, DebitReceived 2, CreditReceived 3 and CloseReceived 4, while OpenConsigned
    // and CloseConsigned stay 0.
    c.*side.open = r.Quantity(&W::SOpen);
    c.*side.debit = r.Quantity(&W::SDebit);
    c.*side.credit = r.Quantity(&W::SCredit);
    c.*side.close = r.Quantity(&W::SClose);
    return c;
  });
  return a.result;
}

}  // namespace

// SumofMoney is kept as the server's text rather than parsed, so the goods dialogs show and
// re-read exactly what was written.
_SAS_STOCKBILLREC ReadStockBillRow(const text::FieldReader& record) {
  using W = wire::_STOCKBILLLIST_ROW;
  const RecordReader<W> r(record);
  _SAS_STOCKBILLREC b;
  b.BillId = r.Text(&W::BillId);
  b.VerifyTime = r.Text(&W::VerifyTime);
  b.VerifyStyle = r.Int(&W::VerifyStyle);
  b.VerifyId = r.Int(&W::VerifyId);
  b.VerifyName = r.Text(&W::VerifyName);
  b.OpStyle = r.Int(&W::OpStyle);
  b.OpId = r.Int(&W::OpId);
  b.OpName = r.Text(&W::OpName);
  b.MakerStyle = r.Int(&W::MakerStyle);
  b.MakerId = r.Int(&W::MakerId);
  b.MakerName = r.Text(&W::MakerName);
  b.MakeTime = r.Text(&W::MakeTime);
  b.BusinessType = r.Int(&W::BusinessType);
  b.BsRlId = r.Int(&W::BsRlId);
  b.BsRlName = r.Text(&W::BsRlName);
  b.PaymentMode = r.Int(&W::PaymentMode);
  b.Descript = r.Text(&W::Descript);
  b.ActionType = r.Int(&W::ActionType);
  b.SubId = r.Int(&W::SubId);
  b.AccountName = r.Text(&W::AccountName);
  b.InvtId = r.Int(&W::InvtId);
  b.InvtName = r.Text(&W::InvtName);
  b.InvtModel = r.Text(&W::InvtModel);
  b.InvtUnit = r.Text(&W::InvtUnit);
  b.Remark = r.Text(&W::Remark);
  b.Amount = r.Int(&W::Amount);
  b.SumofMoney = r.Text(&W::SumofMoney);
  // IsReversed and ReverseId are the two fields that 32181 does not send; a record cut before them
  // leaves them empty.
  b.IsReversed = r.Byte(&W::IsReversed);
  b.ReverseId = r.Text(&W::ReverseId);
  return b;
}

_NET_RESULT RequestStockBillDetail(_NETSERVICE_PARA para, std::string_view code, int billType,
                                   std::vector<_SAS_STOCKBILLREC>* lines) {
  using B = wire::_STOCKBILLDETAIL_QUERY;
  RecordWriter<B> body;
  body.Int(&B::BusinessType, billType);
  Answer a = CallServer(para, code, wire::REQ_STOCKBILL_DETAIL, body.Body());
  // The row size is passed explicitly because 32181 rows are shorter than the full
  // _STOCKBILLLIST_ROW; each row is read through ReadStockBillRow on its fields.
  AppendRecords<wire::_STOCKBILLLIST_ROW>(
      a, 0, lines, [](const auto& r) { return ReadStockBillRow(r.fields()); }, wire::kStockBillDetailRowSize);
  return a.result;
}

_NET_RESULT RequestStockSummary(_NETSERVICE_PARA para, std::string_view code, int storageArea, int goodsStyle,
                                int goodsId, std::string_view startDate, std::string_view endDate,
                                std::vector<_STOCKSUMMARY_ITEM>* items) {
  using B = wire::_STOCKSUMMARY_QUERY;
  RecordWriter<B> body;
  body.Text(&B::FromDate, startDate).Text(&B::ToDate, endDate);
  // The body holds only the dates and the goods node; a storage area of 0 with goods style 1 and
  // id 0 asks for every area below that directory.
  WriteGoodsNode(body, storageArea, goodsId, &B::InvtStyle, goodsStyle);
  Answer a = CallServer(para, code, wire::REQ_STOCK_SUMMARY, body.Body());
  AppendRecords<wire::_STOCKSUMMARY_ITEM>(a, 0, items, ReadStockSummary);
  return a.result;
}

_NET_RESULT RequestConsignInSummary(_NETSERVICE_PARA para, std::string_view code, int relationStyle, int bsRelationId,
                                    int storageArea, int goodsStyle, int goodsId, std::string_view startDate,
                                    std::string_view endDate, std::vector<_CONSIGNSUMMARY_ITEM>* items) {
  // The in and out requests differ only in the side table they hand over: its request number and
  // the members it fills.
  return RequestConsignSummary(kReceived, para, code, relationStyle, bsRelationId, storageArea, goodsStyle, goodsId,
                               startDate, endDate, items);
}

_NET_RESULT RequestConsignOutSummary(_NETSERVICE_PARA para, std::string_view code, int relationStyle, int bsRelationId,
                                     int storageArea, int goodsStyle, int goodsId, std::string_view startDate,
                                     std::string_view endDate, std::vector<_CONSIGNSUMMARY_ITEM>* items) {
  return RequestConsignSummary(kConsigned, para, code, relationStyle, bsRelationId, storageArea, goodsStyle, goodsId,
                               startDate, endDate, items);
}

}  // namespace velk::clientnet
