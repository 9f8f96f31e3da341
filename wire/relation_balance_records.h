// Wire records of the relation balances (50573) and the goods costs (50581, 50582). Every
// field is zero-filled text: numbers "%-d", money "%-.2f", texts GBK holding at most width-1
// bytes.
#pragma once

#include <cstddef>

#include "wire/record_field.h"

namespace velk::wire {

#pragma pack(push, 1)

// 50573. Id 0 takes every business relation; otherwise Mode 1 names a relation directory,
// 2 a member in charge, anything else one relation.
struct _BSRL_BALANCES_BODY {
  char Year[5];  // 0: not read
  char Mode[4];  // 5
  char Id[12];   // 9
};

// A record of 50573: the closing money of one relation on the seven current-account
// ledgers, in the order of RELATION_CURRENT_LEDGERS.
struct _BSRL_BALANCE_ROW {
  char BsRelationId[12];    //   0
  char BsRelationName[51];  //  12
  char smoney[14];          //  63: 1122
  char smoney1[14];         //  77: 1123
  char smoney2[14];         //  91: 1221
  char smoney3[14];         // 105: 2001
  char smoney4[14];         // 119: 2202
  char smoney5[14];         // 133: 2203
  char smoney6[14];         // 147: 2241
};

// 50581: one goods record in one storage area (a sub-account of 1405).
struct _GOODS_COST_BODY {
  char SubId[12];        //  0
  char InventoryId[12];  // 12
};

// 50582: Count, then Count goods ids of 12 bytes each.
struct _GOODS_AVG_COST_BODY {
  char Count[12];
};
struct _GOODS_AVG_COST_ITEM {
  char InventoryId[12];
};

// A record of 50581 and 50582.
struct _GOODS_COST_ROW {
  char InventoryId[12];    //   0
  char InventoryName[51];  //  12
  char Model[51];          //  63
  char Unit[11];           // 114
  char Cost[14];           // 125: money per piece
  char Found[4];           // 139: 1 when a cost was found
};

#pragma pack(pop)

static_assert(sizeof(_BSRL_BALANCES_BODY) == 21);
static_assert(offsetof(_BSRL_BALANCES_BODY, Id) == 9);
static_assert(sizeof(_BSRL_BALANCE_ROW) == 161);
static_assert(offsetof(_BSRL_BALANCE_ROW, smoney) == 63);
static_assert(offsetof(_BSRL_BALANCE_ROW, smoney6) == 147);
static_assert(sizeof(_GOODS_COST_BODY) == 24);
static_assert(sizeof(_GOODS_AVG_COST_BODY) == 12);
static_assert(sizeof(_GOODS_AVG_COST_ITEM) == 12);
static_assert(sizeof(_GOODS_COST_ROW) == 143);
static_assert(offsetof(_GOODS_COST_ROW, Cost) == 125);
static_assert(offsetof(_GOODS_COST_ROW, Found) == 139);

}  // namespace velk::wire
