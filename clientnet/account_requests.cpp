// Ledger, sub-account and holding requests; layouts in account_requests.h.
#include "clientnet/account_requests.h"

#include "clientnet/request_call.h"
#include "wire/requests.h"

namespace velk::clientnet {
namespace {

std::vector<char> HoldingListBody(std::string_view year, int listKind, int memberId, int memberStyle) {
  using B = _HOLDINGLIST_BODY;
  RecordWriter<B> body;
  body.Text(&B::Year, year).Int(&B::ListKind, listKind).Int(&B::MemberId, memberId).Int(&B::MemberStyle, memberStyle);
  return body.bytes();
}

}  // namespace

_NET_RESULT RequestAssetUpdate(_NETSERVICE_PARA para, int subId, int memberId, double salvageValue,
                               int preciPeriod) {
  using B = _ASSETUPDATE_BODY;
  RecordWriter<B> body;
  body.Int(&B::SubId, subId).Int(&B::MemberId, memberId).Money(&B::SalvageValue, salvageValue).Int(&B::PreciPeriod, preciPeriod);
  return CallServer(para, "", wire::REQ_ASSET_UPDATE, body.bytes()).result;
}

_NET_RESULT RequestDeferredUpdate(_NETSERVICE_PARA para, int subId, int memberId, int preciPeriod) {
  using B = _DEFERREDUPDATE_BODY;
  RecordWriter<B> body;
  body.Int(&B::SubId, subId).Int(&B::MemberId, memberId).Int(&B::PreciPeriod, preciPeriod);
  return CallServer(para, "", wire::REQ_DEFERRED_UPDATE, body.bytes()).result;
}

_NET_RESULT RequestLedgerList(_NETSERVICE_PARA para, std::string_view code, int ledgerStyle,
                              std::vector<_LEDGER_ITEM>* ledgers) {
  RecordWriter<_LEDGERLIST_BODY> body;
  body.Int(&_LEDGERLIST_BODY::Style, ledgerStyle);
  Answer a = CallServer(para, code, wire::REQ_LEDGER_LIST, body.bytes());
  using W = _LEDGER_ITEM_WIRE;
  AppendRecords<W>(a, 0, ledgers, [](const RecordReader<W>& r) {
    return _LEDGER_ITEM{r.Int(&W::LedgerId), r.Text(&W::LedgerName), r.Int(&W::Style), r.Text(&W::Note)};
  });
  return a.result;
}

_NET_RESULT RequestSubAccList(_NETSERVICE_PARA para, std::string_view year, int ledgerId,
                              std::vector<_SUBACCOUNT_ITEM>* accounts) {
  RecordWriter<_SUBACCLIST_BODY> body;
  body.Text(&_SUBACCLIST_BODY::Year, year).Int(&_SUBACCLIST_BODY::LedgerId, ledgerId);
  Answer a = CallServer(para, "", wire::REQ_SUBACC_LIST, body.bytes());
  using W = _SUBACCOUNT_ITEM_WIRE;
  AppendRecords<W>(a, 0, accounts, [](const RecordReader<W>& r) {
    return _SUBACCOUNT_ITEM{r.Int(&W::LedgerId), r.Int(&W::AccountId), r.Text(&W::AccountName), r.Text(&W::Remark)};
  });
  return a.result;
}

_NET_RESULT RequestIdTree(_NETSERVICE_PARA para, std::string_view year, int ledgerId, int subId,
                          int treeKind, std::vector<_ACCBOOK_NODE>* nodes) {
  using B = _IDTREE_BODY;
  RecordWriter<B> body;
  body.Text(&B::Year, year).Int(&B::LedgerId, ledgerId).Int(&B::Kind, treeKind).Int(&B::SubId, subId);
  Answer a = CallServer(para, "", wire::REQ_ID_TREE, body.bytes());
  using W = _IDTREE_ITEM_WIRE;
  AppendRecords<W>(a, 0, nodes, [&](const RecordReader<W>& r) {
    _ACCBOOK_NODE n;
    n.Id = r.Int(&W::Id);
    n.Name = r.Text(&W::Name);
    n.Style = r.Byte(&W::Style);
    n.ParentId = r.Int(&W::ParentId);
    n.Kind = static_cast<std::uint8_t>(treeKind);
    n.LedgerId = ledgerId;
    n.SubId = subId;
    return n;
  });
  return a.result;
}

_NET_RESULT RequestAssetList(_NETSERVICE_PARA para, std::string_view year, int listKind, int memberId,
                             int memberStyle, std::vector<_FIXEDASSETREC>* assets) {
  Answer a = CallServer(para, "", wire::REQ_ASSET_LIST, HoldingListBody(year, listKind, memberId, memberStyle));
  using W = _FIXEDASSETREC_WIRE;
  AppendRecords<W>(a, 0, assets, [](const RecordReader<W>& r) {
    _FIXEDASSETREC f;
    f.AccountId = r.Int(&W::AccountId);
    f.AccountName = r.Text(&W::AccountName);
    f.Style = r.Byte(&W::Style);
    f.MemberId = r.Int(&W::MemberId);
    f.MemberName = r.Text(&W::MemberName);
    f.Amount = r.Int(&W::Amount);
    f.SumofMoney = r.Amount(&W::SumofMoney);
    f.SalvageValue = r.Amount(&W::SalvageValue);
    f.PreciPeriod = r.Int(&W::PreciPeriod);
    return f;
  });
  return a.result;
}

_NET_RESULT RequestDeferredList(_NETSERVICE_PARA para, std::string_view year, int listKind, int memberId,
                                int memberStyle, std::vector<_DEFERREDITEMREC>* items) {
  Answer a = CallServer(para, "", wire::REQ_DEFERRED_LIST, HoldingListBody(year, listKind, memberId, memberStyle));
  using W = _DEFERREDITEMREC_WIRE;
  AppendRecords<W>(a, 0, items, [](const RecordReader<W>& r) {
    _DEFERREDITEMREC d;
    d.AccountId = r.Int(&W::AccountId);
    d.AccountName = r.Text(&W::AccountName);
    d.Style = r.Byte(&W::Style);
    d.MemberId = r.Int(&W::MemberId);
    d.MemberName = r.Text(&W::MemberName);
    d.SumofMoney = r.Amount(&W::SumofMoney);
    d.PreciPeriod = r.Int(&W::PreciPeriod);
    return d;
  });
  return a.result;
}

_NET_RESULT RequestVoucherLastId(_NETSERVICE_PARA para, std::string_view code, std::string_view month,
                                 int* serial) {
  RecordWriter<_VOUCHERLASTID_BODY> body;
  body.Text(&_VOUCHERLASTID_BODY::Month, month);
  Answer a = CallServer(para, code, wire::REQ_VOUCHER_LAST_ID, body.bytes());
  if (auto r = SingleRecord<_VOUCHERLASTID_ANSWER>(a); r && serial) *serial = r->Int(&_VOUCHERLASTID_ANSWER::Serial);
  return a.result;
}

}  // namespace velk::clientnet
