// Opening balances and establishing the accounts; layouts in wire/opening_records.h.
#include "clientnet/opening_requests.h"

#include "clientnet/request_call.h"
#include "wire/opening_records.h"
#include "wire/requests.h"

namespace velk::clientnet {

// Each figure lands in its field of wire::_OPENING_ADD_BODY through its member pointer, so the
// order of the calls does not set the layout.
_NET_RESULT RequestOpeningAdd(_NETSERVICE_PARA para, const _OPENING_ROW& row) {
  using B = wire::_OPENING_ADD_BODY;
  RecordWriter<B> body;
  body.Int(&B::LedgerId, row.LedgerId)
      .Int(&B::SubId, row.SubId)
      .Int(&B::MemberId, row.MemberId)
      .Int(&B::BsRelationId, row.BsRelationId)
      .Int(&B::InventoryId, row.InventoryId)
      .Money(&B::SumofMoney, row.SumofMoney)
      .Int(&B::Amount, row.Amount)
      .Int(&B::AmtPeriod, row.AmtPeriod)
      .Money(&B::SalvageValue, row.SalvageValue);
  // The Answer's body is dropped because an add answers with its status only.
  return CallServer(para, "", wire::REQ_OPENING_ADD, body.Body()).result;
}

_NET_RESULT RequestEstablishAccounts(_NETSERVICE_PARA para, std::string_view startDate) {
  using B = wire::_ESTABLISH_BODY;
  RecordWriter<B> body;
  // The date is not checked here: it goes into its field just as the caller gave it.
  body.Text(&B::StartDate, startDate);
  return CallServer(para, "", wire::REQ_ESTABLISH_ACCOUNTS, body.Body()).result;
}

_NET_RESULT RequestOpeningDelete(_NETSERVICE_PARA para, int ledgerId, int subId, int memberId, int bsRelationId,
                                 int inventoryId) {
  using B = wire::_OPENING_KEY_BODY;
  RecordWriter<B> body;
  // The key must match the add's exactly, zeros included, for the server to find the row.
  body.Int(&B::LedgerId, ledgerId)
      .Int(&B::SubId, subId)
      .Int(&B::MemberId, memberId)
      .Int(&B::BsRelationId, bsRelationId)
      .Int(&B::InventoryId, inventoryId);
  return CallServer(para, "", wire::REQ_OPENING_DELETE, body.Body()).result;
}

_NET_RESULT RequestOpeningList(_NETSERVICE_PARA para, std::string_view code, int ledgerId,
                               std::vector<_OPENING_ROW>* rows) {
  using B = wire::_OPENING_LIST_BODY;
  RecordWriter<B> body;
  body.Int(&B::LedgerId, ledgerId);
  // Unlike the three requests above, the list reads from the data set the caller names.
  Answer a = CallServer(para, code, wire::REQ_OPENING_LIST, body.Body());
  using W = wire::_OPENING_ROW;
  // The lambda turns each answer record into one row, which is added after the rows already there;
  // the wire's Inventory* names land in the Invt* members.
  AppendRecords<W>(a, 0, rows, [](const RecordReader<W>& r) {
    _OPENING_ROW row;
    row.LedgerId = r.Int(&W::LedgerId);
    row.LedgerName = r.Text(&W::LedgerName);
    row.SubId = r.Int(&W::SubId);
    row.AccountName = r.Text(&W::AccountName);
    // Read with Byte, not Int as the ids are.
    row.MemberStyle = r.Byte(&W::MemberStyle);
    row.MemberId = r.Int(&W::MemberId);
    row.MemberName = r.Text(&W::MemberName);
    row.BsRelationId = r.Int(&W::BsRelationId);
    row.BsRelationName = r.Text(&W::BsRelationName);
    row.InventoryId = r.Int(&W::InventoryId);
    row.InvtName = r.Text(&W::InventoryName);
    row.InvtModel = r.Text(&W::InventoryModel);
    row.InvtUnit = r.Text(&W::InventoryUnit);
    // Money fields go through Amount, while the quantity field named Amount goes through Int.
    row.SumofMoney = r.Amount(&W::SumofMoney);
    row.Amount = r.Int(&W::Amount);
    row.AmtPeriod = r.Int(&W::AmtPeriod);
    row.SalvageValue = r.Amount(&W::SalvageValue);
    return row;
  });
  // A negative status means failure, which the caller must tell apart from an empty list.
  return a.result;
}

}  // namespace velk::clientnet
