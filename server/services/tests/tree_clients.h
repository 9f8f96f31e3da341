// The three base-record trees as a client drives them over the request protocol, behind
// one interface, so that the behaviour they share is tested once over all three.
#pragma once

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "server/testing/base_record_requests.h"
#include "wire/bsrelation_records.h"
#include "wire/codes.h"
#include "wire/goods_records.h"
#include "wire/member_records.h"
#include "wire/notices.h"
#include "wire/requests.h"

namespace velk::testing {

// A row the "used" tests of a deletion look at: `sql` inserts it with the record's id as
// its one parameter, `cleanup` removes it again.
struct UsageRow {
  // Each statement has one `?` placeholder, which takes the id of the record under test, so the
  // row names that record in the column the server checks before deleting.
  std::string sql;
  // Clears the whole table named, not just the row `sql` added, so later rows of the same list
  // start from an empty table.
  std::string cleanup;
  int n;              // the failure: -(deleteBase * 100 + n)
  std::string place;  // as the failure message names it
};

// A request whose body is too short: answered with the request's first failure.
struct ShortBody {
  // The request is sent with `body` exactly as held; no padding brings it back up to the request's
  // full layout.
  int requestNo;
  std::vector<char> body;
  // The expected answer status, with `message` as the answer's text.
  int status;
  std::string message;
};

// A creating request, its failure when the tree's id counter is used up, and what the new
// record holds beside its editor and times.
struct Creation {
  int requestNo;
  std::vector<char> body;
  // The status expected once the SystemPara counter named by IdCounter() reports no ids left for
  // this request.
  int usedUpStatus;
  // The ParentId the new row should carry: the directory it was created under, or 0 where the
  // record is placed by its member in charge instead.
  int parentId;
  // Appended to a query on Table() as a further where-condition, so it must be valid SQL over that
  // table's columns.
  std::string written;  // a condition on the new row, or empty
};

// One tree's constants, messages and request builders behind pure virtuals, with helpers (All,
// Get, Created, NewDir, NewLeaf, NewNamedDir) built only on AllList and AllRowWidth, so a shared
// test drives members, business relations and goods alike.
class TreeClient {
 public:
  virtual ~TreeClient() = default;
  virtual std::string Label() const = 0;
  virtual int Notice() const = 0;
  // Combined with UsageRow::n into the deletion's failure status, -(DeleteBase() * 100 + n).
  virtual int DeleteBase() const = 0;
  virtual std::string Noun() const = 0;
  virtual std::string DirBase() const = 0;  // the default name of a new directory
  virtual std::string Table() const = 0;
  virtual std::string IdColumn() const = 0;
  virtual int RenameClashStatus() const = 0;  // renaming a directory to another's name
  virtual std::string RenameClashMessage() const = 0;
  virtual std::vector<UsageRow> UsageRows() const = 0;
  virtual int MoveTargetStatus() const = 0;  // the move's target is no directory
  // Creating a directory under a parent that is no directory.
  virtual int CreateParentStatus() const = 0;
  // Members and business relations use this text; goods override it.
  virtual std::string CreateParentMessage() const { return "没有找到指定所属目录！"; }
  // The update that writes Style and ParentId as sent, where the tree has one (else 0).
  virtual int UpdateRequest() const { return 0; }
  virtual RawAnswer Update(TestServer&, const TreeRow&, int /*style*/, int /*parentId*/) const { return {}; }

  // NewDir passes a value-initialised row when no parent is given.
  virtual RawAnswer CreateDir(TestServer& s, const TreeRow& parent) const = 0;
  // A new leaf under the parent, then named `name`.
  virtual RawAnswer CreateLeaf(TestServer& s, const TreeRow& parent, const std::string& name) const = 0;
  virtual RawAnswer Rename(TestServer& s, const TreeRow& rec, const std::string& name) const = 0;
  // Items are sent with the Style given in the row (which a careless client may get wrong).
  virtual RawAnswer Move(TestServer& s, const TreeRow& target, const std::vector<TreeRow>& items) const = 0;
  virtual RawAnswer Delete(TestServer& s, const TreeRow& rec) const = 0;
  virtual RawAnswer DirList(TestServer& s) const = 0;
  virtual RawAnswer ChildList(TestServer& s, const TreeRow& dir) const = 0;
  virtual std::size_t ChildRowWidth() const = 0;
  virtual RawAnswer AllList(TestServer& s) const = 0;
  virtual std::size_t AllRowWidth() const = 0;
  virtual std::vector<ShortBody> ShortBodies(const TreeRow& dir, const TreeRow& leaf) const = 0;
  // The SystemPara columns LastAlloc<IdCounter>Year and LastAlloc<IdCounter>Id of the tree's ids.
  virtual std::string IdCounter() const = 0;
  virtual std::string UsedUpMessage() const = 0;
  // Every request that creates a record of the tree, under `dir`; `member` is a member that
  // may take a business relation in charge.
  virtual std::vector<Creation> Creations(const TreeRow& dir, const TreeRow& member) const = 0;

  // Each helper below sends a fresh full-list request, so every call reflects the server's current
  // rows and costs a round trip.
  std::vector<TreeRow> All(TestServer& s) const { return TreeRows(AllList(s), AllRowWidth()); }
  std::vector<TreeRow> Children(TestServer& s, const TreeRow& dir) const {
    return TreeRows(ChildList(s, dir), ChildRowWidth());
  }
  // A miss adds a non-fatal failure and returns an empty row, so the test goes on and fails later
  // on that row's fields rather than stopping here.
  TreeRow Get(TestServer& s, int id) const {
    for (const TreeRow& r : All(s))
      if (r.id == id) return r;
    ADD_FAILURE() << "no record " << id;
    return {};
  }
  bool Exists(TestServer& s, int id) const {
    for (const TreeRow& r : All(s))
      if (r.id == id) return true;
    return false;
  }
  // Runs a creating request and returns the record it made.
  template <class Create>
  TreeRow Created(TestServer& s, Create create) const {
    // Collects the ids present before the request so the new record can be found by difference
    // afterwards.
    std::set<int> before;
    for (const TreeRow& r : All(s)) before.insert(r.id);
    // The status is checked without stopping the test; a refusal then shows up as "nothing
    // created" as well.
    const RawAnswer a = create();
    EXPECT_EQ(a.status, 0) << a.Message();
    // Returns the first row, in list order, whose id was missing before; if the request made
    // several records, only that first one is returned.
    for (const TreeRow& r : All(s))
      if (!before.count(r.id)) return r;
    ADD_FAILURE() << "nothing created";
    return {};
  }
  TreeRow NewDir(TestServer& s, const TreeRow& parent = {}) const {
    return Created(s, [&] { return CreateDir(s, parent); });
  }
  TreeRow NewLeaf(TestServer& s, const TreeRow& parent, const std::string& name) const {
    // Reads the leaf again after its creator has also renamed it, so the row returned carries the
    // name and style the server now holds.
    const TreeRow leaf = Created(s, [&] { return CreateLeaf(s, parent, name); });
    return Get(s, leaf.id);
  }
  TreeRow NewNamedDir(TestServer& s, const TreeRow& parent, const std::string& name) const {
    // The directory is made under DirBase()'s default name and then renamed; re-reading it gives
    // back the new name, which the row from NewDir does not have.
    const TreeRow dir = NewDir(s, parent);
    EXPECT_EQ(Rename(s, dir, name).status, 0);
    return Get(s, dir.id);
  }
};

// ---- members (10101-10143) ----

class MemberClient : public TreeClient {
 public:
  std::string Label() const override { return "Members"; }
  int Notice() const override { return wire::NOTICE_MEMBERS; }
  int DeleteBase() const override { return wire::REQ_MEMBER_DELETE; }
  std::string Noun() const override { return "成员"; }
  std::string DirBase() const override { return "新目录"; }
  std::string Table() const override { return "Members"; }
  std::string IdColumn() const override { return "MemberId"; }
  int RenameClashStatus() const override { return -1011102; }
  int MoveTargetStatus() const override { return -1012101; }
  int CreateParentStatus() const override { return -1010102; }
  std::string RenameClashMessage() const override { return "该名称的记录已经存在！"; }
  // Several rows share one n (two voucher columns give 4; assets, accounting bills and relations
  // in charge give 5), so one failure stands for several tables.
  std::vector<UsageRow> UsageRows() const override {
    return {
        {"insert into OstrelData(LedgerId,MemberId) values(1221,?)", "delete from OstrelData", 1, "初始建账"},
        {"insert into InvcBills(BillId,MakerId) values('x',?)", "delete from InvcBills", 2, "制单"},
        {"insert into InvtBills(BillId,VerifyId) values('x',?)", "delete from InvtBills", 3, "库存单据"},
        {"insert into Vouchers(VoucherId,MemberId) values('x',?)", "delete from Vouchers", 4, "凭证单据"},
        {"insert into Vouchers(VoucherId,MakerId) values('x',?)", "delete from Vouchers", 4, "凭证单据"},
        {"insert into FixedAssets(SubId,MemberId) values(1,?)", "delete from FixedAssets", 5, "帐户余额或业务关系分管"},
        {"insert into AccInvtBills(BillId,OpId) values('x',?)", "delete from AccInvtBills", 5,
         "帐户余额或业务关系分管"},
        {"insert into BsRelations(BsRelationId,BsRelationName,Style,ChargeId) values(9,'r',32,?)",
         "delete from BsRelations", 5, "帐户余额或业务关系分管"},
    };
  }

  // Business relations reuse this body through BsRlClient::CreateBody, so a change here changes
  // their creations too.
  static Body CreateBody(int style, const TreeRow& parent) {
    using B = wire::_MEMBER_CREATE_BODY;
    Body b(sizeof(B));
    b.Int(VELK_FIELD(B, Style), style).Int(VELK_FIELD(B, ParentId), parent.id);
    b.Text(VELK_FIELD(B, ParentName), parent.name).Int(VELK_FIELD(B, ParentStyle), parent.style);
    return b.Tail();
  }
  // The member rename sends the record's current name and style as well as the new name, so
  // callers should pass a row freshly read from the server.
  static Body RenameBody(const TreeRow& rec, const std::string& name) {
    using B = wire::_MEMBER_RENAME_BODY;
    Body b(sizeof(B));
    b.Int(VELK_FIELD(B, MemberId), rec.id).Text(VELK_FIELD(B, MemberName), rec.name);
    b.Int(VELK_FIELD(B, Style), rec.style).Text(VELK_FIELD(B, NewName), name);
    return b.Tail();
  }
  // A fixed header whose ItemCount is set from items.size(), followed by one fixed-width item per
  // row, each with the id, name and style the caller gave.
  static Body MoveBody(const TreeRow& target, const std::vector<TreeRow>& items) {
    using B = wire::_MEMBER_MOVE_BODY;
    using I = wire::_TREE_MOVE_ITEM;
    Body b(sizeof(B));
    b.Int(VELK_FIELD(B, TargetId), target.id).Text(VELK_FIELD(B, TargetName), target.name);
    b.Int(VELK_FIELD(B, TargetStyle), target.style);
    b.Int(VELK_FIELD(B, ItemCount), static_cast<long long>(items.size()));
    for (const TreeRow& r : items) {
      Body item(sizeof(I));
      item.Int(VELK_FIELD(I, MemberId), r.id).Text(VELK_FIELD(I, MemberName), r.name);
      b.Append(item.Int(VELK_FIELD(I, Style), r.style));
    }
    return b;
  }
  // Style before id; business relations and goods send their deletions with this same body.
  static Body DeleteBody(const TreeRow& rec) {
    using B = wire::_TREE_DELETE_BODY;
    return Body(sizeof(B)).Int(VELK_FIELD(B, Style), rec.style).Int(VELK_FIELD(B, Id), rec.id);
  }
  // Also used for the child lists of business relations and goods.
  static Body ChildListBody(const TreeRow& dir) {
    using B = wire::_TREE_CHILD_LIST_BODY;
    Body b(sizeof(B));
    b.Int(VELK_FIELD(B, Id), dir.id).Text(VELK_FIELD(B, Name), dir.name);
    return b.Int(VELK_FIELD(B, Style), dir.style);
  }

  RawAnswer CreateDir(TestServer& s, const TreeRow& parent) const override {
    return s.Request(wire::REQ_MEMBER_CREATE, CreateBody(wire::STYLE_DIRECTORY, parent));
  }
  // The member create carries no name, so a STYLE_MEMBER record is made under the parent and then
  // renamed; the answer returned is the rename's, not the creation's.
  RawAnswer CreateLeaf(TestServer& s, const TreeRow& parent, const std::string& name) const override {
    const TreeRow m =
        Created(s, [&] { return s.Request(wire::REQ_MEMBER_CREATE, CreateBody(wire::STYLE_MEMBER, parent)); });
    // Get supplies the server's current name and style, which RenameBody sends besides the new
    // name.
    return Rename(s, Get(s, m.id), name);
  }
  RawAnswer Rename(TestServer& s, const TreeRow& rec, const std::string& name) const override {
    return s.Request(wire::REQ_MEMBER_RENAME, RenameBody(rec, name));
  }
  RawAnswer Move(TestServer& s, const TreeRow& target, const std::vector<TreeRow>& items) const override {
    return s.Request(wire::REQ_MEMBER_MOVE, MoveBody(target, items));
  }
  RawAnswer Delete(TestServer& s, const TreeRow& rec) const override {
    return s.Request(wire::REQ_MEMBER_DELETE, DeleteBody(rec));
  }
  RawAnswer DirList(TestServer& s) const override { return s.Request(wire::REQ_MEMBER_DIR_LIST); }
  RawAnswer ChildList(TestServer& s, const TreeRow& dir) const override {
    return s.Request(wire::REQ_MEMBER_CHILD_LIST, ChildListBody(dir));
  }
  std::size_t ChildRowWidth() const override { return sizeof(wire::_TREE_LIST_ROW); }
  RawAnswer AllList(TestServer& s) const override { return s.Request(wire::REQ_MEMBER_LIST); }
  std::size_t AllRowWidth() const override { return sizeof(wire::_TREE_LIST_ROW); }
  // Each entry is one byte shy of its layout, or (for the move) announces more items than it
  // carries; the expected status is the first failure of that request.
  std::vector<ShortBody> ShortBodies(const TreeRow& dir, const TreeRow& leaf) const override {
    const std::size_t createSize = sizeof(wire::_MEMBER_CREATE_BODY);
    const std::size_t renameSize = sizeof(wire::_MEMBER_RENAME_BODY);
    // Two items announced, one sent.
    Body move = MoveBody(dir, {leaf});
    // Overwrites the count of 1 written by MoveBody, so the body announces two items but carries
    // one.
    move.Int(VELK_FIELD(wire::_MEMBER_MOVE_BODY, ItemCount), 2);
    return {
        {wire::REQ_MEMBER_CREATE, CreateBody(1, dir).CutTo(createSize - 1), -1010101, "请求创建的记录类型错误！"},
        {wire::REQ_MEMBER_RENAME, RenameBody(leaf, "新名").CutTo(renameSize - 1), -1011101, "未找到指定的记录！"},
        {wire::REQ_MEMBER_MOVE, move, -1012101, "没有找到目标目录！"},
        {wire::REQ_MEMBER_DELETE, DeleteBody(dir).CutTo(15), -1012201, "该成员在初始建账中已被使用，不能删除！"},
    };
  }
  std::string IdCounter() const override { return "Memb"; }
  std::string UsedUpMessage() const override { return "成员记录数达到系统设定的上限！"; }
  // One creation per member style, all under `dir`; the member argument is not used, and each new
  // row is expected to hold WorkState=0.
  std::vector<Creation> Creations(const TreeRow& dir, const TreeRow&) const override {
    std::vector<Creation> out;
    for (int style : {wire::STYLE_DIRECTORY, wire::STYLE_MEMBER, wire::STYLE_MEMBER_FEMALE, wire::STYLE_UNIT})
      out.push_back({wire::REQ_MEMBER_CREATE, CreateBody(style, dir), -1010103, dir.id, "WorkState=0"});
    return out;
  }
};

// ---- business relations (20201-20243) ----

class BsRlClient : public TreeClient {
 public:
  std::string Label() const override { return "BsRelations"; }
  int Notice() const override { return wire::NOTICE_BSRL; }
  // Worked example: with n = 1 the failure is -(20122 * 100 + 1) = -2012201, the status the short
  // delete body below expects, and its message names 初始建账 as the place.
  int DeleteBase() const override { return 20122; }
  std::string Noun() const override { return "业务关系"; }
  std::string DirBase() const override { return "新目录"; }
  std::string Table() const override { return "BsRelations"; }
  std::string IdColumn() const override { return "BsRelationId"; }
  int RenameClashStatus() const override { return -2021103; }
  int MoveTargetStatus() const override { return -2022101; }
  int CreateParentStatus() const override { return -2020102; }
  int UpdateRequest() const override { return wire::REQ_BSRL_UPDATE; }
  // Sends `style` and `parentId` as given rather than the row's own values, so a test can write
  // combinations the tree would otherwise not produce.
  RawAnswer Update(TestServer& s, const TreeRow& rec, int style, int parentId) const override {
    using B = wire::_BSRL_UPDATE_BODY;
    Body b(sizeof(B));
    b.Int(VELK_FIELD(B, BsRelationId), rec.id).Text(VELK_FIELD(B, BsRelationName), rec.name);
    b.Int(VELK_FIELD(B, Style), style).Int(VELK_FIELD(B, ParentId), parentId);
    return s.Request(wire::REQ_BSRL_UPDATE, b.Tail());
  }
  std::string RenameClashMessage() const override { return "该名称的记录已经存在！"; }
  std::vector<UsageRow> UsageRows() const override {
    return {
        {"insert into OstrelData(LedgerId,BsRelationId) values(1122,?)", "delete from OstrelData", 1, "初始建账"},
        {"insert into InvcBills(BillId,BsRlId) values('x',?)", "delete from InvcBills", 2, "制单"},
        {"insert into InvtBills(BillId,BsRlId) values('x',?)", "delete from InvtBills", 3, "库存单据"},
        {"insert into Vouchers(VoucherId,BsRelationId) values('x',?)", "delete from Vouchers", 4, "凭证单据"},
        {"insert into ConsignSheet(TakeDate,BsRelationId) values('2024-01-01',?)", "delete from ConsignSheet", 5,
         "帐户余额"},
        {"insert into Receivables(RecvItemId,BsRelationId) values('x',?)", "delete from Receivables", 5, "帐户余额"},
    };
  }

  static Body CreateBody(int style, const TreeRow& parent) {
    return MemberClient::CreateBody(style, parent);  // the same layout
  }
  // Unlike the member rename, only the id and the new name are sent.
  static Body RenameBody(int id, const std::string& name) {
    using B = wire::_BSRL_RENAME_BODY;
    return Body(sizeof(B)).Int(VELK_FIELD(B, BsRelationId), id).Text(VELK_FIELD(B, NewName), name).Tail();
  }
  // Carries only the target's id, and only id and style per item, with no names as in the member
  // layout.
  static Body MoveBody(int target, const std::vector<TreeRow>& items) {
    using B = wire::_BSRL_MOVE_BODY;
    using I = wire::_ID_STYLE_ITEM;
    Body b(sizeof(B));
    b.Int(VELK_FIELD(B, TargetId), target);
    b.Int(VELK_FIELD(B, ItemCount), static_cast<long long>(items.size()));
    for (const TreeRow& r : items)
      b.Append(Body(sizeof(I)).Int(VELK_FIELD(I, Id), r.id).Int(VELK_FIELD(I, Style), r.style));
    return b;
  }

  RawAnswer CreateDir(TestServer& s, const TreeRow& parent) const override {
    return s.Request(wire::REQ_BSRL_DIR_CREATE, CreateBody(wire::STYLE_DIRECTORY, parent));
  }
  // The new relation is renamed through the row Created returned, which is enough because this
  // rename body needs only the id.
  RawAnswer CreateLeaf(TestServer& s, const TreeRow& parent, const std::string& name) const override {
    const TreeRow r =
        Created(s, [&] { return s.Request(wire::REQ_BSRL_DIR_CREATE, CreateBody(wire::STYLE_BSRL, parent)); });
    return Rename(s, r, name);
  }
  RawAnswer Rename(TestServer& s, const TreeRow& rec, const std::string& name) const override {
    return s.Request(wire::REQ_BSRL_RENAME, RenameBody(rec.id, name));
  }
  RawAnswer Move(TestServer& s, const TreeRow& target, const std::vector<TreeRow>& items) const override {
    return s.Request(wire::REQ_BSRL_MOVE, MoveBody(target.id, items));
  }
  RawAnswer Delete(TestServer& s, const TreeRow& rec) const override {
    return s.Request(wire::REQ_BSRL_DELETE, MemberClient::DeleteBody(rec));
  }
  RawAnswer DirList(TestServer& s) const override { return s.Request(wire::REQ_BSRL_DIR_LIST); }
  RawAnswer ChildList(TestServer& s, const TreeRow& dir) const override {
    return s.Request(wire::REQ_BSRL_CHILD_LIST, MemberClient::ChildListBody(dir));
  }
  std::size_t ChildRowWidth() const override { return sizeof(wire::_TREE_LIST_ROW); }
  RawAnswer AllList(TestServer& s) const override { return s.Request(wire::REQ_BSRL_DETAIL_LIST); }
  // The full list answers detail rows, wider than the tree rows of the child list, so the two
  // widths must not be swapped.
  std::size_t AllRowWidth() const override { return sizeof(wire::_BSRL_DETAIL_ROW); }
  std::vector<ShortBody> ShortBodies(const TreeRow& dir, const TreeRow& leaf) const override {
    Body move = MoveBody(dir.id, {leaf});
    move.Int(VELK_FIELD(wire::_BSRL_MOVE_BODY, ItemCount), 2);
    return {
        {wire::REQ_BSRL_DIR_CREATE, CreateBody(1, dir).CutTo(70), -2020101, "请求创建的记录类型错误！"},
        {wire::REQ_BSRL_RENAME, RenameBody(leaf.id, "新名").CutTo(62), -2021101, "未找到指定的记录！"},
        {wire::REQ_BSRL_MOVE, move, -2022101, "没有找到目标目录！"},
        {wire::REQ_BSRL_DELETE, MemberClient::DeleteBody(dir).CutTo(15), -2012201,
         "该业务关系在初始建账中已被使用，不能删除！"},
    };
  }
  std::string IdCounter() const override { return "BsRl"; }
  std::string UsedUpMessage() const override { return "业务关系记录数达到系统设定的上限！"; }
  // The first creation places the relation under a member in charge, so its expected parent is 0
  // and its ChargeId the member's; directory-created records expect ChargeId=0 under `dir`, and
  // they have their own used-up status.
  std::vector<Creation> Creations(const TreeRow& dir, const TreeRow& member) const override {
    using B = wire::_BSRL_CREATE_BODY;
    Body underMember(sizeof(B));
    underMember.Int(VELK_FIELD(B, ChargeId), member.id).Text(VELK_FIELD(B, MemberName), member.name);
    return {
        {wire::REQ_BSRL_CREATE, underMember.Tail(), -2010102, 0, "ChargeId=" + std::to_string(member.id)},
        {wire::REQ_BSRL_DIR_CREATE, CreateBody(wire::STYLE_DIRECTORY, dir), -2020103, dir.id, "ChargeId=0"},
        {wire::REQ_BSRL_DIR_CREATE, CreateBody(wire::STYLE_BSRL, dir), -2020103, dir.id, "ChargeId=0"},
    };
  }
};

// ---- goods (30101-30144) ----

class InvtClient : public TreeClient {
 public:
  std::string Label() const override { return "Inventories"; }
  int Notice() const override { return wire::NOTICE_INVT; }
  int DeleteBase() const override { return wire::REQ_INVT_DELETE; }
  std::string Noun() const override { return "商品"; }
  std::string DirBase() const override { return "商品目录"; }
  std::string Table() const override { return "Inventories"; }
  std::string IdColumn() const override { return "InventoryId"; }
  int RenameClashStatus() const override { return -3011103; }
  int MoveTargetStatus() const override { return -3012101; }
  int CreateParentStatus() const override { return -3010201; }
  // Goods answer a missing parent directory with this text instead of the base class's.
  std::string CreateParentMessage() const override { return "当前操作所在的目录已经不存在！"; }
  int UpdateRequest() const override { return wire::REQ_INVT_UPDATE; }
  RawAnswer Update(TestServer& s, const TreeRow& rec, int style, int parentId) const override {
    // Only style and parent are changed; every other field of the update is taken from the
    // record's detail answer.
    return s.Request(wire::REQ_INVT_UPDATE, UpdateBody(s, rec.id, nullptr, &style, &parentId));
  }
  std::string RenameClashMessage() const override { return "该名称的目录已经存在！"; }
  std::vector<UsageRow> UsageRows() const override {
    return {
        {"insert into OstrelData(LedgerId,InventoryId) values(1405,?)", "delete from OstrelData", 1, "初始建账"},
        {"insert into InvcBills(BillId,InvtId) values('x',?)", "delete from InvcBills", 2, "制单"},
        {"insert into InvtBills(BillId,InvtId) values('x',?)", "delete from InvtBills", 3, "库存单据"},
        {"insert into Vouchers(VoucherId,InventoryId) values('x',?)", "delete from Vouchers", 4, "凭证单据"},
        {"insert into InvtSheet(TakeDate,InventoryId) values('2024-01-01',?)", "delete from InvtSheet", 5,
         "帐户或库存余额"},
        {"insert into FinancialSheet(CountDate,InventoryId) values('2024-01-01',?)", "delete from FinancialSheet", 5,
         "帐户或库存余额"},
    };
  }

  // Barcode, maker and description are fixed texts; Creations checks Maker='制造商' on the new row.
  static Body CreateBody(int parentId, const std::string& name, const std::string& model, const std::string& unit) {
    using B = wire::_INVT_CREATE_BODY;
    Body b(sizeof(B));
    b.Int(VELK_FIELD(B, ParentId), parentId).Text(VELK_FIELD(B, InventoryName), name);
    b.Text(VELK_FIELD(B, Model), model).Text(VELK_FIELD(B, Unit), unit);
    b.Text(VELK_FIELD(B, Barcode), "6901234567892").Text(VELK_FIELD(B, Maker), "制造商");
    return b.Text(VELK_FIELD(B, Descript), "说明").Tail();
  }
  static Body DirCreateBody(int parentId) {
    return Body(sizeof(wire::_INVT_DIR_CREATE_BODY))
        .Int(VELK_FIELD(wire::_INVT_DIR_CREATE_BODY, ParentId), parentId)
        .Tail();
  }
  static Body DirRenameBody(int id, const std::string& name) {
    using B = wire::_INVT_DIR_RENAME_BODY;
    return Body(sizeof(B)).Int(VELK_FIELD(B, InventoryId), id).Text(VELK_FIELD(B, NewName), name).Tail();
  }
  // The update body: the record's detail row as 30144 answers it, with the changes.
  static Body UpdateBody(TestServer& s, int id, const std::string* name, const int* style, const int* parentId) {
    using B = wire::_INVT_UPDATE_BODY;
    const RawAnswer detail = s.Request(wire::REQ_INVT_DETAIL, IdBody(id));
    Body b = detail.status == 1 ? FromBytes(detail.body) : Body(sizeof(B));
    // A directory has no model or unit, which the update insists on.
    const text::FieldReader row(b.bytes());
    // Both blanks are tested on the row as fetched, before any change below is written into the
    // body.
    if (Field(row, VELK_FIELD(B, Model)).empty()) b.Text(VELK_FIELD(B, Model), "-");
    if (Field(row, VELK_FIELD(B, Unit)).empty()) b.Text(VELK_FIELD(B, Unit), "-");
    // Only the non-null arguments overwrite fields, so a null keeps what the detail row held.
    if (name) b.Text(VELK_FIELD(B, InventoryName), *name);
    if (style) b.Int(VELK_FIELD(B, Style), *style);
    if (parentId) b.Int(VELK_FIELD(B, ParentId), *parentId);
    return b.Tail();
  }
  static Body FromBytes(const std::vector<char>& bytes) {
    Body b(bytes.size());
    b.Raw({0, bytes.size()}, std::string_view(bytes.data(), bytes.size()));
    return b;
  }
  // A 12-byte body whose one field spans all 12 bytes; AllList sends id 0 with it, and UpdateBody
  // sends the record's id to the detail request.
  static Body IdBody(int id) { return Body(12).Int({0, 12}, id); }
  static Body MoveBody(const TreeRow& target, const std::vector<TreeRow>& items) {
    using B = wire::_INVT_MOVE_BODY;
    using I = wire::_ID_STYLE_ITEM;
    Body b(sizeof(B));
    b.Int(VELK_FIELD(B, TargetId), target.id).Text(VELK_FIELD(B, TargetName), target.name);
    b.Int(VELK_FIELD(B, ItemCount), static_cast<long long>(items.size()));
    for (const TreeRow& r : items)
      b.Append(Body(sizeof(I)).Int(VELK_FIELD(I, Id), r.id).Int(VELK_FIELD(I, Style), r.style));
    return b;
  }

  RawAnswer CreateDir(TestServer& s, const TreeRow& parent) const override {
    return s.Request(wire::REQ_INVT_DIR_CREATE, DirCreateBody(parent.id));
  }
  RawAnswer CreateLeaf(TestServer& s, const TreeRow& parent, const std::string& name) const override {
    return s.Request(wire::REQ_INVT_CREATE, CreateBody(parent.id, name, "型号A", "个"));
  }
  RawAnswer Rename(TestServer& s, const TreeRow& rec, const std::string& name) const override {
    // Directories go through the directory rename; a goods record has no rename of its own and is
    // renamed through the full update.
    if (wire::IsDirectoryStyle(rec.style)) return s.Request(wire::REQ_INVT_DIR_RENAME, DirRenameBody(rec.id, name));
    return s.Request(wire::REQ_INVT_UPDATE, UpdateBody(s, rec.id, &name, nullptr, nullptr));
  }
  RawAnswer Move(TestServer& s, const TreeRow& target, const std::vector<TreeRow>& items) const override {
    return s.Request(wire::REQ_INVT_MOVE, MoveBody(target, items));
  }
  RawAnswer Delete(TestServer& s, const TreeRow& rec) const override {
    return s.Request(wire::REQ_INVT_DELETE, MemberClient::DeleteBody(rec));
  }
  RawAnswer DirList(TestServer& s) const override { return s.Request(wire::REQ_INVT_DIR_LIST); }
  RawAnswer ChildList(TestServer& s, const TreeRow& dir) const override {
    return s.Request(wire::REQ_INVT_CHILD_LIST, MemberClient::ChildListBody(dir));
  }
  std::size_t ChildRowWidth() const override { return sizeof(wire::_INVT_CHILD_ROW); }
  // Parsed with the detail row width, not the child row width.
  RawAnswer AllList(TestServer& s) const override { return s.Request(wire::REQ_INVT_LIST, IdBody(0)); }
  std::size_t AllRowWidth() const override { return sizeof(wire::_INVT_DETAIL_ROW); }
  std::vector<ShortBody> ShortBodies(const TreeRow& dir, const TreeRow& leaf) const override {
    Body move = MoveBody(dir, {leaf});
    move.Int(VELK_FIELD(wire::_INVT_MOVE_BODY, ItemCount), 2);
    return {
        {wire::REQ_INVT_CREATE, CreateBody(dir.id, "商品", "型号", "个").CutTo(390), -3010101,
         "当前操作所在的目录已经不存在！"},
        {wire::REQ_INVT_DIR_CREATE, Body(11), -3010201, "当前操作所在的目录已经不存在！"},
        {wire::REQ_INVT_DIR_RENAME, DirRenameBody(dir.id, "新名").CutTo(62), -3011101, "目录名称不能为空！"},
        {wire::REQ_INVT_MOVE, move, -3012101, "没有找到目标目录！"},
        {wire::REQ_INVT_DELETE, MemberClient::DeleteBody(dir).CutTo(15), -3012201,
         "该商品在初始建账中已被使用，不能删除！"},
    };
  }
  std::string IdCounter() const override { return "Invt"; }
  std::string UsedUpMessage() const override { return "商品记录数达到系统设定的上限！"; }
  // The member argument is not used; the directory creation has no further condition to check.
  std::vector<Creation> Creations(const TreeRow& dir, const TreeRow&) const override {
    return {
        {wire::REQ_INVT_CREATE, CreateBody(dir.id, "螺丝", "M3", "个"), -3010106, dir.id,
         "Model='M3' and Unit='个' and Maker='制造商'"},
        {wire::REQ_INVT_DIR_CREATE, DirCreateBody(dir.id), -3010202, dir.id, ""},
    };
  }
};

}  // namespace velk::testing
