// The rules the three base-record trees share (default names, name uniqueness, moves,
// deletion with its "used" tests, lists, short bodies), driven over the request protocol
// against a real server signed in as an administrator, once for each tree.
#include <algorithm>
#include <set>

#include "server/services/tests/tree_clients.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

const MemberClient kMembers;
const BsRlClient kBsRelations;
const InvtClient kGoods;

const TreeRow kTop{};  // the top level (id 0)

class TreeTest : public ::testing::TestWithParam<const TreeClient*> {
 protected:
  const TreeClient& tree() const { return *GetParam(); }
  long long MarkedRows() { return Scalar(server, "select count(*) from " + tree().Table() + " where Flag<>0"); }
  std::string InUse(const UsageRow& row, bool leaf) const {
    return (leaf ? "该" : "该目录下的子") + tree().Noun() + "在" + row.place + "中已被使用，不能删除！";
  }
  std::string Numbered(int n) const { return tree().DirBase() + "(" + std::to_string(n) + ")"; }
  TreeRow Admin() {
    return {static_cast<int>(Scalar(server, "select MemberId from Members where MemberName='admin'")), "admin", 0, 0};
  }

  TestServer server;
};

std::string TreeName(const ::testing::TestParamInfo<const TreeClient*>& info) { return info.param->Label(); }

// A new directory must take the lowest free number, so a deleted "(2)" is reused before "(4)".
TEST_P(TreeTest, NewDirectoriesTakeTheFirstFreeNumberOfTheDefaultName) {
  const TreeRow d1 = tree().NewDir(server);
  const TreeRow d2 = tree().NewDir(server);
  const TreeRow d3 = tree().NewDir(server);
  EXPECT_EQ(d1.name, Numbered(1));
  EXPECT_EQ(d2.name, Numbered(2));
  EXPECT_EQ(d3.name, Numbered(3));
  EXPECT_EQ(d3.style, wire::STYLE_DIRECTORY);

  server.ClearNotices();
  ExpectChanged(server, tree().Delete(server, d2), tree().Notice());
  EXPECT_EQ(tree().NewDir(server).name, Numbered(2));
  EXPECT_EQ(tree().NewDir(server).name, Numbered(4));
}

// Creation posts the tree's notice once, and the new directory lands under its parent.
TEST_P(TreeTest, CreatingUnderADirectoryPostsTheTreesNotice) {
  const TreeRow parent = tree().NewDir(server);
  server.ClearNotices();
  ExpectChanged(server, tree().CreateDir(server, parent), tree().Notice());
  const std::vector<TreeRow> children = tree().Children(server, parent);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0].parentId, parent.id);
}

// A record created under a leaf would lie outside every marking: deleting the leaf, or the
// directory above it, would leave it behind under a parent that no longer exists. Only a
// directory may hold a new record, whatever Style the body gives its parent.
TEST_P(TreeTest, NothingIsCreatedUnderALeaf) {
  const TreeRow dir = tree().NewDir(server);
  const TreeRow leaf = tree().NewLeaf(server, dir, "叶");
  const std::vector<TreeRow> before = tree().All(server);
  server.ClearNotices();
  ExpectRefused(server, tree().CreateDir(server, leaf), tree().CreateParentStatus(), tree().CreateParentMessage());
  EXPECT_EQ(tree().All(server), before);

  ExpectChanged(server, tree().Delete(server, dir), tree().Notice());
  EXPECT_EQ(tree().All(server).size(), before.size() - 2);
}

// Directory names are unique: a clash is refused, nothing is renamed and no notice goes
// out, while renaming a record to its own name is no clash.
TEST_P(TreeTest, RenamingToAnotherDirectorysNameIsRefused) {
  const TreeRow a = tree().NewNamedDir(server, kTop, "甲组");
  const TreeRow b = tree().NewNamedDir(server, kTop, "乙组");
  server.ClearNotices();

  ExpectRefused(server, tree().Rename(server, b, "  甲组 "), tree().RenameClashStatus(), tree().RenameClashMessage());
  EXPECT_EQ(tree().Get(server, b.id).name, "乙组");

  ExpectChanged(server, tree().Rename(server, b, " 乙组 "), tree().Notice());
  EXPECT_EQ(tree().Get(server, b.id).name, "乙组");
  EXPECT_EQ(tree().Get(server, a.id).name, "甲组");
}

// Names go to SQL only as bound values: quotes are stored and listed exactly, and they
// take part in the uniqueness test like any other character.
TEST_P(TreeTest, NamesWithQuotesAreStoredAndListedIntact) {
  const std::string leafName = "O'Brien \"甲\" '; --";
  const std::string dirName = "目录'乙'";
  const TreeRow leaf = tree().NewLeaf(server, kTop, leafName);
  const TreeRow dir = tree().NewNamedDir(server, kTop, dirName);
  EXPECT_EQ(leaf.name, leafName);

  const std::vector<std::string> top = Names(tree().Children(server, kTop));
  EXPECT_NE(std::find(top.begin(), top.end(), leafName), top.end());
  EXPECT_EQ(Names(TreeRows(tree().DirList(server), sizeof(wire::_TREE_LIST_ROW))), std::vector<std::string>{dirName});

  const TreeRow other = tree().NewDir(server);
  server.ClearNotices();
  ExpectRefused(server, tree().Rename(server, other, dirName), tree().RenameClashStatus(), tree().RenameClashMessage());
  EXPECT_EQ(tree().Children(server, dir).size(), 0u);
}

// A directory moved into its own subtree would be its own ancestor (and every later
// marking would recurse for ever): it stays in place while the other items move. The
// stored Style decides, so a body that calls the directory a leaf changes nothing.
TEST_P(TreeTest, MovingADirectoryIntoItsOwnSubtreeLeavesItInPlace) {
  const TreeRow a = tree().NewDir(server);
  const TreeRow b = tree().NewDir(server, a);
  const TreeRow c = tree().NewDir(server, b);
  const TreeRow leaf = tree().NewLeaf(server, kTop, "叶");
  TreeRow aClaimedLeaf = a;
  aClaimedLeaf.style = wire::STYLE_LEAF_MIN;
  server.ClearNotices();

  ExpectChanged(server, tree().Move(server, c, {aClaimedLeaf, leaf, c, a}), tree().Notice());
  EXPECT_EQ(tree().Get(server, a.id).parentId, 0);
  EXPECT_EQ(tree().Get(server, b.id).parentId, a.id);
  EXPECT_EQ(tree().Get(server, c.id).parentId, b.id);
  EXPECT_EQ(tree().Get(server, leaf.id).parentId, c.id);

  // Once b is out of a's subtree, a may go under it; a move to the top moves directories too.
  ExpectChanged(server, tree().Move(server, kTop, {b}), tree().Notice());
  ExpectChanged(server, tree().Move(server, b, {a}), tree().Notice());
  EXPECT_EQ(tree().Get(server, a.id).parentId, b.id);
  EXPECT_EQ(tree().Get(server, b.id).parentId, 0);
}

// Only a directory can be a move's target; a leaf or a missing record is refused and
// nothing moves.
TEST_P(TreeTest, MovingUnderALeafIsRefused) {
  const TreeRow dir = tree().NewDir(server);
  const TreeRow leaf = tree().NewLeaf(server, kTop, "叶");
  server.ClearNotices();
  ExpectRefused(server, tree().Move(server, leaf, {dir}), tree().MoveTargetStatus(), "没有找到目标目录！");
  EXPECT_EQ(tree().Get(server, dir.id).parentId, 0);
}

// Deleting a directory takes its whole subtree and nothing else.
TEST_P(TreeTest, DeletingADirectoryDeletesEverythingBelowIt) {
  const TreeRow d = tree().NewDir(server);
  const TreeRow e = tree().NewDir(server, d);
  const TreeRow l1 = tree().NewLeaf(server, d, "叶一");
  const TreeRow l2 = tree().NewLeaf(server, e, "叶二");
  const TreeRow keepLeaf = tree().NewLeaf(server, kTop, "叶三");
  const TreeRow keepDir = tree().NewDir(server);
  server.ClearNotices();

  ExpectChanged(server, tree().Delete(server, d), tree().Notice());
  for (const TreeRow& gone : {d, e, l1, l2}) EXPECT_FALSE(tree().Exists(server, gone.id));
  EXPECT_TRUE(tree().Exists(server, keepLeaf.id));
  EXPECT_TRUE(tree().Exists(server, keepDir.id));
}

// A leaf that bills, vouchers, opening balances or running balances still name must not
// vanish, neither alone nor with its directory; nor a directory, above or below, that they
// name itself. The refusal leaves every row and every mark as it was and posts nothing.
TEST_P(TreeTest, AUsedRecordIsNotDeletedAloneOrWithItsDirectory) {
  const TreeRow dir = tree().NewDir(server);
  const TreeRow inner = tree().NewDir(server, dir);
  const TreeRow leaf = tree().NewLeaf(server, dir, "叶");
  server.ClearNotices();
  for (const UsageRow& row : tree().UsageRows()) {
    SCOPED_TRACE(row.sql);
    const int status = wire::HandlerFailure(tree().DeleteBase(), row.n);
    Exec(server, row.sql, leaf.id);
    ExpectRefused(server, tree().Delete(server, leaf), status, InUse(row, true));
    ExpectRefused(server, tree().Delete(server, dir), status, InUse(row, false));
    Exec(server, row.cleanup);
    for (const TreeRow& named : {dir, inner}) {
      Exec(server, row.sql, named.id);
      ExpectRefused(server, tree().Delete(server, named), status, InUse(row, false));
      ExpectRefused(server, tree().Delete(server, dir), status, InUse(row, false));
      Exec(server, row.cleanup);
    }
    for (const TreeRow& kept : {dir, inner, leaf}) EXPECT_TRUE(tree().Exists(server, kept.id));
    EXPECT_EQ(MarkedRows(), 0);
  }
  ExpectChanged(server, tree().Delete(server, leaf), tree().Notice());
  EXPECT_FALSE(tree().Exists(server, leaf.id));
}

// An id that names no record deletes nothing: above all not "everything below 0".
TEST_P(TreeTest, DeletingAMissingDirectoryDeletesNothing) {
  const TreeRow leaf = tree().NewLeaf(server, kTop, "叶");
  TreeRow root = kTop;
  root.style = wire::STYLE_DIRECTORY;
  EXPECT_EQ(tree().Delete(server, root).status, 0);
  EXPECT_TRUE(tree().Exists(server, leaf.id));
}

// Lists put directories first and sort names in GBK order (pinyin for common characters,
// ASCII before Chinese): 李 before 张, although 张 comes first in Unicode.
TEST_P(TreeTest, ChildListsPutDirectoriesFirstThenNamesInGbkOrder) {
  const RawAnswer empty = tree().DirList(server);
  EXPECT_EQ(empty.status, 0);
  EXPECT_TRUE(empty.body.empty());

  tree().NewLeaf(server, kTop, "张三");
  const TreeRow yi = tree().NewNamedDir(server, kTop, "乙组");
  tree().NewLeaf(server, kTop, "abc");
  const TreeRow jia = tree().NewNamedDir(server, kTop, "甲组");
  tree().NewLeaf(server, kTop, "李四");
  const TreeRow inner = tree().NewLeaf(server, jia, "丙");

  const std::set<std::string> mine = {"张三", "乙组", "abc", "甲组", "李四"};
  std::vector<TreeRow> top = tree().Children(server, kTop);
  std::erase_if(top, [&](const TreeRow& r) { return !mine.count(r.name); });
  EXPECT_EQ(Names(top), (std::vector<std::string>{"甲组", "乙组", "abc", "李四", "张三"}));
  EXPECT_LT(top[1].style, wire::STYLE_LEAF_MIN);
  EXPECT_GE(top[2].style, wire::STYLE_LEAF_MIN);

  EXPECT_EQ(Names(TreeRows(tree().DirList(server), sizeof(wire::_TREE_LIST_ROW))),
            (std::vector<std::string>{"甲组", "乙组"}));
  const std::vector<TreeRow> under = tree().Children(server, jia);
  ASSERT_EQ(under.size(), 1u);
  EXPECT_EQ(under[0], inner);

  // The directory is named by id, name and Style: a stale name lists nothing.
  TreeRow stale = yi;
  stale.name = "旧名";
  EXPECT_TRUE(tree().Children(server, stale).empty());
}

// A body too short for its fixed part (or for the items it announces) is refused with the
// request's first failure before anything is read or written.
TEST_P(TreeTest, ShortBodiesAreRefusedAndChangeNothing) {
  const TreeRow dir = tree().NewDir(server);
  const TreeRow leaf = tree().NewLeaf(server, kTop, "叶");
  const std::vector<TreeRow> before = tree().All(server);
  server.ClearNotices();
  for (const ShortBody& c : tree().ShortBodies(dir, leaf)) {
    SCOPED_TRACE(c.requestNo);
    ExpectRefused(server, server.Request(c.requestNo, c.body), c.status, c.message);
  }
  EXPECT_EQ(tree().All(server), before);
}

// Every creating request puts the new record under its parent with the editor that ends
// the body, and its creation time as its edit time.
TEST_P(TreeTest, EveryCreationWritesItsParentEditorAndTimes) {
  const TreeRow dir = tree().NewDir(server);
  for (const Creation& c : tree().Creations(dir, Admin())) {
    SCOPED_TRACE(c.requestNo);
    const TreeRow rec = tree().Created(server, [&] { return server.Request(c.requestNo, c.body); });
    EXPECT_EQ(rec.parentId, c.parentId);
    const std::string sql = "select count(*) from " + tree().Table() + " where " + tree().IdColumn() +
                            "=? and LastEditName='admin' and " + "CreateTime=LastEditTime and length(CreateTime)=19" +
                            (c.written.empty() ? "" : " and " + c.written);
    EXPECT_EQ(Scalar(server, sql, rec.id), 1);
  }
}

// With the tree's id counter at its largest for the year, every creating request is refused
// with its own failure and the tree's message, and nothing is created.
TEST_P(TreeTest, AUsedUpIdCounterRefusesEveryCreation) {
  const TreeRow dir = tree().NewDir(server);
  const std::vector<TreeRow> before = tree().All(server);
  const std::string counter = "LastAlloc" + tree().IdCounter();
  Exec(server, "update SystemPara set " + counter + "Year=substr(CurrentSystemTime,1,4)," + counter + "Id=999999");
  server.ClearNotices();
  for (const Creation& c : tree().Creations(dir, Admin())) {
    SCOPED_TRACE(c.requestNo);
    ExpectRefused(server, server.Request(c.requestNo, c.body), c.usedUpStatus, tree().UsedUpMessage());
  }
  EXPECT_EQ(tree().All(server), before);
}

INSTANTIATE_TEST_SUITE_P(EveryTree, TreeTest, ::testing::Values(&kMembers, &kBsRelations, &kGoods), TreeName);

// ---- the updates that write Style and ParentId (20212, 30112) ----

class TreeUpdateTest : public TreeTest {
 protected:
  int Failure(int n) const { return wire::HandlerFailure(tree().UpdateRequest(), n); }
};

// An update that would make a record its own ancestor is refused: the cycle would make every
// later marking of the subtree recurse for ever.
TEST_P(TreeUpdateTest, ARecordCannotBecomeItsOwnAncestor) {
  const TreeRow a = tree().NewDir(server);
  const TreeRow b = tree().NewDir(server, a);
  server.ClearNotices();
  const char* kMessage = "所属目录不能是该记录自身或其下级目录！";
  ExpectRefused(server, tree().Update(server, a, wire::STYLE_DIRECTORY, b.id), Failure(6), kMessage);
  ExpectRefused(server, tree().Update(server, a, wire::STYLE_DIRECTORY, a.id), Failure(6), kMessage);
  EXPECT_EQ(tree().Get(server, a.id).parentId, 0);
}

// A parent must be an existing directory: a record under a leaf or under nothing would drop
// out of every list and every marking.
TEST_P(TreeUpdateTest, AParentMustBeAnExistingDirectory) {
  const TreeRow leaf = tree().NewLeaf(server, kTop, "叶");
  const TreeRow other = tree().NewLeaf(server, kTop, "另一叶");
  server.ClearNotices();
  ExpectRefused(server, tree().Update(server, other, other.style, leaf.id), Failure(5), "没有找到指定所属目录！");
  ExpectRefused(server, tree().Update(server, other, other.style, 99999999), Failure(5), "没有找到指定所属目录！");
  EXPECT_EQ(tree().Get(server, other.id).parentId, 0);
}

// A directory that still holds records may not become a leaf (its records would be lost to
// the marking); an empty one may, and a leaf may move under a directory.
TEST_P(TreeUpdateTest, OnlyAnEmptyDirectoryMayBecomeALeaf) {
  const TreeRow full = tree().NewDir(server);
  const TreeRow empty = tree().NewDir(server);
  const TreeRow leaf = tree().NewLeaf(server, full, "叶");
  server.ClearNotices();
  ExpectRefused(server, tree().Update(server, full, wire::STYLE_LEAF_MIN, 0), Failure(7),
                "该目录下还有记录，不能改为非目录记录！");
  ExpectChanged(server, tree().Update(server, empty, wire::STYLE_LEAF_MIN, 0), tree().Notice());
  EXPECT_EQ(tree().Get(server, empty.id).style, wire::STYLE_LEAF_MIN);
  ExpectChanged(server, tree().Update(server, leaf, leaf.style, 0), tree().Notice());
  EXPECT_EQ(tree().Get(server, leaf.id).parentId, 0);
}

// A leaf that a "used" test finds in use keeps its Style: as a directory it would lend the
// rows that name it no name and go with a deletion of the directory. The refusal is the
// deletion's message for the leaf; free again, the leaf may become a directory.
TEST_P(TreeUpdateTest, ALeafInUseStaysALeaf) {
  const TreeRow dir = tree().NewDir(server);
  const TreeRow leaf = tree().NewLeaf(server, dir, "叶");
  server.ClearNotices();
  for (const UsageRow& row : tree().UsageRows()) {
    SCOPED_TRACE(row.sql);
    Exec(server, row.sql, leaf.id);
    ExpectRefused(server, tree().Update(server, leaf, wire::STYLE_DIRECTORY, dir.id), Failure(8), InUse(row, true));
    EXPECT_EQ(tree().Get(server, leaf.id), leaf);
    ExpectChanged(server, tree().Update(server, leaf, leaf.style, 0), tree().Notice());
    ExpectChanged(server, tree().Update(server, leaf, leaf.style, dir.id), tree().Notice());
    Exec(server, row.cleanup);
  }
  ExpectChanged(server, tree().Update(server, leaf, wire::STYLE_DIRECTORY, dir.id), tree().Notice());
  EXPECT_EQ(tree().Get(server, leaf.id).style, wire::STYLE_DIRECTORY);
}

INSTANTIATE_TEST_SUITE_P(UpdatableTrees, TreeUpdateTest, ::testing::Values(&kBsRelations, &kGoods), TreeName);

}  // namespace
}  // namespace velk::testing
