// The voucher query (request 50542): every line of one posted voucher, with the names of the
// records it refers to, ordered by sub-number and line number.
//
// Body: 13 bytes, the voucher number "%4d%02d%06d". The data-set code selects the year whose
// database holds the voucher. Answer: 785-byte records, each one _VOUCHERLINE with all 32
// members filled. Status 0 for a number that does not exist.
#pragma once

#include <string_view>
#include <vector>

#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"
#include "clientnet/voucher_line.h"

namespace velk::clientnet {

#pragma pack(push, 1)
struct _VOUCHERQUERY_BODY {
  char VoucherId[13];  // 0
};
struct _VOUCHERLINE_RECORD_WIRE {
  char VoucherId[13];        //   0
  char TabId[4];             //  13
  char LineId[12];           //  17
  char KeepTime[17];         //  29
  char AccDate[11];          //  46
  char MakerId[12];          //  57
  char MakerStyle[4];        //  69
  char MakerName[51];        //  73
  char ServiceDate[11];      // 124
  char BillId[16];           // 135
  char Descript[101];        // 151
  char LedgerId[5];          // 252
  char LedgerName[21];       // 257
  char SubId[12];            // 278
  char SubName[115];         // 290: empty when SubId is 0
  char MemberId[12];         // 405
  char MemberName[51];       // 417
  char MemberStyle[4];       // 468
  char BsRelationId[12];     // 472
  char BsRelationName[51];   // 484
  char InventoryId[12];      // 535
  char InventoryName[51];    // 547
  char InventoryModel[51];   // 598
  char InventoryUnit[11];    // 649
  char ActionType[4];        // 660
  char Amount[12];           // 664
  char SumofMoney[14];       // 676
  char Remark[61];           // 690
  char IsReversed[4];        // 751
  char ReverseId[13];        // 755
  char Flag[4];              // 768
  char RecvItemId[13];       // 772
};
#pragma pack(pop)
static_assert(sizeof(_VOUCHERQUERY_BODY) == 13);
static_assert(sizeof(_VOUCHERLINE_RECORD_WIRE) == 785);

_NET_RESULT RequestVoucherQuery(_NETSERVICE_PARA para, std::string_view code, std::string_view voucherId,
                                std::vector<_VOUCHERLINE>* lines);

}  // namespace velk::clientnet
