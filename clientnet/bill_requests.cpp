// Bill requests; numbers and bodies in bill_requests.h, layouts in wire/bill_records.h.
#include "clientnet/bill_requests.h"

#include "clientnet/request_call.h"
#include "wire/bill_records.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::clientnet {
namespace {

// 0 the user's own bills, 1 another maker's, 2 every maker's.
int MakerOffset(const _NETSERVICE_PARA& para, int makerId) {
  // A maker id of 0 means every maker; comparing it with the connection record's MemberId tells
  // the user's own bills from another maker's. For example, with MemberId 12, makerId 12 gives 0
  // and makerId 15 gives 1.
  if (makerId == 0) return 2;
  return makerId == para.MemberId ? 0 : 1;
}

wire::BillMakeHead HeadOf(const _SAS_BILLROWREC& row) {
  wire::BillMakeHead h;
  h.OpId = row.OpId;
  h.MakerId = row.MakerId;
  h.BusinessType = row.BusinessType;
  h.BsRlId = row.BsRlId;
  h.PaymentMode = row.PaymentMode;
  h.Descript = row.Descript;
  return h;
}

wire::BillMakeRow MakeRowOf(const _SAS_BILLROWREC& row) {
  wire::BillMakeRow r;
  r.ActionType = row.ActionType;
  r.SubId = row.SubId;
  r.InvtId = row.InvtId;
  r.Remark = row.Remark;
  r.Amount = row.Amount;
  r.SumofMoney = row.SumofMoney;
  r.ReverseId = row.ReverseId;
  return r;
}

}  // namespace

// Each business type owns three consecutive numbers starting at its base. For example, a sales
// list for every maker gives 31144 + 2 = 31146. A type without a case returns 0.
int BillListRequestNo(const _NETSERVICE_PARA& para, int makerId, int businessType) {
  int base = 0;
  switch (businessType) {
    case wire::BT_PURCHASE: base = 31141; break;
    case wire::BT_SALES: base = 31144; break;
    case wire::BT_SPLITMERGE: base = 31147; break;
    case wire::BT_PROFITLOSS: base = 31150; break;
    case wire::BT_CONSIGNIN: base = 31153; break;
    case wire::BT_CONSIGNOUT: base = 31156; break;
    case wire::BT_ALLOCATION: base = 31159; break;
    default: return 0;
  }
  return base + MakerOffset(para, makerId);
}

int StockBillListRequestNo(const _NETSERVICE_PARA& para, int makerId, int businessType) {
  int k = 0;
  // The stock lists use slot k 0 for every type and the type itself for 1 to 6, and type 9 takes
  // slot 7. For example, type 9 from another maker gives 32141 + 21 + 1 = 32163.
  if (businessType == 0) {
    k = 0;
  } else if (businessType >= wire::BT_PURCHASE && businessType <= wire::BT_CONSIGNOUT) {
    k = businessType;
  } else if (businessType == wire::BT_ALLOCATION) {
    k = 7;
  } else {
    return 0;
  }
  return wire::REQ_STOCKBILL_LIST + 3 * k + MakerOffset(para, makerId);
}

_NET_RESULT RequestBillMake(_NETSERVICE_PARA para, const std::vector<_SAS_BILLROWREC>* rows) {
  // An empty or missing row list is refused here with -3110101 and never reaches the server.
  if (rows == nullptr || rows->empty()) return RefusedUnsent(kBillMakeNoRowsStatus, kNoBillRowsText);
  // "######" (a reversal of a cut amount) would reach the server's atof as 0.00.
  for (const _SAS_BILLROWREC& row : *rows) {
    if (!row.SumofMoney.empty() && IsMoneyOverflow(MoneyOfField(row.SumofMoney))) return MoneyOutOfRange();
  }
  std::vector<wire::BillMakeRow> wireRows;
  wireRows.reserve(rows->size());
  for (const _SAS_BILLROWREC& row : *rows) wireRows.push_back(MakeRowOf(row));
  // The head is taken from the first row only; the head fields of later rows are not sent, so
  // callers must keep them equal across rows.
  return CallServer(para, "", wire::REQ_BILL_MAKE, wire::MakeBillMakeBody(HeadOf(rows->front()), wireRows)).result;
}

_NET_RESULT RequestBillDelete(_NETSERVICE_PARA para, const std::vector<std::string>* rowIds) {
  // A null id list becomes an empty list, so the request still goes out, with a count of zero.
  static const std::vector<std::string> kNone;
  return CallServer(para, "", wire::REQ_BILL_DELETE, wire::MakeBillIdListBody(rowIds ? *rowIds : kNone)).result;
}

_NET_RESULT RequestBillImportHistory(_NETSERVICE_PARA para, const std::vector<_SAS_BILLROWREC>* rows) {
  if (rows == nullptr || rows->empty()) return RefusedUnsent(kBillImportNoRowsStatus, kNoBillRowsText);
  std::vector<wire::BillImportRow> wireRows;
  wireRows.reserve(rows->size());
  // Only the storage area and goods of each row travel. The year is the first four characters of
  // the first row's ReverseId; substr returns the whole text when it is shorter.
  for (const _SAS_BILLROWREC& row : *rows) wireRows.push_back({row.SubId, row.InvtId});
  const _SAS_BILLROWREC& head = rows->front();
  return CallServer(para, "", wire::REQ_BILL_IMPORT_HISTORY,
                    wire::MakeBillImportBody(head.ReverseId.substr(0, 4), head.OpId, head.BsRlId, wireRows))
      .result;
}

_SAS_BILLROWREC ReadBillRow(const text::FieldReader& record) {
  using W = wire::_BILLLIST_ROW;
  // Reads one _BILLLIST_ROW record field by field; both the pending list and the detail request
  // return this layout, so both use this function.
  const RecordReader<W> r(record);
  _SAS_BILLROWREC b;
  b.BillId = r.Text(&W::BillId);
  b.OpStyle = r.Byte(&W::OpStyle);
  b.OpId = r.Int(&W::OpId);
  b.OpName = r.Text(&W::OpName);
  b.MakerStyle = r.Byte(&W::MakerStyle);
  b.MakerId = r.Int(&W::MakerId);
  b.MakerName = r.Text(&W::MakerName);
  b.MakeTime = r.Text(&W::MakeTime);
  b.BusinessType = r.Byte(&W::BusinessType);
  b.BsRlId = r.Int(&W::BsRlId);
  b.BsRlName = r.Text(&W::BsRlName);
  b.PaymentMode = r.Int(&W::PaymentMode);
  b.Descript = r.Text(&W::Descript);
  b.ActionType = r.Byte(&W::ActionType);
  b.SubId = r.Int(&W::SubId);
  b.AccountName = r.Text(&W::AccountName);
  b.InvtId = r.Int(&W::InvtId);
  b.InvtName = r.Text(&W::InvtName);
  b.InvtModel = r.Text(&W::InvtModel);
  b.InvtUnit = r.Text(&W::InvtUnit);
  b.Remark = r.Text(&W::Remark);
  b.Amount = r.Int(&W::Amount);
  b.SumofMoney = r.Text(&W::SumofMoney);
  b.ReverseId = r.Text(&W::ReverseId);
  return b;
}

_NET_RESULT RequestBillList(_NETSERVICE_PARA para, int makerId, int businessType, int subId,
                            std::vector<_SAS_BILLROWREC>* rows) {
  using B = wire::_BILLLIST_QUERY;
  RecordWriter<B> body;
  body.Int(&B::MakerId, makerId).Int(&B::BusinessType, businessType).Int(&B::SubId, subId);
  // An unknown type yields request number 0, which is still sent; the server answers it with -99.
  Answer a = CallServer(para, "", BillListRequestNo(para, makerId, businessType), body.Body());
  AppendRecords<wire::_BILLLIST_ROW>(a, 0, rows, [](const auto& r) { return ReadBillRow(r.fields()); });
  return a.result;
}

_NET_RESULT RequestBillPendingList(_NETSERVICE_PARA para, std::uint8_t businessType, int subId, int* count) {
  using B = wire::_BILLPENDING_QUERY;
  RecordWriter<B> body;
  body.Int(&B::BusinessType, businessType).Int(&B::SubId, subId);
  Answer a = CallServer(para, "", wire::REQ_BILL_PENDING_LIST, body.Body());
  int found = -1;
  // Only an answer with records has a count to read. Otherwise found stays -1, so the caller gets
  // -1 on failure and also on a status of 0.
  if (a.HasRecords()) {
    // The result is saved so that the caller sees the server's status whatever the single-record
    // read does to it.
    const _NET_RESULT before = a.result;
    if (auto r = SingleRecord<wire::_BILLPENDING_ANSWER>(a)) found = r->Int(&wire::_BILLPENDING_ANSWER::Count);
    a.result = before;  // the count travels in the body; the status stays the server's
  }
  if (count) *count = found;
  return a.result;
}

_NET_RESULT RequestBillDetail(_NETSERVICE_PARA para, const std::vector<std::string>* rowIds,
                              std::vector<_SAS_BILLROWREC>* rows) {
  static const std::vector<std::string> kNone;
  Answer a = CallServer(para, "", wire::REQ_BILL_DETAIL, wire::MakeBillIdListBody(rowIds ? *rowIds : kNone));
  AppendRecords<wire::_BILLLIST_ROW>(a, 0, rows, [](const auto& r) { return ReadBillRow(r.fields()); });
  return a.result;
}

_NET_RESULT RequestBillVerify(_NETSERVICE_PARA para, const std::vector<std::string>* rowIds) {
  static const std::vector<std::string> kNone;
  // The verifier is the connection record's member, not a parameter. The ids go in the given
  // order, which is the order the server verifies them in.
  return CallServer(para, "", wire::REQ_BILL_VERIFY, wire::MakeBillVerifyBody(para.MemberId, rowIds ? *rowIds : kNone))
      .result;
}

_NET_RESULT RequestStockBillList(_NETSERVICE_PARA para, std::string_view code, std::string_view fromDate,
                                 std::string_view toDate, int businessType, int subId, int makerId, int* page,
                                 int* pageCount, std::vector<_SAS_STOCKBILLREC>* rows) {
  using B = wire::_STOCKBILLLIST_QUERY;
  RecordWriter<B> body;
  body.Text(&B::FromDate, fromDate)
      .Text(&B::ToDate, toDate)
      .Int(&B::BusinessType, businessType)
      .Int(&B::SubId, subId)
      .Int(&B::MakerId, makerId)
      .Int(&B::Page, page ? *page : 0);
  // The caller's data-set code picks the year. A null page pointer asks for page 0.
  Answer a = CallServer(para, code, StockBillListRequestNo(para, makerId, businessType), body.Body());
  using P = wire::_STOCKBILLLIST_PREFIX;
  // On failure, both page outputs are reset to 0 and no records are read.
  if (a.result.status <= 0) {
    if (page) *page = 0;
    if (pageCount) *pageCount = 0;
    return a.result;
  }
  // The page prefix is read only when exactly one whole prefix fits. The records then start right
  // after it, at offset sizeof(P), the 24-byte page-and-count prefix.
  if (RecordCount(a, 0, sizeof(P), 1) == 1) {
    const RecordReader<P> prefix(a.Reader().Sub(0, sizeof(P)));
    if (page) *page = prefix.Int(&P::Page);
    if (pageCount) *pageCount = prefix.Int(&P::Pages);
  }
  AppendRecords<wire::_STOCKBILLLIST_ROW>(a, sizeof(P), rows,
                                          [](const auto& r) { return ReadStockBillRow(r.fields()); });
  return a.result;
}

}  // namespace velk::clientnet
