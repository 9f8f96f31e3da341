// The shared tree algorithms; see tree_records.h. The statements are put together here
// from the fixed TreeTable descriptions below and nowhere else.
#include "server/services/tree_records.h"

#include <set>
#include <vector>

#include "platform/text/number.h"
#include "server/core/id_allocator.h"
#include "server/core/schema.h"
#include "server/services/handler_helpers.h"
#include "wire/codes.h"
#include "wire/requests.h"
#include "wire/status.h"
#include "wire/tree_records.h"

namespace velk::server {
namespace {

// The refusal a placement gets when its new parent is the record itself or lies in its subtree,
// which would make the record its own ancestor.
constexpr const char* MSG_MOVE_INTO_ITSELF = "所属目录不能是该记录自身或其下级目录！";
// The refusal a placement gets when a record that still has children under it would take a leaf
// Style.
constexpr const char* MSG_DIRECTORY_NOT_EMPTY = "该目录下还有记录，不能改为非目录记录！";

// The places of the four "used" tests every tree runs, and of the running balances and
// registers that keep naming a record after a year-end has emptied the other four.
constexpr std::string_view kOpening = "初始建账";
// The place names are shared by all three trees' tests, so the same place gives the same wording
// in every tree's message.
constexpr std::string_view kBills = "制单";
constexpr std::string_view kStockBills = "库存单据";
constexpr std::string_view kVouchers = "凭证单据";

// Each UsageRef is one statement over one table, and its columns are joined by "or" within that
// statement.
constexpr UsageRef kMemberOpening[] = {{"OstrelData", {"MemberId"}}};
constexpr UsageRef kMemberBills[] = {{"InvcBills", {"OpId", "MakerId"}}};
// A stock bill names a member in three roles, and any one of them counts as a use.
constexpr UsageRef kMemberStockBills[] = {{"InvtBills", {"VerifyId", "OpId", "MakerId"}}};
// A voucher line names a member twice: as the member of its key and as its maker. Each looked
// at apart, so that the member's own index serves its test (an "or" of both scans the table).
constexpr UsageRef kMemberVouchers[] = {{"Vouchers", {"MemberId"}}, {"Vouchers", {"MakerId"}}};
constexpr UsageRef kMemberBalances[] = {
    {"FinancialSheet", {"MemberId"}},
    {"Receivables", {"MemberId"}},
    {"FixedAssets", {"MemberId"}},
    {"DeferredExp", {"MemberId"}},
    {"AccInvtBills", {"VerifyId", "OpId", "MakerId"}},
    {"BsRelations", {"ChargeId"}},
};
// The order sets the failure number: a member found only in the balances or registers fails the
// fifth test, so a deletion answers -(base * 100 + 5) with "帐户余额或业务关系分管" in its message.
constexpr UsageTest kMemberUsage[] = {
    {kOpening, kMemberOpening},
    {kBills, kMemberBills},
    {kStockBills, kMemberStockBills},
    {kVouchers, kMemberVouchers},
    {"帐户余额或业务关系分管", kMemberBalances},
};

constexpr UsageRef kBsRlOpening[] = {{"OstrelData", {"BsRelationId"}}};
constexpr UsageRef kBsRlBills[] = {{"InvcBills", {"BsRlId"}}};
constexpr UsageRef kBsRlStockBills[] = {{"InvtBills", {"BsRlId"}}};
constexpr UsageRef kBsRlVouchers[] = {{"Vouchers", {"BsRelationId"}}};
constexpr UsageRef kBsRlBalances[] = {
    {"FinancialSheet", {"BsRelationId"}},
    {"ConsignSheet", {"BsRelationId"}},
    {"Receivables", {"BsRelationId"}},
    {"AccInvtBills", {"BsRlId"}},
};
// There are five tests for relations, in the same order of places as the members' tests, so
// failure n names the same place in both trees.
constexpr UsageTest kBsRlUsage[] = {
    {kOpening, kBsRlOpening},   {kBills, kBsRlBills},        {kStockBills, kBsRlStockBills},
    {kVouchers, kBsRlVouchers}, {"帐户余额", kBsRlBalances},
};

constexpr UsageRef kInvtOpening[] = {{"OstrelData", {"InventoryId"}}};
constexpr UsageRef kInvtBills[] = {{"InvcBills", {"InvtId"}}};
constexpr UsageRef kInvtStockBills[] = {{"InvtBills", {"InvtId"}}};
constexpr UsageRef kInvtVouchers[] = {{"Vouchers", {"InventoryId"}}};
constexpr UsageRef kInvtBalances[] = {
    {"FinancialSheet", {"InventoryId"}}, {"InvtSheet", {"InventoryId"}}, {"ConsignSheet", {"InventoryId"}},
    {"Receivables", {"InventoryId"}},    {"AccInvtBills", {"InvtId"}},
};
// There are five tests for goods, so a deletion's failures run from 1 to 5 as for the other trees.
constexpr UsageTest kInvtUsage[] = {
    {kOpening, kInvtOpening},          {kBills, kInvtBills}, {kStockBills, kInvtStockBills}, {kVouchers, kInvtVouchers},
    {"帐户或库存余额", kInvtBalances},
};

// This turns a view into a std::string so it can take part in the "+" chains that build the
// statements.
std::string S(std::string_view v) { return std::string(v); }

// This is the condition a name's scope adds to a where clause. kDirectories matches Style 1 only,
// not every Style below 32.
std::string ScopeCondition(NameScope scope) {
  switch (scope) {
    case NameScope::kDirectories: return "Style=1";
    case NameScope::kLeaves: return "Style>=32";
    case NameScope::kWholeTable: break;
  }
  // The whole table, and any value outside the enum, gets an always-true term, so the caller's "
  // and ..." still forms a valid where clause.
  return "1=1";
}

// For example, base "部门" and n 3 give "部门(3)".
std::string NumberedName(std::string_view base, long long n) { return S(base) + "(" + text::FormatInt(n) + ")"; }

// Numbered parameters let one bound value appear several times in a statement. For example,
// Param(2) gives "?2".
std::string Param(int n) { return "?" + text::FormatInt(n); }

// The recursive query of every directory below ?N (a chain that comes back on itself ends,
// as UNION keeps each row once).
std::string DirectoriesBelow(const TreeTable& tree, int param) {
  // The seed rows are the directories whose parent is ?N, and each round adds the directories
  // under them. Leaves are never selected, and ?N itself is not among the ids.
  const std::string t = S(tree.table), id = S(tree.idColumn);
  return "with recursive sub(id) as (select " + id + " from " + t + " where ParentId=" + Param(param) +
         " and Style<32 union select c." + id + " from " + t + " c join sub on c.ParentId=sub.id where c.Style<32)" +
         " select id from sub";
}

// A select of the ids of the directory ?N itself and of every record below it: the records a
// deletion of the directory takes (a chain that comes back on itself ends, as UNION keeps
// each row once).
std::string SubtreeSql(const TreeTable& tree, int param) {
  const std::string t = S(tree.table), id = S(tree.idColumn);
  // The seed is ?N with style 0, so it is always expanded whatever its own Style is. Each child
  // row carries its own Style, and only those below 32 are expanded further. Leaves are therefore
  // listed but never searched under.
  return "with recursive sub(id,style) as (select " + Param(param) + ",0 union select c." + id + ",c.Style from " + t +
         " c join sub on c.ParentId=sub.id where sub.style<32) select id from sub";
}

// "c1=?1 or c2=?1" for a leaf, "c1 in (the subtree of ?1) or ..." for a directory: a row
// that names the directory itself or a directory below it is lost with them as much as one
// that names a leaf. Where the ids sought name records (a subtree's, a leaf's id that is not
// 0) each column is also said not to be 0: a record's id never is, and the voucher lines'
// key indexes hold only the lines that name one (server/core/schema.h).
std::string UsageCondition(const TreeTable& tree, const UsageRef& ref, bool leaf, bool keySet) {
  // This is the subtree select of ?1, used only when `leaf` is false.
  const std::string below = " in (" + SubtreeSql(tree, 1) + ")";
  std::string condition;
  // The columns are joined with "or". For a stock bill with keySet, this gives "(VerifyId=?1 and
  // …) or (OpId=?1 and …) or (MakerId=?1 and …)", with KeyIsSet's term for each column.
  for (std::string_view column : ref.columns) {
    if (column.empty()) continue;
    if (!condition.empty()) condition += " or ";
    const std::string match = S(column) + (leaf ? "=?1" : below);
    condition += keySet ? "(" + match + " and " + KeyIsSet(column) + ")" : match;
  }
  return condition;
}

bool InUse(store::Database& db, const TreeTable& tree, const UsageTest& test, bool leaf, int id) {
  // A directory's subtree holds only record ids, so the non-zero term always applies to it. A leaf
  // id of 0 is sought as a plain "=0" match.
  const bool keySet = !leaf || id != 0;
  // Each ref is a separate statement with ?1 bound to `id`, and the first one that finds a row
  // ends the test.
  for (const UsageRef& ref : test.refs) {
    if (AnyRow(db, "select 1 from " + S(ref.table) + " where " + UsageCondition(tree, ref, leaf, keySet) + " limit 1",
               id))
      return true;
  }
  return false;
}

std::string InUseMessage(const TreeTable& tree, const UsageTest& test, bool leaf) {
  // For example, the members' third test gives "该成员在库存单据中已被使用，不能删除！" for a leaf, and
  // "该目录下的子成员在库存单据中已被使用，不能删除！" for a directory.
  return (leaf ? "该" : "该目录下的子") + S(tree.noun) + "在" + S(test.place) + "中已被使用，不能删除！";
}

// The place (from 1) of the first of the tree's "used" tests that finds the leaf `id`, or
// the directory `id` and its subtree, in use; 0 when none does.
int FirstUse(store::Database& db, const TreeTable& tree, bool leaf, int id) {
  for (std::size_t i = 0; i < tree.usageTests.size(); ++i)
    if (InUse(db, tree, tree.usageTests[i], leaf, id)) return static_cast<int>(i) + 1;
  return 0;
}

// The statement must select Style and then ParentId. Only the first row is read, and no row gives
// nullopt.
std::optional<TreeNode> ReadNode(store::Statement& s, int id) {
  if (!s.Step()) return std::nullopt;
  return TreeNode{id, static_cast<int>(s.Int(0)), static_cast<int>(s.Int(1))};
}

std::optional<TreeNode> FindMoveItem(store::Database& db, const TreeTable& tree, const MoveItem& item) {
  // A named item (members) must match both id and name; an unnamed one matches by id alone.
  // SetParent uses the same rule, so it updates exactly the row found here.
  if (!item.name) return FindNode(db, tree, item.id);
  store::Statement s = db.Prepare("select Style,ParentId from " + S(tree.table) + " where " + S(tree.idColumn) +
                                  "=? and " + S(tree.nameColumn) + "=?");
  s.BindAll(item.id, *item.name);
  return ReadNode(s, item.id);
}

void SetParent(store::Database& db, const TreeTable& tree, const MoveItem& item, int target) {
  const std::string sql = "update " + S(tree.table) + " set ParentId=? where " + S(tree.idColumn) + "=?";
  if (item.name)
    db.Exec(sql + " and " + S(tree.nameColumn) + "=?", target, item.id, *item.name);
  else
    db.Exec(sql, target, item.id);
}

}  // namespace

// A member's WorkState column takes the createValue that AddRecord is given; HandleTreeCreate
// passes 0.
const TreeTable kMemberTree = {.table = "Members",
                               .idColumn = "MemberId",
                               .nameColumn = "MemberName",
                               .noun = "成员",
                               .deleteStatusBase = wire::REQ_MEMBER_DELETE,
                               .usageTests = kMemberUsage,
                               .idKind = IDKIND_MEMB,
                               .usedUpMessage = "成员记录数达到系统设定的上限！",
                               .createColumn = "WorkState"};
// The deletion statuses of both other trees count from x0122, not from their own request
// numbers (20222 answers -20122nn).
const TreeTable kBsRlTree = {.table = "BsRelations",
                             .idColumn = "BsRelationId",
                             .nameColumn = "BsRelationName",
                             .noun = "业务关系",
                             .deleteStatusBase = 20122,
                             .usageTests = kBsRlUsage,
                             .idKind = IDKIND_BSRL,
                             .usedUpMessage = "业务关系记录数达到系统设定的上限！",
                             .createColumn = "ChargeId"};
// With no createColumn, AddRecord writes the seven-column insert for goods.
const TreeTable kInvtTree = {.table = "Inventories",
                             .idColumn = "InventoryId",
                             .nameColumn = "InventoryName",
                             .noun = "商品",
                             .deleteStatusBase = wire::REQ_INVT_DELETE,
                             .usageTests = kInvtUsage,
                             .idKind = IDKIND_INVT,
                             .usedUpMessage = "商品记录数达到系统设定的上限！",
                             .createColumn = {}};

// ---- names ----

std::string FirstFreeName(store::Database& db, const TreeTable& tree, NameScope scope, std::string_view base) {
  // One read of every name that could be taken, then the first free number in memory. The
  // bases hold no LIKE wildcard.
  store::Statement s = db.Prepare("select " + S(tree.nameColumn) + " from " + S(tree.table) + " where " +
                                  ScopeCondition(scope) + " and " + S(tree.nameColumn) + " like ?");
  // Only names that start with "<base>(" and lie in the scope are read. For example, with "X(1)"
  // and "X(3)" taken, n 1 is skipped and "X(2)" is returned. Names such as "X(a)" are read but
  // never equal a numbered name.
  s.BindAll(S(base) + "(%");
  std::set<std::string> taken;
  while (s.Step()) taken.insert(s.Text(0));
  long long n = 1;
  while (taken.count(NumberedName(base, n))) ++n;
  return NumberedName(base, n);
}

bool NameTaken(store::Database& db, const TreeTable& tree, NameScope scope, std::string_view name, int exceptId) {
  // The record with `exceptId` is left out, so a record renamed to its own name does not count as
  // a clash.
  return AnyRow(db,
                "select 1 from " + S(tree.table) + " where " + S(tree.nameColumn) + "=? and " + S(tree.idColumn) +
                    "<>? and " + ScopeCondition(scope) + " limit 1",
                name, exceptId);
}

// ---- records ----

bool AllocateRecordId(store::Database& db, int kind, int& id) {
  std::string text;
  // AllocateId gives the id as text. It is read back as an int because the trees' id columns hold
  // ints.
  if (!AllocateId(db, kind, text)) return false;
  id = static_cast<int>(text::ParseInt(text));
  return true;
}

bool HasRecord(store::Database& db, const TreeTable& tree, int id) {
  // Two rows with the same id would also give false, as ExactlyOneRow asks for one row only.
  return ExactlyOneRow(
      db, "select " + S(tree.idColumn) + " from " + S(tree.table) + " where " + S(tree.idColumn) + "=?", id);
}

bool HasLeaf(store::Database& db, const TreeTable& tree, int id) {
  return ExactlyOneRow(
      db, "select " + S(tree.idColumn) + " from " + S(tree.table) + " where " + S(tree.idColumn) + "=? and Style>=32",
      id);
}

bool RecordNamed(store::Database& db, const TreeTable& tree, int id, std::string_view name, int style) {
  return ExactlyOneRow(db,
                       "select " + S(tree.idColumn) + " from " + S(tree.table) + " where " + S(tree.idColumn) +
                           "=? and " + S(tree.nameColumn) + "=? and Style=?",
                       id, name, style);
}

bool ParentDirectoryNamed(store::Database& db, const TreeTable& tree, int id, std::string_view name, int style) {
  // The Style is checked in memory first, so a leaf Style never reaches the database.
  return wire::IsDirectoryStyle(style) && RecordNamed(db, tree, id, name, style);
}

void WriteName(store::Database& db, const TreeTable& tree, int id, std::optional<int> style, std::string_view name,
               std::string_view editor, const clock::DateTime& now) {
  const std::string sql = "update " + S(tree.table) + " set " + S(tree.nameColumn) +
                          "=?,LastEditName=?,LastEditTime=? where " + S(tree.idColumn) + "=?";
  // With `style` set, a record of another Style is left untouched. An id that matches no row
  // changes nothing.
  if (style)
    db.Exec(sql + " and Style=?", name, editor, EditTime(now), id, *style);
  else
    db.Exec(sql, name, editor, EditTime(now), id);
}

// ---- creation ----

const RecordKind* KindOf(std::span<const RecordKind> kinds, int style) {
  // The first kind with the Style wins, so order matters only if `kinds` holds the same Style
  // twice.
  for (const RecordKind& k : kinds)
    if (k.style == style) return &k;
  return nullptr;
}

int AddRecord(RequestContext& ctx, const TreeTable& tree, int failure, const RecordKind& kind, int parentId,
              int createValue, std::string_view editor) {
  int id = 0;
  // The id is taken before anything else, so an exhausted id kind adds no row and computes no
  // name.
  if (!AllocateRecordId(ctx.db, tree.idKind, id)) return Refuse(ctx.reply, failure, tree.usedUpMessage);

  const std::string name = FirstFreeName(ctx.db, tree, kind.scope, kind.base);
  // One time text serves as both CreateTime and LastEditTime, so a new record's two times are
  // equal.
  const std::string at = EditTime(ctx.now);
  const std::string sql = "insert into " + S(tree.table) + "(" + S(tree.idColumn) + "," + S(tree.nameColumn) +
                          ",Style,ParentId,CreateTime,";
  // The createColumn value is bound right after CreateTime, matching where the column is placed in
  // the list. That gives eight placeholders instead of seven.
  if (tree.createColumn.empty())
    ctx.db.Exec(sql + "LastEditName,LastEditTime) values(?,?,?,?,?,?,?)", id, name, kind.style, parentId, at, editor,
                at);
  else
    ctx.db.Exec(sql + S(tree.createColumn) + ",LastEditName,LastEditTime) values(?,?,?,?,?,?,?,?)", id, name,
                kind.style, parentId, at, createValue, editor, at);
  return 0;
}

int HandleTreeCreate(RequestContext& ctx, const TreeTable& tree, int requestNo, std::span<const RecordKind> kinds) {
  using B = wire::_TREE_CREATE_BODY;
  const BodyFields body(ctx.body);
  // Style is read only from a body that holds the whole fixed part. A short body leaves `kind`
  // null and so gets failure 1.
  const RecordKind* kind = body.Holds(sizeof(B)) ? KindOf(kinds, body.Int(VELK_FIELD(B, Style))) : nullptr;
  if (!kind) return Refuse(ctx.reply, wire::HandlerFailure(requestNo, 1), MSG_WRONG_CREATE_STYLE);

  // A parent of 0 means the top level, which needs no check.
  const int parentId = body.Int(VELK_FIELD(B, ParentId));
  if (parentId != 0 && !ParentDirectoryNamed(ctx.db, tree, parentId, body.Text(VELK_FIELD(B, ParentName)),
                                             body.Int(VELK_FIELD(B, ParentStyle))))
    return Refuse(ctx.reply, wire::HandlerFailure(requestNo, 2), MSG_NO_PARENT_DIRECTORY);

  // The editor's name is the text that follows the fixed part of the body.
  return AddRecord(ctx, tree, wire::HandlerFailure(requestNo, 3), *kind, parentId, 0, body.TrailingText(sizeof(B)));
}

// ---- structure ----

std::optional<TreeNode> FindNode(store::Database& db, const TreeTable& tree, int id) {
  store::Statement s = db.Prepare("select Style,ParentId from " + S(tree.table) + " where " + S(tree.idColumn) + "=?");
  s.BindAll(id);
  return ReadNode(s, id);
}

bool HasChildren(store::Database& db, const TreeTable& tree, int id) {
  // Any child counts, leaf or directory.
  return AnyRow(db, "select 1 from " + S(tree.table) + " where ParentId=? limit 1", id);
}

bool IsSelfOrAncestor(store::Database& db, const TreeTable& tree, int ancestor, int node) {
  std::set<int> seen;
  // The walk goes up ParentId from `node`. For example, with 7 under 4 under 0,
  // IsSelfOrAncestor(4, 7) reaches 4 on its second step and returns true. An ancestor of 0 is
  // found at the end of every chain that reaches the top.
  for (int p = node;;) {
    if (p == ancestor) return true;
    if (p == 0) return false;
    // An id met twice means the chain loops back on itself. This counts as true, so nothing is
    // placed inside the loop.
    if (!seen.insert(p).second) return true;
    const std::optional<TreeNode> up = FindNode(db, tree, p);
    // A parent id with no row ends the chain as if at the top.
    if (!up) return false;
    p = up->parentId;
  }
}

int CheckPlacement(store::Database& db, Reply& reply, const TreeTable& tree, int requestNo, int firstN, int id,
                   int newStyle, int newParent) {
  // The parent checks apply only when the record goes under a directory, not at the top level.
  if (newParent != 0) {
    const std::optional<TreeNode> parent = FindNode(db, tree, newParent);
    if (!parent || !wire::IsDirectoryStyle(parent->style))
      return Refuse(reply, wire::HandlerFailure(requestNo, firstN), MSG_NO_PARENT_DIRECTORY);
    // The refusal applies when the new parent is `id` itself or lies anywhere below it.
    if (IsSelfOrAncestor(db, tree, id, newParent))
      return Refuse(reply, wire::HandlerFailure(requestNo, firstN + 1), MSG_MOVE_INTO_ITSELF);
  }
  // This holds for any record that has children and is given a leaf Style, whatever its current
  // Style.
  if (!wire::IsDirectoryStyle(newStyle) && HasChildren(db, tree, id))
    return Refuse(reply, wire::HandlerFailure(requestNo, firstN + 2), MSG_DIRECTORY_NOT_EMPTY);
  // The rows that name a record show a leaf's name and lose it to a directory: a leaf the
  // books name stays a leaf.
  const std::optional<TreeNode> node = FindNode(db, tree, id);
  // Only a leaf turning into a directory runs the "used" tests, and it runs them as a leaf. A
  // record that is not found skips this check.
  if (node && !wire::IsDirectoryStyle(node->style) && wire::IsDirectoryStyle(newStyle)) {
    if (const int n = FirstUse(db, tree, true, id))
      return Refuse(reply, wire::HandlerFailure(requestNo, firstN + 3),
                    InUseMessage(tree, tree.usageTests[n - 1], true));
  }
  return 0;
}

// ---- move ----

void MoveItems(store::Database& db, const TreeTable& tree, int target, std::span<const MoveItem> items) {
  // Each item is checked against the tree as the earlier items of the same list have left it.
  for (const MoveItem& item : items) {
    if (!FindMoveItem(db, tree, item)) continue;
    // A directory that is the target, or lies above it, stays where it is, while the rest of the
    // list still moves.
    if (target != 0 && IsSelfOrAncestor(db, tree, item.id, target)) continue;
    SetParent(db, tree, item, target);
  }
}

namespace {

// The `count` items from `first` on (the caller has checked that they fit).
std::vector<MoveItem> MoveItemsOf(const BodyFields& body, std::size_t first, int count, bool named) {
  std::vector<MoveItem> items;
  for (int i = 0; i < count; ++i) {
    if (named) {
      using Item = wire::_TREE_MOVE_ITEM;
      const BodyFields item = body.Item(first, sizeof(Item), i);
      // A named item takes its id and name from the item's MemberId and MemberName fields.
      items.push_back({item.Int(VELK_FIELD(Item, MemberId)), item.Text(VELK_FIELD(Item, MemberName))});
    } else {
      using Item = wire::_ID_STYLE_ITEM;
      // An unnamed item gets an empty name, so FindMoveItem and SetParent match it by id only.
      items.push_back({body.Item(first, sizeof(Item), i).Int(VELK_FIELD(Item, Id)), {}});
    }
  }
  return items;
}

bool IsMoveTarget(store::Database& db, const TreeTable& tree, const BodyFields& body, const MoveBodyLayout& layout,
                  int target) {
  const std::string id = S(tree.idColumn);
  std::string sql = "select " + id + " from " + S(tree.table) + " where " + id + "=?";
  if (layout.targetName) sql += " and " + S(tree.nameColumn) + "=?";
  if (layout.targetStyle) sql += " and Style=?";
  // The target must be a directory whatever the body says, and the bound values follow the order
  // in which the clauses were added.
  sql += " and Style<32";
  if (!layout.targetName) return ExactlyOneRow(db, sql, target);
  if (!layout.targetStyle) return ExactlyOneRow(db, sql, target, body.Text(*layout.targetName));
  return ExactlyOneRow(db, sql, target, body.Text(*layout.targetName), body.Int(*layout.targetStyle));
}

}  // namespace

int HandleTreeMove(RequestContext& ctx, const TreeTable& tree, const MoveBodyLayout& layout) {
  const BodyFields body(ctx.body);
  // The count and target are read before the length check. HoldsItems then requires the fixed part
  // plus `count` items.
  const int count = body.Int(layout.itemCount);
  const int target = body.Int(layout.targetId);
  const std::size_t itemSize = layout.namedItems ? sizeof(wire::_TREE_MOVE_ITEM) : sizeof(wire::_ID_STYLE_ITEM);
  // A target of 0 is the top level and is accepted without a query.
  if (!body.HoldsItems(layout.size, itemSize, count) ||
      (target != 0 && !IsMoveTarget(ctx.db, tree, body, layout, target)))
    return Refuse(ctx.reply, wire::HandlerFailure(layout.requestNo, 1), MSG_NO_TARGET_DIRECTORY);

  // The items start right after the fixed part. A move answers no rows and returns 0 even when
  // some items stay in place.
  MoveItems(ctx.db, tree, target, MoveItemsOf(body, layout.size, count, layout.namedItems));
  return 0;
}

// ---- choosing a subtree ----

std::string LeavesBelowSql(const TreeTable& tree, int param) {
  const std::string p = Param(param);
  // ?N appears twice, once directly and once inside DirectoriesBelow, so one bound value serves
  // both uses.
  return "select " + S(tree.idColumn) + " from " + S(tree.table) + " where Style>=32 and (ParentId=" + p +
         " or ParentId in (" + DirectoriesBelow(tree, param) + "))";
}

std::string ChosenSql(const TreeTable& tree, int style, int param) {
  // For a leaf the "subtree" is just the one id, selected as a constant.
  return wire::IsDirectoryStyle(style) ? LeavesBelowSql(tree, param) : "select " + Param(param);
}

// ---- deletion ----

int DeleteRecord(store::Database& db, Reply& reply, const TreeTable& tree, int id) {
  const std::optional<TreeNode> node = FindNode(db, tree, id);
  // An id that names no row counts as done, with nothing deleted.
  if (!node) return 0;
  const bool leaf = !wire::IsDirectoryStyle(node->style);
  // For a directory the tests run over SubtreeSql, which includes the directory itself, so a use
  // of any record in the subtree refuses the whole deletion.
  if (const int n = FirstUse(db, tree, leaf, id)) {
    return Refuse(reply, wire::HandlerFailure(tree.deleteStatusBase, n),
                  InUseMessage(tree, tree.usageTests[n - 1], leaf));
  }
  const std::string t = S(tree.table), idColumn = S(tree.idColumn);
  if (!leaf) {
    // The leaves first: they are found through the directories above them, and each
    // statement's list of ids is read whole before its first row goes.
    db.Exec("delete from " + t + " where " + idColumn + " in (" + LeavesBelowSql(tree, 1) + ")", id);
    // DirectoriesBelow leaves out `id` itself, so the last delete removes the directory just as it
    // removes a single leaf.
    db.Exec("delete from " + t + " where " + idColumn + " in (" + DirectoriesBelow(tree, 1) + ")", id);
  }
  db.Exec("delete from " + t + " where " + idColumn + "=?", id);
  return 0;
}

int HandleTreeDelete(RequestContext& ctx, const TreeTable& tree) {
  using B = wire::_TREE_DELETE_BODY;
  const BodyFields body(ctx.body);
  // A short body answers failure 1 with the first test's leaf message, which is the same status as
  // a real first-test failure.
  if (!body.Holds(sizeof(B))) {
    return Refuse(ctx.reply, wire::HandlerFailure(tree.deleteStatusBase, 1),
                  InUseMessage(tree, tree.usageTests.front(), true));
  }
  return DeleteRecord(ctx.db, ctx.reply, tree, body.Int(VELK_FIELD(B, Id)));
}

// ---- lists ----

namespace {

std::string ListColumns(const TreeTable& tree, std::string_view extraColumns) {
  // The Id and Name aliases are what PutTreeHead reads by default. `extraColumns` must begin with
  // a comma.
  return "select " + S(tree.idColumn) + " as Id," + S(tree.nameColumn) + " as Name,Style,ParentId" + S(extraColumns) +
         " from " + S(tree.table);
}

std::string DirListSql(const TreeTable& tree) {
  // Only directories are listed, ordered with the GBK collation.
  return ListColumns(tree, {}) + " where Style<32 order by " + S(tree.nameColumn) + " collate GBK";
}

// The records under the top level (`top`) or under the directory given by id, name and
// Style (three parameters).
std::string ChildListSql(const TreeTable& tree, bool top, std::string_view extraColumns, std::string_view extraOrder) {
  const std::string t = S(tree.table), id = S(tree.idColumn), name = S(tree.nameColumn);
  // The parent must match id, name and Style together. If any of them differs, the list comes out
  // empty instead of failing.
  const std::string where =
      top ? " where ParentId=0"
          : " where ParentId in (select " + id + " from " + t + " where " + id + "=? and " + name + "=? and Style=?)";
  // Directories come first, and `extraOrder` is appended after the name, so it must begin with a
  // comma.
  return ListColumns(tree, extraColumns) + where + " order by Style>=32," + name + " collate GBK" + S(extraOrder);
}

}  // namespace

// Style>=32 is 0 for a directory: directories first.
std::string FullListSql(const TreeTable& tree) {
  return ListColumns(tree, {}) + " order by Style>=32," + S(tree.nameColumn) + " collate GBK";
}

void OpenChildList(store::CRecordReader& rs, RequestContext& ctx, const TreeTable& tree, std::string_view extraColumns,
                   std::string_view extraOrder) {
  using B = wire::_TREE_CHILD_LIST_BODY;
  const BodyFields body(ctx.body);
  const int id = body.Int(VELK_FIELD(B, Id));
  // An id of 0 opens the top level and ignores the body's name and Style.
  if (id == 0)
    rs.Open(ctx.db, ChildListSql(tree, true, extraColumns, extraOrder));
  else
    rs.Open(ctx.db, ChildListSql(tree, false, extraColumns, extraOrder), id, body.Text(VELK_FIELD(B, Name)),
            body.Int(VELK_FIELD(B, Style)));
}

int AnswerTreeList(store::CRecordReader& rs, Reply& reply) {
  // Each row is written with PutTreeHead's default column names, which match ListColumns' aliases.
  return AnswerRows<wire::_TREE_LIST_ROW>(rs, reply,
                                          [](text::FieldWriter& row, store::CRecordReader& r) { PutTreeHead(row, r); });
}

int HandleTreeDirList(RequestContext& ctx, const TreeTable& tree) {
  store::CRecordReader rs;
  rs.Open(ctx.db, DirListSql(tree));
  return AnswerTreeList(rs, ctx.reply);
}

int HandleTreeChildList(RequestContext& ctx, const TreeTable& tree) {
  store::CRecordReader rs;
  // The child list handler asks for no extra columns or order.
  OpenChildList(rs, ctx, tree);
  return AnswerTreeList(rs, ctx.reply);
}

}  // namespace velk::server
