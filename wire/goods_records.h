// Wire records of the goods requests (30101-30144). The directory list answers
// _TREE_LIST_ROW, the child list body and the deletion body are the tree bodies
// (tree_records.h). Bodies that end with the editor's user name carry it as text from
// sizeof(body) to the end of the body.
#pragma once

#include <cstddef>

#include "wire/tree_records.h"

namespace velk::wire {

#pragma pack(push, 1)

// 30101; the editor's user name follows.
struct _INVT_CREATE_BODY {
  char ParentId[12];       //   0: 0 for the top level
  char InventoryName[51];  //  12
  char Model[51];          //  63
  char Unit[11];           // 114
  char Barcode[14];        // 125
  char Maker[51];          // 139
  char Descript[201];      // 190
};

// 30102; the editor's user name follows.
struct _INVT_DIR_CREATE_BODY {
  char ParentId[12];
};

// 30111; the editor's user name follows.
struct _INVT_DIR_RENAME_BODY {
  char InventoryId[12];  //  0
  char NewName[51];      // 12
};

// 30121; ItemCount _ID_STYLE_ITEM follow from offset 75.
struct _INVT_MOVE_BODY {
  char TargetId[12];    //  0: 0 moves to the top level
  char TargetName[51];  // 12
  char ItemCount[12];   // 63
};

// A row of 30142.
struct _INVT_CHILD_ROW {
  char InventoryId[12];    //   0
  char InventoryName[51];  //  12
  char Style[4];           //  63
  char ParentId[12];       //  67
  char Model[51];          //  79
  char Unit[11];           // 130
};

// A row of 30143, the answer of 30144, and the body of 30112 (the editor's user name
// follows it there).
struct _INVT_DETAIL_ROW {
  char InventoryId[12];    //   0
  char InventoryName[51];  //  12
  char Style[4];           //  63
  char ParentId[12];       //  67
  char Model[51];          //  79
  char Unit[11];           // 130
  char Descript[201];      // 141
  char BarCode[14];        // 342
  char Maker[51];          // 356
};
using _INVT_UPDATE_BODY = _INVT_DETAIL_ROW;

// 30143 as the selection library sends it: the sort selector alone, in four bytes. The
// server reads the same number as the leading field of _ID_BODY.
struct InvtListBody {
  char SortBy[4];  // 0: INVT_LIST_BY_MODEL, or any other value for directories first by name
};

#pragma pack(pop)

// 30143: the order of the full list.
inline constexpr int INVT_LIST_BY_MODEL = 1;

static_assert(sizeof(InvtListBody) == 4);
static_assert(sizeof(_INVT_CREATE_BODY) == 391);
static_assert(offsetof(_INVT_CREATE_BODY, Unit) == 114);
static_assert(offsetof(_INVT_CREATE_BODY, Barcode) == 125);
static_assert(offsetof(_INVT_CREATE_BODY, Maker) == 139);
static_assert(offsetof(_INVT_CREATE_BODY, Descript) == 190);
static_assert(sizeof(_INVT_DIR_CREATE_BODY) == 12);
static_assert(sizeof(_INVT_DIR_RENAME_BODY) == 63);
static_assert(sizeof(_INVT_MOVE_BODY) == 75);
static_assert(sizeof(_INVT_CHILD_ROW) == 141);
static_assert(offsetof(_INVT_CHILD_ROW, Unit) == 130);
static_assert(sizeof(_INVT_DETAIL_ROW) == 407);
static_assert(offsetof(_INVT_DETAIL_ROW, Descript) == 141);
static_assert(offsetof(_INVT_DETAIL_ROW, BarCode) == 342);
static_assert(offsetof(_INVT_DETAIL_ROW, Maker) == 356);

}  // namespace velk::wire
