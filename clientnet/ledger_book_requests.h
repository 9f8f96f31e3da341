// Ledger books and receivables: the summary ledger book of an account-tree node (50584), its
// detail ledger book (50585), the open receivable memo items of a business relation (50586),
// a business relation's current-account detail (50587), the sum of the receivables a member
// is responsible for (50588) and those items (50589).
//
// 50584, 50585: 169-byte node body (year selector and the node's key); empty data-set code.
//   50584 answers a 14-byte head (opening money) and status-many 39-byte records.
//   50585 and 50587 answer a 26-byte head (opening quantity and money) and 155-byte records:
//   status - 1 of them for 50585, whose status counts the opening line; status for 50587.
// 50586 to 50589: 12-byte body, the id. 50586 and 50589 answer 406-byte receivable
//   records (as does 50594); 50588 one 14-byte amount.
// Out-parameters keep their values unless the answer's part for them came.
// Layouts: wire/ledger_book_records.h and wire/receivable_records.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clientnet/accbook_node.h"
#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"
#include "platform/text/field.h"

namespace velk::clientnet {

struct _LEDGERSUM_ITEM {
  std::string CountDate;
  double DebitSum = 0;
  double CreditSum = 0;
};

struct _LEDGERDETAIL_ITEM {
  std::string AccDate;
  std::string VoucherId;
  std::uint8_t ActionType = 0;  // 1 debit, 2 credit
  int Amount = 0;               // quantity
  double SumofMoney = 0;
  std::string Descript;
};

// One receivable memo item with names.
struct _RECEIVABLE_ITEM {
  std::string CountDate;
  std::string RecvItemId;
  int BsRelationId = 0;  // 0: none
  std::string BsRelationName;
  int MemberId = 0;  // the member responsible; 0: none
  std::string MemberName;
  int InventoryId = 0;  // 0: none
  std::string InventoryName;
  std::string Model;
  std::string Unit;
  std::string Descript;
  std::uint8_t Style = 0;  // kind of the item
  std::int64_t Amount = 0;
  double SumofMoney = 0;  // the item's open money
};

_RECEIVABLE_ITEM ReadReceivableItem(const text::FieldReader& record);

_NET_RESULT RequestLedgerSummaryBook(_NETSERVICE_PARA para, std::string_view selector, _ACCBOOK_NODE node,
                                     double* openSum, std::vector<_LEDGERSUM_ITEM>* items);
// The result's status is the number of detail lines appended (the opening line not counted);
// the opening quantity and money are written whenever the answer's head came.
_NET_RESULT RequestLedgerDetailBook(_NETSERVICE_PARA para, std::string_view selector, _ACCBOOK_NODE node,
                                    int* openAmount, double* openSum, std::vector<_LEDGERDETAIL_ITEM>* items);
_NET_RESULT RequestReceivableItems(_NETSERVICE_PARA para, std::string_view code, int bsRelationId,
                                   std::vector<_RECEIVABLE_ITEM>* items);
// As RequestLedgerDetailBook, for all the current accounts of one business relation; its
// status counts the lines alone, and the opening is written also when there are none.
_NET_RESULT RequestBsRlAccountDetail(_NETSERVICE_PARA para, int bsRelationId, int* openAmount, double* openSum,
                                     std::vector<_LEDGERDETAIL_ITEM>* items);
_NET_RESULT RequestMemberReceivableSum(_NETSERVICE_PARA para, std::string_view code, int memberId, double* sum);
_NET_RESULT RequestMemberReceivableItems(_NETSERVICE_PARA para, std::string_view code, int memberId,
                                         std::vector<_RECEIVABLE_ITEM>* items);

}  // namespace velk::clientnet
