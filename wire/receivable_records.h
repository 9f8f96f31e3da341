// Wire records of the receivable memo items: the items of a business relation (50586), the
// sum (50588) and the items (50589) a member is responsible for, and the overdue items
// (50594). Every field is zero-filled text: numbers "%-d", money "%-.2f", texts GBK holding
// at most width-1 bytes.
#pragma once

#include <cstddef>

#include "wire/record_field.h"

namespace velk::wire {

#pragma pack(push, 1)

// 50586 (a BsRelationId), 50588 and 50589 (a MemberId).
struct _RECEIVABLE_ID_BODY {
  char Id[12];
};

// 50594: the items counted more than Days days before the server's system date whose money
// is at least MinMoney.
struct _OVERDUE_RECEIVABLES_BODY {
  char Year[5];       //  0: not read
  char Days[12];      //  5
  char MinMoney[14];  // 17
};

// A record of 50586, 50589 and 50594: one open item with the names of what it names (empty
// for an id of 0).
struct _RECEIVABLE_ROW {
  char CountDate[11];       //   0
  char RecvItemId[13];      //  11
  char BsRelationId[12];    //  24
  char BsRelationName[51];  //  36
  char MemberId[12];        //  87
  char MemberName[51];      //  99
  char InventoryId[12];     // 150
  char InventoryName[51];   // 162
  char Model[51];           // 213
  char Unit[11];            // 264
  char Descript[101];       // 275
  char Style[4];            // 376: kind of item
  char Amount[12];          // 380: outstanding quantity
  char SumofMoney[14];      // 392: outstanding money
};

// The answer of 50588.
struct _RECEIVABLE_SUM_ANSWER {
  char Sum[14];
};

#pragma pack(pop)

static_assert(sizeof(_RECEIVABLE_ID_BODY) == 12);
static_assert(sizeof(_OVERDUE_RECEIVABLES_BODY) == 31);
static_assert(offsetof(_OVERDUE_RECEIVABLES_BODY, MinMoney) == 17);
static_assert(sizeof(_RECEIVABLE_ROW) == 406);
static_assert(offsetof(_RECEIVABLE_ROW, MemberName) == 99);
static_assert(offsetof(_RECEIVABLE_ROW, Unit) == 264);
static_assert(offsetof(_RECEIVABLE_ROW, Style) == 376);
static_assert(offsetof(_RECEIVABLE_ROW, SumofMoney) == 392);
static_assert(sizeof(_RECEIVABLE_SUM_ANSWER) == 14);

}  // namespace velk::wire
