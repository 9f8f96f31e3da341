// Requests about ledgers, sub-accounts and the holdings kept on them: fixed-asset and
// deferred-item parameters (50112, 50113), the ledger list (50141), the sub-accounts of a
// ledger (50142), the id trees behind the account books (50143), the fixed-asset and
// deferred-item lists (50161, 50162) and the last voucher number of a month (50541).
//
// 50112: 50-byte body; status only.            50113: 36-byte body; status only.
// 50141: 4-byte body (ledger style, 0 all); 631-byte records.
// 50142: 10-byte body; 193-byte records.       50143: 26-byte body; 143-byte records.
// 50161: 25-byte body; 246-byte records.       50162: as 50161; 220-byte records.
// 50541: 8-byte body, the month "YYYY-MM" (characters 0-3 the year, 5-6 the month); the
//        answer is the serial of the month's highest voucher number, a 12-byte decimal text.
// 50142, 50143, 50161 and 50162 carry their year ("CUR" or a closed year) in the body;
// their header's data-set code stays empty.
// Layouts: wire/account_records.h, and wire/voucher_records.h for 50541.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clientnet/accbook_node.h"
#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"

namespace velk::clientnet {

struct _LEDGER_ITEM {
  int LedgerId = 0;
  std::string LedgerName;
  int Style = 0;
  std::string Note;
};

struct _SUBACCOUNT_ITEM {
  int LedgerId = 0;
  int AccountId = 0;  // the sub-account id that voucher lines carry as SubId
  std::string AccountName;
  std::string Remark;
};

struct _FIXEDASSETREC {
  int AccountId = 0;  // the asset's sub-account of ledger 1601
  std::string AccountName;
  std::uint8_t Style = 0;  // the owner's member style
  int MemberId = 0;        // the owner
  std::string MemberName;
  std::int64_t Amount = 0;  // quantity held
  double SumofMoney = 0;    // value
  double SalvageValue = 0;
  int PreciPeriod = 0;  // depreciation periods left
};

struct _DEFERREDITEMREC {
  int AccountId = 0;  // the item's sub-account of ledger 1472
  std::string AccountName;
  std::uint8_t Style = 0;
  int MemberId = 0;
  std::string MemberName;
  double SumofMoney = 0;
  int PreciPeriod = 0;  // amortisation periods left
};

_NET_RESULT RequestAssetUpdate(_NETSERVICE_PARA para, int subId, int memberId, double salvageValue, int preciPeriod);
_NET_RESULT RequestDeferredUpdate(_NETSERVICE_PARA para, int subId, int memberId, int preciPeriod);
_NET_RESULT RequestLedgerList(_NETSERVICE_PARA para, std::string_view code, int ledgerStyle,
                              std::vector<_LEDGER_ITEM>* ledgers);
_NET_RESULT RequestSubAccList(_NETSERVICE_PARA para, std::string_view year, int ledgerId,
                              std::vector<_SUBACCOUNT_ITEM>* accounts);
// Appends one node per record: Id, Name, Style and ParentId from the answer, Kind the tree
// kind asked for, LedgerId and SubId as asked; the other members stay empty.
_NET_RESULT RequestIdTree(_NETSERVICE_PARA para, std::string_view year, int ledgerId, int subId, int treeKind,
                          std::vector<_ACCBOOK_NODE>* nodes);
// List kind 0: the sub-accounts only (AccountId, AccountName); 1: the holdings with owners.
// Owner id 0 takes every owner; a style of 32 or more that one member, a lower style every
// member below that directory.
_NET_RESULT RequestAssetList(_NETSERVICE_PARA para, std::string_view year, int listKind, int memberId, int memberStyle,
                             std::vector<_FIXEDASSETREC>* assets);
_NET_RESULT RequestDeferredList(_NETSERVICE_PARA para, std::string_view year, int listKind, int memberId,
                                int memberStyle, std::vector<_DEFERREDITEMREC>* items);
// The serial is written only when the status is above 0 and the answer holds it.
_NET_RESULT RequestVoucherLastId(_NETSERVICE_PARA para, std::string_view code, std::string_view month, int* serial);

}  // namespace velk::clientnet
