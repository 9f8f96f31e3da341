// Wire records of the member and employee-account requests (10101-10151). The member
// directory and child lists answer _TREE_LIST_ROW (tree_records.h); creation and deletion
// use the tree bodies there. Bodies that end with the editor's user name carry it as text
// from sizeof(body) to the end of the body.
#pragma once

#include <cstddef>

#include "wire/tree_records.h"

namespace velk::wire {

#pragma pack(push, 1)

// 10101: _TREE_CREATE_BODY, Style 1, 32, 33 or 34.
using _MEMBER_CREATE_BODY = _TREE_CREATE_BODY;

// 10111; the editor's user name follows.
struct _MEMBER_RENAME_BODY {
  char MemberId[12];    //   0
  char MemberName[51];  //  12: the current name
  char Style[4];        //  63
  char NewName[51];     //  67
};

// 10121; ItemCount _TREE_MOVE_ITEM follow from offset 79.
struct _MEMBER_MOVE_BODY {
  char TargetId[12];    //  0: 0 moves to the top level
  char TargetName[51];  // 12
  char TargetStyle[4];  // 63
  char ItemCount[12];   // 67
};

// 10131; the remark follows as text, at most kEmplCommRemarkWidth - 1 bytes.
struct _EMPLCOMM_ADD_BODY {
  char EmployeeId[12];    //   0
  char EmployeeName[51];  //  12
  char CommModeId[12];    //  63
  char CommModeName[17];  //  75
  char Account[51];       //  92
};
inline constexpr std::size_t kEmplCommRemarkWidth = 51;

// 10132.
struct _EMPLCOMM_DELETE_BODY {
  char EmployeeId[12];    //   0
  char EmployeeName[51];  //  12
  char CommModeId[12];    //  63
  char CommModeName[17];  //  75
  char AccountId[12];     //  92
  char Account[51];       // 104
};

// 10151.
struct _EMPLCOMM_LIST_BODY {
  char EmployeeId[12];
  char EmployeeName[51];
};

// A row of 10151.
struct _EMPLCOMM_ROW {
  char AccountId[12];     //   0
  char CommModeId[12];    //  12
  char CommModeName[17];  //  24
  char Account[51];       //  41
  char Remark[51];        //  92
};

// The answer of 10131: the new AccountId.
struct _EMPLCOMM_ADD_ANSWER {
  char AccountId[12];
};

#pragma pack(pop)

static_assert(sizeof(_MEMBER_RENAME_BODY) == 118);
static_assert(offsetof(_MEMBER_RENAME_BODY, NewName) == 67);
static_assert(sizeof(_MEMBER_MOVE_BODY) == 79);
static_assert(offsetof(_MEMBER_MOVE_BODY, ItemCount) == 67);
static_assert(sizeof(_EMPLCOMM_ADD_BODY) == 143);
static_assert(offsetof(_EMPLCOMM_ADD_BODY, Account) == 92);
static_assert(sizeof(_EMPLCOMM_DELETE_BODY) == 155);
static_assert(offsetof(_EMPLCOMM_DELETE_BODY, Account) == 104);
static_assert(sizeof(_EMPLCOMM_LIST_BODY) == 63);
static_assert(sizeof(_EMPLCOMM_ROW) == 143);
static_assert(offsetof(_EMPLCOMM_ROW, Account) == 41);
static_assert(offsetof(_EMPLCOMM_ROW, Remark) == 92);
static_assert(sizeof(_EMPLCOMM_ADD_ANSWER) == 12);

}  // namespace velk::wire
