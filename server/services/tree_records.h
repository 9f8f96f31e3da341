// The rules the three base-record trees share: Members, BsRelations and Inventories are
// each one tree of directories (Style below 32) and leaves (32 or more), linked by
// ParentId (0 at the top level). Invariant: every chain of ParentId ends at 0 and no record
// is its own ancestor; moves keep it, and the subtree marking and deletion rely on it.
//
// Every algorithm is written once and told which tree by a TreeTable. Table and column
// names in the statements come only from these fixed descriptions; every value (ids,
// names) is a bound parameter.
//
//   creation         a new id of the tree's kind, a default name, the editor and the times
//   default names    "<base>(n)" with the first n from 1 that no record of the scope bears
//   name uniqueness  per scope: directories (Style 1), leaves (Style >= 32) or the table
//   move             a directory is never moved into its own subtree (it stays in place)
//   choosing         a query's record or subtree is a statement of ids, never marks written
//                    into the table: it reads a snapshot or a closed year's archive as is
//   deletion         a leaf, or a directory with everything below it, when none of the
//                    tree's "used" tests finds a record of it in use
//   update           a leaf in use stays a leaf
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/store/database.h"
#include "platform/store/record_reader.h"
#include "platform/text/field.h"
#include "server/core/reply.h"
#include "server/core/request_context.h"
#include "server/services/body_fields.h"
#include "server/services/handler_helpers.h"
#include "wire/tree_records.h"

namespace velk::server {

// A table that names records of a tree, and the columns it names them in.
struct UsageRef {
  std::string_view table;
  std::array<std::string_view, 3> columns;  // unused slots empty
};

// One "used" test of the deletion: n is its place in TreeTable::usageTests from 1; the
// place goes into the failure message.
struct UsageTest {
  std::string_view place;
  std::span<const UsageRef> refs;
};

struct TreeTable {
  std::string_view table;       // "Members"
  std::string_view idColumn;    // "MemberId"
  std::string_view nameColumn;  // "MemberName"
  std::string_view noun;        // "成员", as in "该成员在...中已被使用，不能删除！"
  int deleteStatusBase;         // the deletion's n-th failure is -(base * 100 + n)
  std::span<const UsageTest> usageTests;
  int idKind;                      // the id_allocator.h kind of new records' ids
  std::string_view usedUpMessage;  // a creation's failure when that kind is used up
  std::string_view createColumn;   // one more column a creation fills ("WorkState"), or empty
};

// The failure texts the three trees' handlers share.
inline constexpr std::string_view MSG_NAME_TAKEN = "该名称的记录已经存在！";
inline constexpr std::string_view MSG_WRONG_CREATE_STYLE = "请求创建的记录类型错误！";
inline constexpr std::string_view MSG_NO_PARENT_DIRECTORY = "没有找到指定所属目录！";
inline constexpr std::string_view MSG_NO_TARGET_DIRECTORY = "没有找到目标目录！";

extern const TreeTable kMemberTree;
extern const TreeTable kBsRlTree;
extern const TreeTable kInvtTree;

// ---- names ----

enum class NameScope {
  kDirectories,  // Style = 1
  kLeaves,       // Style >= 32
  kWholeTable,
};

// "<base>(n)" with the first n from 1 that no record of the scope bears: gaps are filled.
std::string FirstFreeName(store::Database& db, const TreeTable& tree, NameScope scope, std::string_view base);
// True when a record of the scope other than `exceptId` bears the name.
bool NameTaken(store::Database& db, const TreeTable& tree, NameScope scope, std::string_view name, int exceptId);

// ---- records ----

// A new record's id of the id kind (id_allocator.h), as the trees' id columns hold it;
// false when the kind's counter is at its largest.
bool AllocateRecordId(store::Database& db, int kind, int& id);
// True when exactly one record bears the id.
bool HasRecord(store::Database& db, const TreeTable& tree, int id);
// True when exactly one record bears the id and it is a leaf (Style 32 or more): a person or
// unit of Members, not a directory.
bool HasLeaf(store::Database& db, const TreeTable& tree, int id);
// True when exactly one record bears the id, the name and the Style: the directory a
// creation names, the record a rename names.
bool RecordNamed(store::Database& db, const TreeTable& tree, int id, std::string_view name, int style);
// The parent a creation names (id, name and Style): exactly one record that bears them, and a
// directory. A record under a leaf would be outside every marking, so deleting the leaf or
// its directory would leave it behind with a parent that no longer exists.
bool ParentDirectoryNamed(store::Database& db, const TreeTable& tree, int id, std::string_view name, int style);

// Writes the new name, the editor and the edit time into the record `id`; with `style`, only
// into a record of that Style.
void WriteName(store::Database& db, const TreeTable& tree, int id, std::optional<int> style, std::string_view name,
               std::string_view editor, const clock::DateTime& now);

// ---- creation ----

// A Style a creation may ask for, and the default name "<base>(n)" its record gets, n the
// first number free in the scope.
struct RecordKind {
  int style;
  NameScope scope;
  std::string_view base;
};

// The kind of the Style, or nullptr when `kinds` has none.
const RecordKind* KindOf(std::span<const RecordKind> kinds, int style);

// Adds a record of the kind under `parentId` with a new id of the tree's kind, its default
// name, the creation time as its edit time and the editor; the tree's createColumn, where it
// has one, takes `createValue`. When the id kind is used up, adds nothing and answers
// `failure` with the tree's usedUpMessage.
int AddRecord(RequestContext& ctx, const TreeTable& tree, int failure, const RecordKind& kind, int parentId,
              int createValue, std::string_view editor);

// The creation requests of _TREE_CREATE_BODY (10101, 20201): a record of one of `kinds`
// under the top level or under the directory the body names by id, name and Style. Failure
// 1 for a short body or a Style not among `kinds`, 2 for a parent that names no directory,
// 3 when the id kind is used up; the new record's createColumn takes 0.
int HandleTreeCreate(RequestContext& ctx, const TreeTable& tree, int requestNo, std::span<const RecordKind> kinds);

// ---- structure ----

struct TreeNode {
  int id = 0;
  int style = 0;
  int parentId = 0;
};

std::optional<TreeNode> FindNode(store::Database& db, const TreeTable& tree, int id);
bool HasChildren(store::Database& db, const TreeTable& tree, int id);
// True when `ancestor` is `node` itself or one of the records on the ParentId chain above
// it. A chain that comes back on itself counts as true, so nothing is ever moved into it.
bool IsSelfOrAncestor(store::Database& db, const TreeTable& tree, int ancestor, int node);

// The update requests (20212, 30112) write Style and ParentId as sent. Returns 0 when the
// record `id` may take them; otherwise refuses with the request's failures firstN (the
// parent is not 0 and names no directory), firstN + 1 (the parent is the record itself or
// lies below it), firstN + 2 (a directory that still holds records would become a leaf) or
// firstN + 3 (a leaf that a "used" test of the deletion finds in use would become a
// directory; with that test's message for a leaf).
int CheckPlacement(store::Database& db, Reply& reply, const TreeTable& tree, int requestNo, int firstN, int id,
                   int newStyle, int newParent);

// ---- move ----

// An item of a move body. Members are matched by id and name, the other trees by id.
struct MoveItem {
  int id = 0;
  std::optional<std::string> name;
};

// Moves the items, in order, under the directory `target` (0: the top level), which the
// caller has checked. A leaf always moves; a directory moves unless it is the target or
// the target lies inside its subtree, in which case it stays where it is. Whether an item
// is a leaf is what its row says, not what the body claims. An item that matches no row
// changes nothing.
void MoveItems(store::Database& db, const TreeTable& tree, int target, std::span<const MoveItem> items);

// How a tree's move request lays out its body: the target directory by id (relations), by
// id and name (goods) or by id, name and Style (members), then ItemCount items matched by id
// and name (_TREE_MOVE_ITEM, members) or by id (_ID_STYLE_ITEM).
struct MoveBodyLayout {
  int requestNo;
  std::size_t size;  // the fixed part; the items follow it
  wire::FieldRef targetId;
  wire::FieldRef itemCount;
  std::optional<wire::FieldRef> targetName;
  std::optional<wire::FieldRef> targetStyle;  // members only, beside the name
  bool namedItems;
};
// The move requests of all three trees. A body too short for its items, or a target that is
// not 0 and names no directory, moves nothing and answers the request's first failure.
int HandleTreeMove(RequestContext& ctx, const TreeTable& tree, const MoveBodyLayout& layout);

// ---- choosing a subtree ----

// A select of the ids of every leaf below the directory ?N (not of the directory itself), to
// be put in "id in (...)". Its one parameter is written ?N, so that it can be numbered to fit
// the statement it goes into.
std::string LeavesBelowSql(const TreeTable& tree, int param);
// The records a query chooses by an id and the Style it names, as LeavesBelowSql: the record
// ?N itself when `style` names a leaf, else every leaf below the directory ?N.
std::string ChosenSql(const TreeTable& tree, int style, int param);

// ---- deletion ----

// Deletes the record `id`: a leaf, or a directory with its whole subtree. The row's own
// Style decides which. Refused, with the tree's status and message and nothing deleted,
// when a "used" test finds the leaf in use, or for a directory any record of the subtree,
// the directory itself and the directories below it as well as the leaves. An id that names
// no row deletes nothing. Returns 0 or the failure status (message set).
int DeleteRecord(store::Database& db, Reply& reply, const TreeTable& tree, int id);
// The deletion requests of all three trees (body _TREE_DELETE_BODY). A body too short to
// hold its Style and id deletes nothing and answers the deletion's first failure.
int HandleTreeDelete(RequestContext& ctx, const TreeTable& tree);

// ---- lists ----

// Every record, directories first, then by name.
std::string FullListSql(const TreeTable& tree);
// Opens the list of the records directly under the directory that the body
// (_TREE_CHILD_LIST_BODY) names by id, name and Style, or under the top level for id 0:
// directories first, then by name and `extraOrder`. The columns are Id, Name, Style,
// ParentId and `extraColumns`.
void OpenChildList(store::CRecordReader& rs, RequestContext& ctx, const TreeTable& tree,
                   std::string_view extraColumns = {}, std::string_view extraOrder = {});
// The reader's columns that hold a tree row's leading fields; ParentId is always ParentId.
struct TreeHeadColumns {
  std::string_view id = "Id";
  std::string_view name = "Name";
  std::string_view style = "Style";
};
// Writes the fields that open every tree's rows, _TREE_LIST_ROW's id, name, Style and
// ParentId (the goods and relation rows that go on after them assert that they share them),
// from a store::CRecordReader or a store::StatementRow.
template <class Reader>
void PutTreeHead(text::FieldWriter& row, const Reader& r, const TreeHeadColumns& columns = {}) {
  using Row = wire::_TREE_LIST_ROW;
  PutInt(row, VELK_FIELD(Row, Id), r.GetInt(columns.id));
  PutText(row, VELK_FIELD(Row, Name), r.GetString(columns.name));
  PutInt(row, VELK_FIELD(Row, Style), r.GetInt(columns.style));
  PutInt(row, VELK_FIELD(Row, ParentId), r.GetInt("ParentId"));
}
// True when a row that opens with its id has its name, Style and ParentId where
// _TREE_LIST_ROW has them, and its next field where that row ends: a row PutTreeHead opens.
constexpr bool OpensWithTreeHead(std::size_t name, std::size_t style, std::size_t parentId, std::size_t next) {
  using H = wire::_TREE_LIST_ROW;
  return name == offsetof(H, Name) && style == offsetof(H, Style) && parentId == offsetof(H, ParentId) &&
         next == sizeof(H);
}
// Answers the rows of a list of the columns Id, Name, Style and ParentId as _TREE_LIST_ROW;
// returns the row count.
int AnswerTreeList(store::CRecordReader& rs, Reply& reply);
// The directory list requests of all three trees: the directories, by name.
int HandleTreeDirList(RequestContext& ctx, const TreeTable& tree);
// The child list requests of the member and business-relation trees.
int HandleTreeChildList(RequestContext& ctx, const TreeTable& tree);

}  // namespace velk::server
