// Wire records of the opening balances (50201, 50221, 50241) and of establishing the
// accounts (50202). Every field is zero-filled text: ids and quantities "%-d", money
// "%-.2f", texts GBK holding at most width-1 bytes.
//
// The key of an opening balance is its five ids (ledger, sub-account, member, business
// relation, goods), 0 where the ledger does not use the part. 50221 sends the key alone,
// the first five fields of the 50201 body.
#pragma once

#include <cstddef>

namespace velk::wire {

#pragma pack(push, 1)

// 50201.
struct _OPENING_ADD_BODY {
  char LedgerId[5];       //   0
  char SubId[12];         //   5
  char MemberId[12];      //  17
  char BsRelationId[12];  //  29
  char InventoryId[12];   //  41
  char SumofMoney[14];    //  53: money
  char Amount[12];        //  67: quantity
  char AmtPeriod[12];     //  79: depreciation or amortisation periods left
  char SalvageValue[14];  //  91: money
};

// 50221: the key of the row to delete.
struct _OPENING_KEY_BODY {
  char LedgerId[5];       //  0
  char SubId[12];         //  5
  char MemberId[12];      // 17
  char BsRelationId[12];  // 29
  char InventoryId[12];   // 41
};

// 50241: the ledger whose rows are listed.
struct _OPENING_LIST_BODY {
  char LedgerId[5];
};

// A record of 50241, with the names of what the row refers to.
struct _OPENING_ROW {
  char LedgerId[5];         //   0
  char LedgerName[21];      //   5
  char SubId[12];           //  26
  char AccountName[115];    //  38: empty for SubId 0
  char MemberStyle[4];      // 153: 0 for MemberId 0
  char MemberId[12];        // 157
  char MemberName[51];      // 169
  char BsRelationId[12];    // 220
  char BsRelationName[51];  // 232
  char InventoryId[12];     // 283
  char InventoryName[51];   // 295
  char InventoryModel[51];  // 346
  char InventoryUnit[11];   // 397
  char SumofMoney[14];      // 408
  char Amount[12];          // 422
  char AmtPeriod[12];       // 434
  char SalvageValue[14];    // 446
};

// 50202: the start date "YYYY-MM-DD" and its terminator.
struct _ESTABLISH_BODY {
  char StartDate[11];
};

#pragma pack(pop)

static_assert(sizeof(_OPENING_ADD_BODY) == 105);
static_assert(offsetof(_OPENING_ADD_BODY, SumofMoney) == 53);
static_assert(offsetof(_OPENING_ADD_BODY, SalvageValue) == 91);
static_assert(sizeof(_OPENING_KEY_BODY) == 53);
// The server reads the key of 50201 through _OPENING_KEY_BODY: the add body begins with it.
static_assert(offsetof(_OPENING_ADD_BODY, SubId) == offsetof(_OPENING_KEY_BODY, SubId) &&
              offsetof(_OPENING_ADD_BODY, MemberId) == offsetof(_OPENING_KEY_BODY, MemberId) &&
              offsetof(_OPENING_ADD_BODY, BsRelationId) == offsetof(_OPENING_KEY_BODY, BsRelationId) &&
              offsetof(_OPENING_ADD_BODY, InventoryId) == offsetof(_OPENING_KEY_BODY, InventoryId) &&
              offsetof(_OPENING_ADD_BODY, SumofMoney) == sizeof(_OPENING_KEY_BODY));
static_assert(sizeof(_OPENING_LIST_BODY) == 5);
static_assert(sizeof(_OPENING_ROW) == 460);
static_assert(offsetof(_OPENING_ROW, MemberStyle) == 153);
static_assert(offsetof(_OPENING_ROW, InventoryId) == 283);
static_assert(offsetof(_OPENING_ROW, InventoryUnit) == 397);
static_assert(offsetof(_OPENING_ROW, SumofMoney) == 408);
static_assert(offsetof(_OPENING_ROW, SalvageValue) == 446);
static_assert(sizeof(_ESTABLISH_BODY) == 11);

}  // namespace velk::wire
