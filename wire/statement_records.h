// Wire records of the statement figures: ledger balances at a date for the balance sheet
// (50591), the sub-accounts of the ledgers 66xx for a period (50592) and the income
// statement's ledgers 6xxx for a period (50593). Every field is zero-filled text: numbers
// "%-d", money "%-.2f". Dates are "YYYY-MM-DD".
//
// 50591 answers one record per ledger but 6001 and 6401 (SubId 0), then eight fixed records:
// 6001 with the sub-accounts 10000001 to 10000004, then 6401 with the same.
#pragma once

#include <cstddef>

#include "wire/finsheet_records.h"
#include "wire/record_field.h"

namespace velk::wire {

#pragma pack(push, 1)

struct _BALANCE_SHEET_BODY {
  char Year[5];   // 0
  char Date[11];  // 5
};

struct _PROFIT_ITEMS_BODY {
  char Year[5];       //  0
  char FromDate[11];  //  5
  char ToDate[11];    // 16
};

// 50593: MemberId 0 takes every member; a Style below 32 names a member directory.
struct _INCOME_STATEMENT_BODY {
  char Year[5];       //  0
  char FromDate[11];  //  5
  char ToDate[11];    // 16
  char MemberId[12];  // 27
  char Style[4];      // 39
};

// A record of 50591 and 50592.
struct _LEDGER_FIGURES_ROW {
  char LedgerId[5];        //  0
  char SubId[12];          //  5: 0 for a whole ledger
  _SHEET_FIGURES Figures;  // 17
};

// A record of 50593.
struct _INCOME_STATEMENT_ROW {
  char LedgerId[5];   //  0
  char SubId[12];     //  5: 0 for a whole ledger
  char OpenSum[14];   // 17
  char DSum[14];      // 31
  char CSum[14];      // 45
  char CloseSum[14];  // 59
};

#pragma pack(pop)

static_assert(sizeof(_BALANCE_SHEET_BODY) == 16);
static_assert(sizeof(_PROFIT_ITEMS_BODY) == 27);
static_assert(sizeof(_INCOME_STATEMENT_BODY) == 43);
static_assert(offsetof(_INCOME_STATEMENT_BODY, Style) == 39);
static_assert(sizeof(_LEDGER_FIGURES_ROW) == 121);
static_assert(offsetof(_LEDGER_FIGURES_ROW, Figures) == 17);
static_assert(sizeof(_INCOME_STATEMENT_ROW) == 73);
static_assert(offsetof(_INCOME_STATEMENT_ROW, CloseSum) == 59);

}  // namespace velk::wire
