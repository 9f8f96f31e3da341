// Wire records of the trade summaries of partners and members (50543 to 50549), read from
// the posted voucher lines of one financial year. Every field is zero-filled text: numbers
// "%-d", money "%-.2f", texts GBK holding at most width-1 bytes.
//
//   50543 / 50544  goods sold to a business relation, per goods / per voucher line
//   50545 / 50546  goods bought from a business relation, per goods / per voucher line
//   50547 / 50548  goods a member sold, per goods / per voucher line
//   50549          a member's sales income and cost per business relation
//
// Sales are credits of 6001 and debits of 6401 under sub-account 10000002, paired by goods
// (and, per line, by voucher); purchases are debits of 1405.
#pragma once

#include <cstddef>

#include "wire/record_field.h"

namespace velk::wire {

#pragma pack(push, 1)

struct _TRADE_SUMMARY_BODY {
  char Year[5];       //  0: "CUR" or a four-digit year
  char FromDate[11];  //  5
  char ToDate[11];    // 16
  char Id[12];        // 27: BsRelationId (50543-50546) or MemberId (50547-50549)
};

// A record of 50545 and 50546; the first part of a sales record.
struct _GOODS_PURCHASE_ROW {
  char InventoryId[12];    //   0
  char InventoryName[51];  //  12
  char Model[51];          //  63
  char Unit[11];           // 114
  char SAmount[12];        // 125: quantity
  char SSumofMoney[14];    // 137: sales income, or the purchase money
};

// A record of 50543, 50544, 50547 and 50548.
struct _GOODS_SALES_ROW {
  _GOODS_PURCHASE_ROW Goods;  //   0
  char CSumofMoney[14];       // 151: cost of the goods sold
};

// A record of 50549.
struct _CUSTOMER_SALES_ROW {
  char BsRelationId[12];    //  0
  char BsRelationName[51];  // 12
  char SSumofMoney[14];     // 63
  char CSumofMoney[14];     // 77
};

#pragma pack(pop)

static_assert(sizeof(_TRADE_SUMMARY_BODY) == 39);
static_assert(offsetof(_TRADE_SUMMARY_BODY, Id) == 27);
static_assert(sizeof(_GOODS_PURCHASE_ROW) == 151);
static_assert(offsetof(_GOODS_PURCHASE_ROW, SAmount) == 125);
static_assert(offsetof(_GOODS_PURCHASE_ROW, SSumofMoney) == 137);
static_assert(sizeof(_GOODS_SALES_ROW) == 165);
static_assert(offsetof(_GOODS_SALES_ROW, CSumofMoney) == 151);
static_assert(sizeof(_CUSTOMER_SALES_ROW) == 91);
static_assert(offsetof(_CUSTOMER_SALES_ROW, CSumofMoney) == 77);

}  // namespace velk::wire
