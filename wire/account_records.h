// Wire records of the chart-of-accounts requests: sub-account upkeep and lists (50101,
// 50111, 50121, 50141, 50142), the id trees of a ledger (50143) and the fixed-asset and
// deferred-item registers (50112, 50113, 50161, 50162). Every field is zero-filled text:
// numbers "%-d", money "%-.2f", texts GBK holding at most width-1 bytes. Bodies that end
// with the editor's user name carry it as text from sizeof(body) to the end of the body.
//
// A year text (50142, 50143, 50161, 50162) names a closed year's archive when it is four
// digits that name a closed row of Years; any other text reads the current year.
#pragma once

#include <cstddef>

#include "wire/record_field.h"

namespace velk::wire {

#pragma pack(push, 1)

// 50101; the editor's user name follows.
struct _SUBACC_CREATE_BODY {
  char LedgerId[5];       //   0
  char AccountName[115];  //   5
  char Remark[61];        // 120
};

// 50111; the editor's user name follows.
struct _SUBACC_UPDATE_BODY {
  char LedgerId[5];      //   0
  char AccountId[12];    //   5
  char AccountName[51];  //  17
  char Remark[61];       //  68
};

// 50121.
struct _SUBACC_DELETE_BODY {
  char LedgerId[5];    // 0
  char AccountId[12];  // 5
};

// 50141: the ledger Style wanted, 0 for every ledger.
struct _LEDGER_LIST_BODY {
  char Style[4];
};

// A record of 50141.
struct _LEDGER_ITEM_ROW {
  char LedgerId[5];     //  0
  char LedgerName[21];  //  5
  char Style[4];        // 26: 1 the asset side
  char Remark[601];     // 30
};

// 50142.
struct _SUBACC_LIST_BODY {
  char Year[5];      // 0
  char LedgerId[5];  // 5
};

// A record of 50142.
struct _SUBACCOUNT_ROW {
  char AccountId[12];     //   0
  char LedgerId[5];       //  12
  char AccountName[115];  //  17
  char Remark[61];        // 132
};

// 50143. Kind: 1 members, 2 business relations under their person in charge, 3 business
// relations, 4 goods.
struct _ID_TREE_BODY {
  char Year[5];      //  0
  char LedgerId[5];  //  5
  char Kind[4];      // 10
  char SubId[12];    // 14: 0 or less for every sub-account of the ledger
};

// A record of 50143.
struct _ID_TREE_ROW {
  char Id[12];        //   0
  char Name[115];     //  12
  char Style[4];      // 127: 2 for a person in charge (kind 2)
  char ParentId[12];  // 131
};

// 50112.
struct _ASSET_UPDATE_BODY {
  char SubId[12];         //  0
  char MemberId[12];      // 12
  char SalvageValue[14];  // 24
  char PreciPeriod[12];   // 38
};

// 50113.
struct _DEFERRED_UPDATE_BODY {
  char SubId[12];        //  0
  char MemberId[12];     // 12
  char PreciPeriod[12];  // 24
};

// 50161 and 50162. Mode 0: the ledger's sub-accounts only; 1: the register. MemberId 0
// takes every owner; with a Style below 32 it is a directory and takes every member below.
struct _REGISTER_LIST_BODY {
  char Year[5];       //  0
  char Mode[4];       //  5
  char MemberId[12];  //  9
  char Style[4];      // 21
};

// A record of 50161.
struct _FIXEDASSET_ROW {
  char AccountId[12];     //   0: the asset's sub-account of 1601
  char AccountName[115];  //  12
  char Style[4];          // 127: the owner's member Style
  char MemberId[12];      // 131
  char MemberName[51];    // 143
  char Amount[12];        // 194
  char SumofMoney[14];    // 206: book value
  char SalvageValue[14];  // 220
  char PreciPeriod[12];   // 234: depreciation periods left
};

// A record of 50162.
struct _DEFERREDITEM_ROW {
  char AccountId[12];     //   0: the item's sub-account of 1472
  char AccountName[115];  //  12
  char Style[4];          // 127: the owner's member Style
  char MemberId[12];      // 131
  char MemberName[51];    // 143
  char SumofMoney[14];    // 194: value left
  char PreciPeriod[12];   // 208: amortisation periods left
};

#pragma pack(pop)

static_assert(sizeof(_SUBACC_CREATE_BODY) == 181);
static_assert(offsetof(_SUBACC_CREATE_BODY, Remark) == 120);
static_assert(sizeof(_SUBACC_UPDATE_BODY) == 129);
static_assert(offsetof(_SUBACC_UPDATE_BODY, Remark) == 68);
static_assert(sizeof(_SUBACC_DELETE_BODY) == 17);
static_assert(sizeof(_LEDGER_LIST_BODY) == 4);
static_assert(sizeof(_LEDGER_ITEM_ROW) == 631);
static_assert(offsetof(_LEDGER_ITEM_ROW, Style) == 26);
static_assert(sizeof(_SUBACC_LIST_BODY) == 10);
static_assert(sizeof(_SUBACCOUNT_ROW) == 193);
static_assert(offsetof(_SUBACCOUNT_ROW, Remark) == 132);
static_assert(sizeof(_ID_TREE_BODY) == 26);
static_assert(offsetof(_ID_TREE_BODY, SubId) == 14);
static_assert(sizeof(_ID_TREE_ROW) == 143);
static_assert(offsetof(_ID_TREE_ROW, ParentId) == 131);
static_assert(sizeof(_ASSET_UPDATE_BODY) == 50);
static_assert(offsetof(_ASSET_UPDATE_BODY, PreciPeriod) == 38);
static_assert(sizeof(_DEFERRED_UPDATE_BODY) == 36);
static_assert(sizeof(_REGISTER_LIST_BODY) == 25);
static_assert(offsetof(_REGISTER_LIST_BODY, Style) == 21);
static_assert(sizeof(_FIXEDASSET_ROW) == 246);
static_assert(offsetof(_FIXEDASSET_ROW, Amount) == 194);
static_assert(offsetof(_FIXEDASSET_ROW, PreciPeriod) == 234);
static_assert(sizeof(_DEFERREDITEM_ROW) == 220);
static_assert(offsetof(_DEFERREDITEM_ROW, SumofMoney) == 194);
static_assert(offsetof(_DEFERREDITEM_ROW, PreciPeriod) == 208);

}  // namespace velk::wire
