// Wire records of the voucher queries: the last voucher number of a month (50541) and the
// lines of one voucher with the names of what they refer to (50542). The voucher-save body
// (50501) is in voucher_line.h. Every field is zero-filled text: numbers "%-d", money
// "%-.2f", texts GBK holding at most width-1 bytes.
//
// A voucher number is 12 characters "%4d%02d%06d": the year and month of the financial
// date it was saved on, then its sequence number within that month.
#pragma once

#include <cstddef>

#include "wire/record_field.h"

namespace velk::wire {

inline constexpr std::size_t kVoucherIdLength = 12;

#pragma pack(push, 1)

// 50541: a date "YYYY-MM-DD"; its year (characters 0-3) and month (5-6) name the month.
struct _VOUCHER_LAST_ID_BODY {
  char Month[8];
};

// The answer of 50541 when the month has a voucher: the highest sequence number.
struct _VOUCHER_LAST_ID_ANSWER {
  char Serial[12];
};

// 50542: the voucher number.
struct _VOUCHER_QUERY_BODY {
  char VoucherId[13];
};

// A record of 50542: one voucher line, in the order of TabId, then LineId.
struct _VOUCHER_QUERY_ROW {
  char VoucherId[13];     //   0
  char TabId[4];          //  13
  char LineId[12];        //  17
  char KeepTime[17];      //  29: when the voucher was saved (cut to 16 characters)
  char AccDate[11];       //  46
  char MakerId[12];       //  57
  char MakerStyle[4];     //  69
  char MakerName[51];     //  73
  char ServiceDate[11];   // 124
  char BillId[16];        // 135
  char Descript[101];     // 151
  char LedgerId[5];       // 252
  char LedName[21];       // 257
  char SubId[12];         // 278
  char AccName[115];      // 290: empty when SubId is 0
  char MemberId[12];      // 405
  char MemName[51];       // 417
  char MemberStyle[4];    // 468
  char BsRelationId[12];  // 472
  char BsRlName[51];      // 484
  char InventoryId[12];   // 535
  char InvtName[51];      // 547
  char InvtModel[51];     // 598
  char InvtUnit[11];      // 649
  char ActionType[4];     // 660: 1 debit, 2 credit
  char Amount[12];        // 664
  char SumofMoney[14];    // 676
  char Remark[61];        // 690
  char IsReversed[4];     // 751
  char ReverseId[13];     // 755
  char Flag[4];           // 768: VFLAG_ bits
  char RecvItemId[13];    // 772
};

#pragma pack(pop)

static_assert(sizeof(_VOUCHER_LAST_ID_BODY) == 8);
static_assert(sizeof(_VOUCHER_LAST_ID_ANSWER) == 12);
static_assert(sizeof(_VOUCHER_QUERY_BODY) == 13);
static_assert(sizeof(_VOUCHER_QUERY_ROW) == 785);
static_assert(offsetof(_VOUCHER_QUERY_ROW, MakerName) == 73);
static_assert(offsetof(_VOUCHER_QUERY_ROW, Descript) == 151);
static_assert(offsetof(_VOUCHER_QUERY_ROW, AccName) == 290);
static_assert(offsetof(_VOUCHER_QUERY_ROW, MemberStyle) == 468);
static_assert(offsetof(_VOUCHER_QUERY_ROW, InvtUnit) == 649);
static_assert(offsetof(_VOUCHER_QUERY_ROW, SumofMoney) == 676);
static_assert(offsetof(_VOUCHER_QUERY_ROW, IsReversed) == 751);
static_assert(offsetof(_VOUCHER_QUERY_ROW, RecvItemId) == 772);

}  // namespace velk::wire
