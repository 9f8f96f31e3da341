// Wire records of the business-relation requests (20101-20244). The directory and child
// lists answer _TREE_LIST_ROW and the deletion takes _TREE_DELETE_BODY (tree_records.h).
// Bodies that end with the editor's user name carry it as text from sizeof(body) to the
// end of the body; the set-charge body carries it in a field of its own.
#pragma once

#include <cstddef>

#include "wire/tree_records.h"

namespace velk::wire {

#pragma pack(push, 1)

// 20101: a relation at the top level under a member in charge; the editor's name follows.
struct _BSRL_CREATE_BODY {
  char ChargeId[12];    //  0
  char MemberName[51];  // 12: the member in charge's name
};

// 20121; ItemCount _ID_STYLE_ITEM follow from offset 75.
struct _BSRL_SET_CHARGE_BODY {
  char ChargeId[12];      //  0: 0 takes the member in charge away
  char ItemCount[12];     // 12
  char LastEditName[51];  // 24: the editor's user name
};

// 20201: _TREE_CREATE_BODY, Style 1 or 32.
using _BSRL_DIR_CREATE_BODY = _TREE_CREATE_BODY;

// 20211; the editor's user name follows.
struct _BSRL_RENAME_BODY {
  char BsRelationId[12];  //  0
  char NewName[51];       // 12
};

// 20212; the editor's user name follows.
struct _BSRL_UPDATE_BODY {
  char BsRelationId[12];    //   0
  char BsRelationName[51];  //  12
  char Style[4];            //  63
  char ParentId[12];        //  67
  char ChargeId[12];        //  79: 0 for none
  char CardId[21];          //  91
  char Address[61];         // 112
  char postcode[11];        // 173
  char Remark[601];         // 184
};

// 20221; ItemCount _ID_STYLE_ITEM follow from offset 24.
struct _BSRL_MOVE_BODY {
  char TargetId[12];   //  0: 0 moves to the top level
  char ItemCount[12];  // 12
};

// A row of 20141: a member in charge of some relation.
struct _CHARGE_ROW {
  char MemberId[12];
  char MemberName[51];
};

// A row of 20142: a relation of one member in charge.
struct _BSRL_OF_CHARGE_ROW {
  char BsRelationId[12];
  char BsRelationName[51];
  char Style[4];
};

// A row of 20243 and the answer of 20244.
struct _BSRL_DETAIL_ROW {
  char BsRelationId[12];     //   0
  char BsRelationName[51];   //  12
  char BsRelationsStyle[4];  //  63
  char ParentId[12];         //  67
  char ChargeStyle[4];       //  79
  char ChargeId[12];         //  83
  char ChargeName[51];       //  95
  char CardId[21];           // 146
  char Address[61];          // 167
  char postcode[11];         // 228
  char Remark[601];          // 239
};

#pragma pack(pop)

static_assert(sizeof(_BSRL_CREATE_BODY) == 63);
static_assert(sizeof(_BSRL_SET_CHARGE_BODY) == 75);
static_assert(sizeof(_BSRL_RENAME_BODY) == 63);
static_assert(sizeof(_BSRL_UPDATE_BODY) == 785);
static_assert(offsetof(_BSRL_UPDATE_BODY, ChargeId) == 79);
static_assert(offsetof(_BSRL_UPDATE_BODY, Address) == 112);
static_assert(offsetof(_BSRL_UPDATE_BODY, postcode) == 173);
static_assert(offsetof(_BSRL_UPDATE_BODY, Remark) == 184);
static_assert(sizeof(_BSRL_MOVE_BODY) == 24);
static_assert(sizeof(_CHARGE_ROW) == 63);
static_assert(sizeof(_BSRL_OF_CHARGE_ROW) == 67);
static_assert(sizeof(_BSRL_DETAIL_ROW) == 840);
static_assert(offsetof(_BSRL_DETAIL_ROW, ChargeStyle) == 79);
static_assert(offsetof(_BSRL_DETAIL_ROW, ChargeName) == 95);
static_assert(offsetof(_BSRL_DETAIL_ROW, CardId) == 146);
static_assert(offsetof(_BSRL_DETAIL_ROW, postcode) == 228);
static_assert(offsetof(_BSRL_DETAIL_ROW, Remark) == 239);

}  // namespace velk::wire
