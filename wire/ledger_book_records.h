// Wire records of the ledger books: the summary book (50584), the detail book (50585) and a
// business relation's current-account detail (50587). Every field is zero-filled text:
// numbers "%-d", money "%-.2f", texts GBK holding at most width-1 bytes.
//
// 50584 answers a _LEDGERSUM_HEAD (the opening money of the selection) followed by one
// _LEDGERSUM_ROW per count date, ascending; status = the number of dates (0: empty answer).
// 50585 answers a _LEDGERDETAIL_HEAD (opening quantity and money) followed by one
// _LEDGERDETAIL_ROW per voucher line in voucher order; status = lines + 1 (the head counts).
// 50587 answers the same head and rows; its status counts the lines only.
#pragma once

#include <cstddef>

#include "wire/record_field.h"

namespace velk::wire {

#pragma pack(push, 1)

// 50584 and 50585. Kind selects what Id names (0 the whole ledger, 1 a member, 2 a
// business relation or, with Style 2, the relations in the charge of member Id, 3 a
// business relation or relation directory, 4 goods, 5 special selections of a ledger);
// a Style below 32 names a directory.
struct _LEDGERBOOK_BODY {
  char Year[5];       //   0: "CUR" or a four-digit year
  char Id[12];        //   5
  char Name[115];     //  17: not read
  char Style[4];      // 132
  char ParentId[12];  // 136: not read
  char Kind[4];       // 148
  char LedgerId[5];   // 152
  char SubId[12];     // 157: 0 or less for no sub-account
};

struct _LEDGERSUM_HEAD {
  char OpenSum[14];
};

struct _LEDGERSUM_ROW {
  char CountDate[11];  //  0
  char DebitSum[14];   // 11
  char CreditSum[14];  // 25
};

struct _LEDGERDETAIL_HEAD {
  char OpenAmount[12];  //  0
  char OpenSum[14];     // 12
};

struct _LEDGERDETAIL_ROW {
  char AccDate[11];     //   0
  char VoucherId[13];   //  11
  char ActionType[4];   //  24: 1 debit, 2 credit
  char Amount[12];      //  28
  char SumofMoney[14];  //  40
  char Descript[101];   //  54
};

// 50587.
struct _BSRL_ACCOUNT_DETAIL_BODY {
  char BsRelationId[12];
};

#pragma pack(pop)

static_assert(sizeof(_LEDGERBOOK_BODY) == 169);
static_assert(offsetof(_LEDGERBOOK_BODY, Style) == 132);
static_assert(offsetof(_LEDGERBOOK_BODY, Kind) == 148);
static_assert(offsetof(_LEDGERBOOK_BODY, LedgerId) == 152);
static_assert(offsetof(_LEDGERBOOK_BODY, SubId) == 157);
static_assert(sizeof(_LEDGERSUM_HEAD) == 14);
static_assert(sizeof(_LEDGERSUM_ROW) == 39);
static_assert(offsetof(_LEDGERSUM_ROW, CreditSum) == 25);
static_assert(sizeof(_LEDGERDETAIL_HEAD) == 26);
static_assert(sizeof(_LEDGERDETAIL_ROW) == 155);
static_assert(offsetof(_LEDGERDETAIL_ROW, SumofMoney) == 40);
static_assert(offsetof(_LEDGERDETAIL_ROW, Descript) == 54);
static_assert(sizeof(_BSRL_ACCOUNT_DETAIL_BODY) == 12);

}  // namespace velk::wire
