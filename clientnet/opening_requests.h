// The opening balances of a new set of books and the establishing of the accounts: the
// requests of the opening-accounts client. An opening balance is one row per key: ledger,
// sub-account, member, business relation and goods, 0 for a part the ledger does not use.
//
// 50201: 105-byte body, the five ids "%-d", the money "%-.2f", the quantity and the periods
//        "%-d", the salvage value "%-.2f"; status only. A money that does not fit its 14-byte
//        field (13 characters) is refused before anything is sent (request_call.h).
// 50202: 11-byte body, the start date "YYYY-MM-DD"; status only.
// 50221: 53-byte body, the five ids of the row to delete (the first fields of 50201's);
//        status only, 0 also when no row had that key.
// 50241: 5-byte body, the ledger "%-d"; 460-byte records ordered by sub-account, member,
//        relation and goods name; status = number of rows.
// 50201, 50202 and 50221 send four zero bytes as their data-set code; 50241 the code given.
// Layouts: wire/opening_records.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"

namespace velk::clientnet {

// One opening balance as the client holds it. Only the five ids and the four numbers
// travel in an add; the names come with the list.
struct _OPENING_ROW {
  int LedgerId = 0;
  std::string LedgerName;
  int SubId = 0;
  std::string AccountName;       // empty when SubId is 0
  std::uint8_t MemberStyle = 0;  // 0 when MemberId is 0
  int MemberId = 0;
  std::string MemberName;
  int BsRelationId = 0;
  std::string BsRelationName;
  int InventoryId = 0;
  std::string InvtName;
  std::string InvtModel;
  std::string InvtUnit;
  double SumofMoney = 0;
  int Amount = 0;     // quantity of goods or of fixed assets
  int AmtPeriod = 0;  // months of amortisation or depreciation left
  double SalvageValue = 0;
};

_NET_RESULT RequestOpeningAdd(_NETSERVICE_PARA para, const _OPENING_ROW& row);
// startDate: "YYYY-MM-DD".
_NET_RESULT RequestEstablishAccounts(_NETSERVICE_PARA para, std::string_view startDate);
_NET_RESULT RequestOpeningDelete(_NETSERVICE_PARA para, int ledgerId, int subId, int memberId, int bsRelationId,
                                 int inventoryId);
// Appends the rows; the array is not emptied first.
_NET_RESULT RequestOpeningList(_NETSERVICE_PARA para, std::string_view code, int ledgerId,
                               std::vector<_OPENING_ROW>* rows);

}  // namespace velk::clientnet
