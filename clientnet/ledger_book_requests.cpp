// Ledger book and receivable requests; layouts in wire/ledger_book_records.h and
// wire/receivable_records.h.
#include "clientnet/ledger_book_requests.h"

#include "clientnet/request_call.h"
#include "wire/ledger_book_records.h"
#include "wire/receivable_records.h"
#include "wire/requests.h"

namespace velk::clientnet {
namespace {

// Both ledger books send this same body: the year selector, then the node's id, name, style,
// parent, kind, ledger and sub-account.
std::optional<std::vector<char>> LedgerBookBody(std::string_view selector, const _ACCBOOK_NODE& node) {
  using B = wire::_LEDGERBOOK_BODY;
  RecordWriter<B> body;
  body.Text(&B::Year, selector)
      .Int(&B::Id, node.Id)
      .Text(&B::Name, node.Name)
      .Int(&B::Style, node.Style)
      .Int(&B::ParentId, node.ParentId)
      .Int(&B::Kind, node.Kind)
      .Int(&B::LedgerId, node.LedgerId)
      .Int(&B::SubId, node.SubId);
  // The optional from Body() is handed on to CallServer without being checked here.
  return body.Body();
}

// A body that is one id, in the field `id` of its request's record.
template <class Body, std::size_t N>
std::optional<std::vector<char>> IdBody(char (Body::*field)[N], int id) {
  // field points to a char array of N bytes, so this one helper serves any request whose body is a
  // single id field.
  RecordWriter<Body> body;
  body.Int(field, id);
  return body.Body();
}

// The head of a list answer, when the answer carries one (`sent`) and it came whole; when it
// did not come whole, nothing of the answer is read and the status becomes 0.
template <class Head>
std::optional<RecordReader<Head>> HeadOf(Answer& a, bool sent) {
  // When the answer carries no head, nothing is read and the status is left as the server gave it.
  if (!sent) return std::nullopt;
  // Covers checks that the head fits inside the body. A short body forces status 0, which the
  // callers return unchanged, with no output written.
  if (!a.Reader().Covers(0, sizeof(Head))) {
    a.result.status = 0;
    return std::nullopt;
  }
  // Sub limits this reader to the head's bytes. The records that follow are read from offset
  // sizeof(Head) by the callers.
  return RecordReader<Head>(a.Reader().Sub(0, sizeof(Head)));
}

// The answer of 50585 and 50587: the opening line as head, then the detail lines. The
// detail book counts its head in the status; the current-account detail does not, so an
// account without lines comes with status 0 and its opening line all the same, and that
// opening must not be lost with the status.
void TakeDetailBook(Answer& a, bool headCounted, int* openAmount, double* openSum,
                    std::vector<_LEDGERDETAIL_ITEM>* items) {
  using H = wire::_LEDGERDETAIL_HEAD;
  // When the head is counted in the status, the answer's own HasRecords decides whether it came.
  // Otherwise any non-negative status with a non-empty body counts as a sent head, which covers
  // status 0 with only the opening line.
  const bool headSent = headCounted ? a.HasRecords() : a.result.status >= 0 && !a.body.empty();
  const auto head = HeadOf<H>(a, headSent);
  if (!head) return;
  // The opening figures are written before any line is read, and each null pointer is skipped.
  if (openAmount) *openAmount = head->Int(&H::OpenAmount);
  if (openSum) *openSum = head->Amount(&H::OpenSum);
  using W = wire::_LEDGERDETAIL_ROW;
  // The line count is the status, less one when the head is counted. For example, status 5 gives 4
  // detail lines in the detail book but 5 in the current-account detail. Lines start right after
  // the head.
  AppendRecordsUpTo<W>(a, sizeof(H), a.result.status - (headCounted ? 1LL : 0LL), items, [](const RecordReader<W>& r) {
    return _LEDGERDETAIL_ITEM{r.Text(&W::AccDate), r.Text(&W::VoucherId),    r.Byte(&W::ActionType),
                              r.Int(&W::Amount),   r.Amount(&W::SumofMoney), r.Text(&W::Descript)};
  });
}

_NET_RESULT RequestReceivables(int requestNo, const _NETSERVICE_PARA& para, std::string_view code, int id,
                               std::vector<_RECEIVABLE_ITEM>* items) {
  // The request number picks the list. The id always goes into _RECEIVABLE_ID_BODY's Id, whether
  // it is a relation id or a member id.
  Answer a = CallServer(para, code, requestNo, IdBody(&wire::_RECEIVABLE_ID_BODY::Id, id));
  using W = wire::_RECEIVABLE_ROW;
  AppendRecords<W>(a, 0, items, [](const RecordReader<W>& r) { return ReadReceivableItem(r.fields()); });
  return a.result;
}

}  // namespace

// Style is read as a byte, Amount through Quantity and SumofMoney through Amount. The ids are ints
// and the rest is text.
_RECEIVABLE_ITEM ReadReceivableItem(const text::FieldReader& record) {
  using W = wire::_RECEIVABLE_ROW;
  const RecordReader<W> r(record);
  _RECEIVABLE_ITEM item;
  item.CountDate = r.Text(&W::CountDate);
  item.RecvItemId = r.Text(&W::RecvItemId);
  item.BsRelationId = r.Int(&W::BsRelationId);
  item.BsRelationName = r.Text(&W::BsRelationName);
  item.MemberId = r.Int(&W::MemberId);
  item.MemberName = r.Text(&W::MemberName);
  item.InventoryId = r.Int(&W::InventoryId);
  item.InventoryName = r.Text(&W::InventoryName);
  item.Model = r.Text(&W::Model);
  item.Unit = r.Text(&W::Unit);
  item.Descript = r.Text(&W::Descript);
  item.Style = r.Byte(&W::Style);
  item.Amount = r.Quantity(&W::Amount);
  item.SumofMoney = r.Amount(&W::SumofMoney);
  return item;
}

_NET_RESULT RequestLedgerSummaryBook(_NETSERVICE_PARA para, std::string_view selector, _ACCBOOK_NODE node,
                                     double* openSum, std::vector<_LEDGERSUM_ITEM>* items) {
  Answer a = CallServer(para, "", wire::REQ_LEDGER_SUMMARY_BOOK, LedgerBookBody(selector, node));
  using H = wire::_LEDGERSUM_HEAD;
  // A head is expected only when records came. With none, HeadOf yields nothing and the status is
  // returned without touching openSum or items.
  const auto head = HeadOf<H>(a, a.HasRecords());
  if (!head) return a.result;
  if (openSum) *openSum = head->Amount(&H::OpenSum);
  using W = wire::_LEDGERSUM_ROW;
  // The summary lines start right after the head, each giving a date with its debit and credit
  // sums.
  AppendRecords<W>(a, sizeof(H), items, [](const RecordReader<W>& r) {
    return _LEDGERSUM_ITEM{r.Text(&W::CountDate), r.Amount(&W::DebitSum), r.Amount(&W::CreditSum)};
  });
  return a.result;
}

_NET_RESULT RequestLedgerDetailBook(_NETSERVICE_PARA para, std::string_view selector, _ACCBOOK_NODE node,
                                    int* openAmount, double* openSum, std::vector<_LEDGERDETAIL_ITEM>* items) {
  Answer a = CallServer(para, "", wire::REQ_LEDGER_DETAIL_BOOK, LedgerBookBody(selector, node));
  // true because this book's status counts its opening head among the records.
  TakeDetailBook(a, true, openAmount, openSum, items);
  return a.result;
}

_NET_RESULT RequestReceivableItems(_NETSERVICE_PARA para, std::string_view code, int bsRelationId,
                                   std::vector<_RECEIVABLE_ITEM>* items) {
  // The relation's receivables share the helper with the member's, and differ only in request
  // number.
  return RequestReceivables(wire::REQ_RECEIVABLE_ITEMS, para, code, bsRelationId, items);
}

_NET_RESULT RequestBsRlAccountDetail(_NETSERVICE_PARA para, int bsRelationId, int* openAmount, double* openSum,
                                     std::vector<_LEDGERDETAIL_ITEM>* items) {
  Answer a = CallServer(para, "", wire::REQ_BSRL_ACCOUNT_DETAIL,
                        IdBody(&wire::_BSRL_ACCOUNT_DETAIL_BODY::BsRelationId, bsRelationId));
  // false because this answer's status leaves the head out, so a relation with no lines still gets
  // its opening figures.
  TakeDetailBook(a, false, openAmount, openSum, items);
  return a.result;
}

_NET_RESULT RequestMemberReceivableSum(_NETSERVICE_PARA para, std::string_view code, int memberId, double* sum) {
  // The member id goes in the same one-id receivable body. The single sum record is written only
  // when it came and sum is not null.
  Answer a = CallServer(para, code, wire::REQ_MEMBER_RECEIVABLE_SUM, IdBody(&wire::_RECEIVABLE_ID_BODY::Id, memberId));
  using W = wire::_RECEIVABLE_SUM_ANSWER;
  if (auto r = SingleRecord<W>(a); r && sum) *sum = r->Amount(&W::Sum);
  return a.result;
}

_NET_RESULT RequestMemberReceivableItems(_NETSERVICE_PARA para, std::string_view code, int memberId,
                                         std::vector<_RECEIVABLE_ITEM>* items) {
  // Same helper as RequestReceivableItems, with the member id in place of the relation id.
  return RequestReceivables(wire::REQ_MEMBER_RECEIVABLE_ITEMS, para, code, memberId, items);
}

}  // namespace velk::clientnet
