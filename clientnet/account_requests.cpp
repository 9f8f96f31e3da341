// Ledger, sub-account and holding requests; layouts in wire/account_records.h and, for the
// last voucher number, wire/voucher_records.h.
#include "clientnet/account_requests.h"

#include "clientnet/request_call.h"
#include "wire/account_records.h"
#include "wire/requests.h"
#include "wire/voucher_records.h"

namespace velk::clientnet {
namespace {

// The members that a fixed-asset and a deferred-item record share.
template <class Item, class Row>
Item ReadHolding(const RecordReader<Row>& r) {
  // Fills only the seven members that both record kinds carry. RequestAssetList's parser adds
  // Amount and SalvageValue afterwards, while RequestDeferredList passes this function itself as
  // its parser, so a deferred item gets exactly these.
  Item h;
  h.AccountId = r.Int(&Row::AccountId);
  h.AccountName = r.Text(&Row::AccountName);
  h.Style = r.Byte(&Row::Style);
  h.MemberId = r.Int(&Row::MemberId);
  h.MemberName = r.Text(&Row::MemberName);
  h.SumofMoney = r.Amount(&Row::SumofMoney);
  h.PreciPeriod = r.Int(&Row::PreciPeriod);
  return h;
}

// 50161 and 50162: one body, records of the register's own row.
template <class Row, class Item, class Parse>
_NET_RESULT RequestHoldings(int requestNo, const _NETSERVICE_PARA& para, std::string_view year, int listKind,
                            int memberId, int memberStyle, std::vector<Item>* items, Parse parse) {
  using B = wire::_REGISTER_LIST_BODY;
  // Both list requests send the same register-list body: the year text, the list kind (0
  // sub-accounts only, 1 holdings with owners), the owner id (0 every owner) and the owner's
  // style, which picks one member at 32 or more and a whole directory below that.
  RecordWriter<B> body;
  body.Text(&B::Year, year).Int(&B::Mode, listKind).Int(&B::MemberId, memberId).Int(&B::Style, memberStyle);
  // The data-set code stays empty because the year travels in the body; records are read from
  // offset 0, since no prefix comes before them.
  Answer a = CallServer(para, "", requestNo, body.Body());
  AppendRecords<Row>(a, 0, items, parse);
  return a.result;
}

}  // namespace

// Updates a fixed asset's salvage value and remaining depreciation periods, keyed by its
// sub-account and owner. The answer carries no records, so only the result is returned.
_NET_RESULT RequestAssetUpdate(_NETSERVICE_PARA para, int subId, int memberId, double salvageValue, int preciPeriod) {
  using B = wire::_ASSET_UPDATE_BODY;
  RecordWriter<B> body;
  body.Int(&B::SubId, subId)
      .Int(&B::MemberId, memberId)
      .Money(&B::SalvageValue, salvageValue)
      .Int(&B::PreciPeriod, preciPeriod);
  return CallServer(para, "", wire::REQ_ASSET_UPDATE, body.Body()).result;
}

// Works like the asset update but has no salvage value: the body names the deferred item's
// sub-account, its owner and the amortisation periods left.
_NET_RESULT RequestDeferredUpdate(_NETSERVICE_PARA para, int subId, int memberId, int preciPeriod) {
  using B = wire::_DEFERRED_UPDATE_BODY;
  RecordWriter<B> body;
  body.Int(&B::SubId, subId).Int(&B::MemberId, memberId).Int(&B::PreciPeriod, preciPeriod);
  return CallServer(para, "", wire::REQ_DEFERRED_UPDATE, body.Body()).result;
}

// Unlike the year-bound lists, this one puts the caller's data-set code in the header and sends
// only the ledger style, where 0 asks for every ledger.
_NET_RESULT RequestLedgerList(_NETSERVICE_PARA para, std::string_view code, int ledgerStyle,
                              std::vector<_LEDGER_ITEM>* ledgers) {
  using B = wire::_LEDGER_LIST_BODY;
  RecordWriter<B> body;
  body.Int(&B::Style, ledgerStyle);
  Answer a = CallServer(para, code, wire::REQ_LEDGER_LIST, body.Body());
  using W = wire::_LEDGER_ITEM_ROW;
  AppendRecords<W>(a, 0, ledgers, [](const RecordReader<W>& r) {
    // The record's Remark field lands in the item's Note member; the braced values must follow
    // _LEDGER_ITEM's member order.
    return _LEDGER_ITEM{r.Int(&W::LedgerId), r.Text(&W::LedgerName), r.Int(&W::Style), r.Text(&W::Remark)};
  });
  return a.result;
}

_NET_RESULT RequestSubAccList(_NETSERVICE_PARA para, std::string_view year, int ledgerId,
                              std::vector<_SUBACCOUNT_ITEM>* accounts) {
  using B = wire::_SUBACC_LIST_BODY;
  RecordWriter<B> body;
  body.Text(&B::Year, year).Int(&B::LedgerId, ledgerId);
  Answer a = CallServer(para, "", wire::REQ_SUBACC_LIST, body.Body());
  using W = wire::_SUBACCOUNT_ROW;
  AppendRecords<W>(a, 0, accounts, [](const RecordReader<W>& r) {
    // The values are in _SUBACCOUNT_ITEM's member order: ledger, account id (the SubId that
    // voucher lines carry), name and remark.
    return _SUBACCOUNT_ITEM{r.Int(&W::LedgerId), r.Int(&W::AccountId), r.Text(&W::AccountName), r.Text(&W::Remark)};
  });
  return a.result;
}

_NET_RESULT RequestIdTree(_NETSERVICE_PARA para, std::string_view year, int ledgerId, int subId, int treeKind,
                          std::vector<_ACCBOOK_NODE>* nodes) {
  using B = wire::_ID_TREE_BODY;
  RecordWriter<B> body;
  body.Text(&B::Year, year).Int(&B::LedgerId, ledgerId).Int(&B::Kind, treeKind).Int(&B::SubId, subId);
  Answer a = CallServer(para, "", wire::REQ_ID_TREE, body.Body());
  using W = wire::_ID_TREE_ROW;
  // The lambda captures by reference so that each node gets the asked tree kind, ledger and
  // sub-account, which the records do not carry. For example, treeKind 4 with ledgerId 1405 and
  // subId 7 gives every node Kind 4 (ACCNODE_GOODS), LedgerId 1405 and SubId 7.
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

_NET_RESULT RequestAssetList(_NETSERVICE_PARA para, std::string_view year, int listKind, int memberId, int memberStyle,
                             std::vector<_FIXEDASSETREC>* assets) {
  using W = wire::_FIXEDASSET_ROW;
  return RequestHoldings<W>(wire::REQ_ASSET_LIST, para, year, listKind, memberId, memberStyle, assets,
                            [](const RecordReader<W>& r) {
                              auto f = ReadHolding<_FIXEDASSETREC>(r);
                              // Quantity and salvage value exist only in the fixed-asset record,
                              // so this parser extends the shared read, while the deferred list
                              // uses it unchanged.
                              f.Amount = r.Quantity(&W::Amount);
                              f.SalvageValue = r.Amount(&W::SalvageValue);
                              return f;
                            });
}

_NET_RESULT RequestDeferredList(_NETSERVICE_PARA para, std::string_view year, int listKind, int memberId,
                                int memberStyle, std::vector<_DEFERREDITEMREC>* items) {
  using W = wire::_DEFERREDITEM_ROW;
  // Both template arguments are given so that the name becomes one concrete function, which is
  // then passed as the parser.
  return RequestHoldings<W>(wire::REQ_DEFERRED_LIST, para, year, listKind, memberId, memberStyle, items,
                            ReadHolding<_DEFERREDITEMREC, W>);
}

_NET_RESULT RequestVoucherLastId(_NETSERVICE_PARA para, std::string_view code, std::string_view month, int* serial) {
  using B = wire::_VOUCHER_LAST_ID_BODY;
  RecordWriter<B> body;
  body.Text(&B::Month, month);
  Answer a = CallServer(para, code, wire::REQ_VOUCHER_LAST_ID, body.Body());
  using W = wire::_VOUCHER_LAST_ID_ANSWER;
  // The serial is written only when one record could be read and the caller passed a pointer;
  // otherwise it keeps its earlier value, so callers should set it before the call.
  if (auto r = SingleRecord<W>(a); r && serial) *serial = r->Int(&W::Serial);
  return a.result;
}

}  // namespace velk::clientnet
