// Wire records shared by the three base-record trees (members, business relations, goods):
// the row of their directory and child lists, the items of their move bodies, and the
// bodies that name one record or one directory. Every field is zero-filled text: numbers
// "%-d", texts GBK holding at most width-1 bytes. Requests whose body ends with the
// editor's user name carry it as text from the end of the fixed part to the end of the body.
#pragma once

#include <cstddef>

#include "wire/record_field.h"

namespace velk::wire {

inline constexpr std::size_t kIdWidth = 12;    // ids and counts
inline constexpr std::size_t kStyleWidth = 4;  // Style
inline constexpr std::size_t kNameWidth = 51;  // record names

#pragma pack(push, 1)

// A row of the directory and child lists of every tree (10141-10143, 20241, 20242, 30141).
struct _TREE_LIST_ROW {
  char Id[12];        //  0: record id
  char Name[51];      // 12: record name
  char Style[4];      // 63: below 32 a directory
  char ParentId[12];  // 67: directory above, 0 at the top level
};

// An item of the member move body (10121): the record by id, name and Style.
struct _TREE_MOVE_ITEM {
  char MemberId[12];
  char MemberName[51];
  char Style[4];
};

// An item of the business-relation and goods move bodies (20221, 30121) and of the
// set-charge body (20121): the record by id and Style.
struct _ID_STYLE_ITEM {
  char Id[12];
  char Style[4];
};

// The deletion body of every tree (10122, 20222, 30122).
struct _TREE_DELETE_BODY {
  char Style[4];  // 0: the record's Style
  char Id[12];    // 4: the record's id
};

// The body of the member and business-relation creation (10101, 20201); the editor's user
// name follows as text.
struct _TREE_CREATE_BODY {
  char Style[4];        //  0: Style of the new record
  char ParentId[12];    //  4: its directory (0: the top level)
  char ParentName[51];  // 16: the directory's name
  char ParentStyle[4];  // 67: the directory's Style
};

// A directory by id, name and Style: the body of the child lists (10142, 20242, 30142).
struct _TREE_CHILD_LIST_BODY {
  char Id[12];    //  0: the directory (0: the top level)
  char Name[51];  // 12
  char Style[4];  // 63
};

// A body that is one id (20142, 20244, 30144) or one number (30143).
struct _ID_BODY {
  char Id[12];
};

#pragma pack(pop)

static_assert(sizeof(_TREE_LIST_ROW) == 79);
static_assert(offsetof(_TREE_LIST_ROW, Style) == 63);
static_assert(offsetof(_TREE_LIST_ROW, ParentId) == 67);
static_assert(sizeof(_TREE_MOVE_ITEM) == 67);
static_assert(offsetof(_TREE_MOVE_ITEM, Style) == 63);
static_assert(sizeof(_ID_STYLE_ITEM) == 16);
static_assert(sizeof(_TREE_DELETE_BODY) == 16);
static_assert(offsetof(_TREE_DELETE_BODY, Id) == 4);
static_assert(sizeof(_TREE_CREATE_BODY) == 71);
static_assert(offsetof(_TREE_CREATE_BODY, ParentStyle) == 67);
static_assert(sizeof(_TREE_CHILD_LIST_BODY) == 67);
static_assert(sizeof(_ID_BODY) == 12);

}  // namespace velk::wire
