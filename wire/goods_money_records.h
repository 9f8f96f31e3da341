// Wire records of the goods money summary (50595): quantity and money of the stock ledger
// 1405 over a period for one goods record or every goods record under a goods directory,
// optionally in one storage area. Every field is zero-filled text: numbers "%-d", money
// "%-.2f", texts GBK holding at most width-1 bytes. Dates are "YYYY-MM-DD".
#pragma once

#include <cstddef>

#include "wire/finsheet_records.h"
#include "wire/record_field.h"

namespace velk::wire {

#pragma pack(push, 1)

struct _GOODS_MONEY_SUMMARY_BODY {
  char Year[5];          //  0
  char FromDate[11];     //  5
  char ToDate[11];       // 16
  char SubId[12];        // 27: storage area, 0 or less for all
  char InventoryId[12];  // 39: goods record or directory
  char Style[4];         // 51: below 32 a directory
};

struct _GOODS_MONEY_ROW {
  char InventoryId[12];    //   0
  char InventoryName[51];  //  12
  char Model[51];          //  63
  char Unit[11];           // 114
  _SHEET_FIGURES Figures;  // 125
};

#pragma pack(pop)

static_assert(sizeof(_GOODS_MONEY_SUMMARY_BODY) == 55);
static_assert(offsetof(_GOODS_MONEY_SUMMARY_BODY, Style) == 51);
static_assert(sizeof(_GOODS_MONEY_ROW) == 229);
static_assert(offsetof(_GOODS_MONEY_ROW, Figures) == 125);

}  // namespace velk::wire
