// Wire records of the financial-sheet sums and expense queries: the figures of one key over
// a period (50571), the latest sheet line of one key (50583), the expense sub-accounts with
// their figures (50572) and the expense details per member and sub-account (50561). Every
// field is zero-filled text: numbers "%-d", money "%-.2f", texts GBK holding at most
// width-1 bytes. Dates are "YYYY-MM-DD".
//
// _SHEET_FIGURES is also the tail of the statement records (statement_records.h) and of the
// goods money summary (goods_money_records.h).
#pragma once

#include <cstddef>

#include "wire/record_field.h"

namespace velk::wire {

#pragma pack(push, 1)

// Opening, debit, credit and closing of a key or a sum of keys: quantities and money.
struct _SHEET_FIGURES {
  char OpenAmount[12];    //  0
  char OpenSum[14];       // 12
  char DebitAmount[12];   // 26
  char DebitSum[14];      // 38
  char CreditAmount[12];  // 52
  char CreditSum[14];     // 64
  char CloseAmount[12];   // 78
  char CloseSum[14];      // 90
};

// 50571: a 0 in SubId, MemberId, BsRelationId or InventoryId takes every value.
struct _FINSHEET_SUMS_BODY {
  char Year[5];           //  0
  char FromDate[11];      //  5
  char ToDate[11];        // 16
  char LedgerId[5];       // 27
  char SubId[12];         // 32
  char MemberId[12];      // 44
  char BsRelationId[12];  // 56
  char InventoryId[12];   // 68
};

// 50583: the key exactly as given, 0 included.
struct _FINSHEET_LATEST_BODY {
  char CountDate[11];     //  0: the line on or before this date
  char LedgerId[5];       // 11
  char SubId[12];         // 16
  char MemberId[12];      // 28
  char BsRelationId[12];  // 40
  char InventoryId[12];   // 52
};

// 50572: MemberId 0 takes every member.
struct _EXPENSE_SUBACC_BODY {
  char Year[5];       //  0
  char FromDate[11];  //  5
  char ToDate[11];    // 16
  char MemberId[12];  // 27
};

// A record of 50572: one sub-account of ledger 6601.
struct _EXPENSE_SUBACC_ROW {
  char AccountId[12];      //   0
  char AccountName[115];   //  12
  _SHEET_FIGURES Figures;  // 127
};

// 50561.
struct _EXPENSE_DETAIL_BODY {
  char FromDate[11];  //  0
  char ToDate[11];    // 11
};

// A record of 50561: the debits of one member on one member-expense sub-account.
struct _EXPENSE_DETAIL_ROW {
  char MemberId[12];    //   0
  char MemberName[51];  //  12
  char SubId[12];       //  63
  char SubName[115];    //  75
  char DebitSum[14];    // 190
};

#pragma pack(pop)

static_assert(sizeof(_SHEET_FIGURES) == 104);
static_assert(offsetof(_SHEET_FIGURES, DebitSum) == 38);
static_assert(offsetof(_SHEET_FIGURES, CloseSum) == 90);
static_assert(sizeof(_FINSHEET_SUMS_BODY) == 80);
static_assert(offsetof(_FINSHEET_SUMS_BODY, InventoryId) == 68);
static_assert(sizeof(_FINSHEET_LATEST_BODY) == 64);
static_assert(offsetof(_FINSHEET_LATEST_BODY, InventoryId) == 52);
static_assert(sizeof(_EXPENSE_SUBACC_BODY) == 39);
static_assert(sizeof(_EXPENSE_SUBACC_ROW) == 231);
static_assert(offsetof(_EXPENSE_SUBACC_ROW, Figures) == 127);
static_assert(sizeof(_EXPENSE_DETAIL_BODY) == 22);
static_assert(sizeof(_EXPENSE_DETAIL_ROW) == 204);
static_assert(offsetof(_EXPENSE_DETAIL_ROW, SubName) == 75);
static_assert(offsetof(_EXPENSE_DETAIL_ROW, DebitSum) == 190);

}  // namespace velk::wire
