// The goods requests. Unlike members and relations a goods record is named by its creator,
// and name, model and unit together are unique (tested on creation and update); goods directories
// get a numbered default name and are unique by name among directories. Only a directory of
// Style 1 holds new records. The update (30112) writes Style and ParentId only when the
// tree stays a tree and goods in use stay goods (CheckPlacement). Failure n of request r answers -(r*100+n).
#include "server/services/goods.h"

#include <cstddef>
#include <string>

#include "server/services/body_fields.h"
#include "server/services/handler_helpers.h"
#include "server/services/tree_records.h"
#include "wire/codes.h"
#include "wire/goods_records.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

constexpr const char* MSG_GOODS_EXISTS = "该商品记录已经存在！";
constexpr const char* MSG_DIRECTORY_NAME_EMPTY = "目录名称不能为空！";
constexpr const char* MSG_NO_DIRECTORY = "未找到指定的目录！";
constexpr const char* MSG_DIRECTORY_NAME_TAKEN = "该名称的目录已经存在！";

using namespace wire;

constexpr const char* MSG_PARENT_GONE = "当前操作所在的目录已经不存在！";

// Goods directories are of Style 1 exactly.
bool IsGoodsDirectory(store::Database& db, int id) {
  return ExactlyOneRow(db, "select InventoryId from Inventories where InventoryId=? and Style=1", id);
}

bool ParentIsDirectory(store::Database& db, int parentId) { return parentId == 0 || IsGoodsDirectory(db, parentId); }

// Name, model and unit must each hold more than white space; the first empty one answers
// failure firstN, firstN + 1 or firstN + 2 of the request with its message.
struct RequiredText {
  const std::string* text;
  const char* message;
};

int CheckRequired(Reply& reply, int requestNo, int firstN, std::initializer_list<RequiredText> texts) {
  int n = firstN;
  for (const RequiredText& t : texts) {
    if (t.text->empty()) return Refuse(reply, HandlerFailure(requestNo, n), t.message);
    ++n;
  }
  return 0;
}

// Name, model and unit (trimmed) together name one goods record: those of a record other
// than `self` (0: a new one) refuse the request with 30101's failure, as the clients know it
// from the creation. 0 or the failure status (message set).
int RefuseGoodsTaken(RequestContext& ctx, const std::string& name, const std::string& model, const std::string& unit,
                     int self = 0) {
  if (!AnyRow(ctx.db,
              "select 1 from Inventories where InventoryName=? and Model=? and Unit=? and InventoryId<>? limit 1", name,
              model, unit, self))
    return 0;
  return Refuse(ctx.reply, HandlerFailure(REQ_INVT_CREATE, 5), MSG_GOODS_EXISTS);
}

// The columns a detail row is filled from. The list reads only these: the sort of 10,000
// goods carries each row whole, and the edit columns would double what it moves.
constexpr const char* kDetailColumns =
    "select InventoryId,InventoryName,Style,ParentId,Model,Unit,Descript,BarCode,Maker "
    "from Inventories";

static_assert(OpensWithTreeHead(offsetof(_INVT_CHILD_ROW, InventoryName), offsetof(_INVT_CHILD_ROW, Style),
                                offsetof(_INVT_CHILD_ROW, ParentId), offsetof(_INVT_CHILD_ROW, Model)));
static_assert(OpensWithTreeHead(offsetof(_INVT_DETAIL_ROW, InventoryName), offsetof(_INVT_DETAIL_ROW, Style),
                                offsetof(_INVT_DETAIL_ROW, ParentId), offsetof(_INVT_DETAIL_ROW, Model)));

template <class Reader>
void PutDetailRow(text::FieldWriter& row, const Reader& r) {
  using Row = _INVT_DETAIL_ROW;
  PutTreeHead(row, r, {.id = "InventoryId", .name = "InventoryName"});
  PutText(row, VELK_FIELD(Row, Model), r.GetString("Model"));
  PutText(row, VELK_FIELD(Row, Unit), r.GetString("Unit"));
  PutText(row, VELK_FIELD(Row, Descript), r.GetString("Descript"));
  PutText(row, VELK_FIELD(Row, BarCode), r.GetString("BarCode"));
  PutText(row, VELK_FIELD(Row, Maker), r.GetString("Maker"));
}

}  // namespace

int HandleInvtCreate(RequestContext& ctx) {
  using B = _INVT_CREATE_BODY;
  constexpr int r = REQ_INVT_CREATE;
  const BodyFields body(ctx.body);
  if (!body.Holds(sizeof(B)) || !ParentIsDirectory(ctx.db, body.Int(VELK_FIELD(B, ParentId))))
    return Refuse(ctx.reply, HandlerFailure(r, 1), MSG_PARENT_GONE);

  const std::string name = TrimSpaces(body.Text(VELK_FIELD(B, InventoryName)));
  const std::string model = TrimSpaces(body.Text(VELK_FIELD(B, Model)));
  const std::string unit = TrimSpaces(body.Text(VELK_FIELD(B, Unit)));
  if (int status =
          CheckRequired(ctx.reply, r, 2,
                        {{&name, "商品名称不能为空！"}, {&model, "规格型号不能为空！"}, {&unit, "计量单位不能为空！"}}))
    return status;

  if (int status = RefuseGoodsTaken(ctx, name, model, unit)) return status;

  int id = 0;
  if (!AllocateRecordId(ctx.db, kInvtTree.idKind, id))
    return Refuse(ctx.reply, HandlerFailure(r, 6), kInvtTree.usedUpMessage);

  const std::string at = EditTime(ctx.now);
  ctx.db.Exec(
      "insert into Inventories(ParentId,InventoryName,Model,Unit,BarCode,Maker,Descript,"
      "CreateTime,InventoryId,Style,LastEditName,LastEditTime) values(?,?,?,?,?,?,?,?,?,?,?,?)",
      body.Int(VELK_FIELD(B, ParentId)), name, model, unit, body.Text(VELK_FIELD(B, Barcode)),
      body.Text(VELK_FIELD(B, Maker)), body.Text(VELK_FIELD(B, Descript)), at, id, STYLE_INVT,
      body.TrailingText(sizeof(B)), at);
  return 0;
}

int HandleInvtDirCreate(RequestContext& ctx) {
  using B = _INVT_DIR_CREATE_BODY;
  constexpr int r = REQ_INVT_DIR_CREATE;
  const BodyFields body(ctx.body);
  const int parentId = body.Int(VELK_FIELD(B, ParentId));
  if (!body.Holds(sizeof(B)) || !ParentIsDirectory(ctx.db, parentId))
    return Refuse(ctx.reply, HandlerFailure(r, 1), MSG_PARENT_GONE);

  return AddRecord(ctx, kInvtTree, HandlerFailure(r, 2), {STYLE_DIRECTORY, NameScope::kDirectories, "商品目录"},
                   parentId, 0, body.TrailingText(sizeof(B)));
}

int HandleInvtDirRename(RequestContext& ctx) {
  using B = _INVT_DIR_RENAME_BODY;
  constexpr int r = REQ_INVT_DIR_RENAME;
  const BodyFields body(ctx.body);
  const std::string name = TrimSpaces(body.Text(VELK_FIELD(B, NewName)));
  if (!body.Holds(sizeof(B)) || name.empty()) return Refuse(ctx.reply, HandlerFailure(r, 1), MSG_DIRECTORY_NAME_EMPTY);

  const int id = body.Int(VELK_FIELD(B, InventoryId));
  if (!IsGoodsDirectory(ctx.db, id)) return Refuse(ctx.reply, HandlerFailure(r, 2), MSG_NO_DIRECTORY);
  if (NameTaken(ctx.db, kInvtTree, NameScope::kDirectories, name, id))
    return Refuse(ctx.reply, HandlerFailure(r, 3), MSG_DIRECTORY_NAME_TAKEN);

  WriteName(ctx.db, kInvtTree, id, STYLE_DIRECTORY, name, body.TrailingText(sizeof(B)), ctx.now);
  return 0;
}

// Only the name is written trimmed; model and unit are tested trimmed but written as sent.
int HandleInvtUpdate(RequestContext& ctx) {
  using B = _INVT_UPDATE_BODY;
  constexpr int r = REQ_INVT_UPDATE;
  const BodyFields body(ctx.body);
  const int id = body.Int(VELK_FIELD(B, InventoryId));
  if (!body.Holds(sizeof(B)) || !HasRecord(ctx.db, kInvtTree, id))
    return Refuse(ctx.reply, HandlerFailure(r, 1), MSG_NO_RECORD);

  const std::string name = TrimSpaces(body.Text(VELK_FIELD(B, InventoryName)));
  const std::string model = body.Text(VELK_FIELD(B, Model));
  const std::string unit = body.Text(VELK_FIELD(B, Unit));
  const std::string trimmedModel = TrimSpaces(model), trimmedUnit = TrimSpaces(unit);
  if (int status = CheckRequired(
          ctx.reply, r, 2,
          {{&name, "名称不能为空！"}, {&trimmedModel, "型号不能为空！"}, {&trimmedUnit, "计量单位不能为空！"}}))
    return status;
  if (int status = RefuseGoodsTaken(ctx, name, trimmedModel, trimmedUnit, id)) return status;

  const int style = body.Int(VELK_FIELD(B, Style));
  const int parentId = body.Int(VELK_FIELD(B, ParentId));
  if (int status = CheckPlacement(ctx.db, ctx.reply, kInvtTree, r, 5, id, style, parentId)) return status;

  ctx.db.Exec(
      "update Inventories set InventoryName=?,Style=?,ParentId=?,Model=?,Unit=?,Descript=?,"
      "BarCode=?,Maker=?,LastEditName=?,LastEditTime=? where InventoryId=?",
      name, style, parentId, model, unit, body.Text(VELK_FIELD(B, Descript)), body.Text(VELK_FIELD(B, BarCode)),
      body.Text(VELK_FIELD(B, Maker)), body.TrailingText(sizeof(B)), EditTime(ctx.now), id);
  return 0;
}

int HandleInvtMove(RequestContext& ctx) {
  using B = _INVT_MOVE_BODY;
  return HandleTreeMove(ctx, kInvtTree,
                        {.requestNo = REQ_INVT_MOVE,
                         .size = sizeof(B),
                         .targetId = VELK_FIELD(B, TargetId),
                         .itemCount = VELK_FIELD(B, ItemCount),
                         .targetName = VELK_FIELD(B, TargetName),
                         .targetStyle = std::nullopt,
                         .namedItems = false});
}

int HandleInvtDelete(RequestContext& ctx) { return HandleTreeDelete(ctx, kInvtTree); }

int HandleInvtDirList(RequestContext& ctx) { return HandleTreeDirList(ctx, kInvtTree); }

int HandleInvtChildList(RequestContext& ctx) {
  using Row = _INVT_CHILD_ROW;
  store::CRecordReader rs;
  OpenChildList(rs, ctx, kInvtTree, ",Model,Unit", ",Model collate GBK");
  return AnswerRows<Row>(rs, ctx.reply, [](text::FieldWriter& row, store::CRecordReader& r) {
    PutTreeHead(row, r);
    PutText(row, VELK_FIELD(Row, Model), r.GetString("Model"));
    PutText(row, VELK_FIELD(Row, Unit), r.GetString("Unit"));
  });
}

// By model; or the directories, then the goods, each by name, model and unit: two walks of
// the name index (GBK order), where one statement ordered by Style>=32 first sorted every row.
int HandleInvtList(RequestContext& ctx) {
  const BodyFields body(ctx.body);
  constexpr auto fill = PutDetailRow<store::StatementRow>;
  if (body.Int(VELK_FIELD(_ID_BODY, Id)) == INVT_LIST_BY_MODEL) {
    store::Statement s = ctx.db.Prepare(std::string(kDetailColumns) + " order by Model collate GBK");
    return AnswerStatementRows<_INVT_DETAIL_ROW>(s, ctx.reply, fill);
  }
  int count = 0;
  for (const char* part : {" where Style<32", " where Style>=32"}) {
    store::Statement s = ctx.db.Prepare(std::string(kDetailColumns) + part +
                                        " order by InventoryName collate GBK,Model collate GBK,Unit collate GBK");
    count += AnswerStatementRows<_INVT_DETAIL_ROW>(s, ctx.reply, fill);
  }
  return count;
}

int HandleInvtDetail(RequestContext& ctx) {
  const BodyFields body(ctx.body);
  store::CRecordReader rs;
  rs.Open(ctx.db, std::string(kDetailColumns) + " where InventoryId=?", body.Int(VELK_FIELD(_ID_BODY, Id)));
  return AnswerOneRecord<_INVT_DETAIL_ROW>(rs, ctx.reply, REQ_INVT_DETAIL, PutDetailRow<store::CRecordReader>);
}

void RegisterGoodsHandlers(HandlerTable& table) {
  table.Add(REQ_INVT_CREATE, HandleInvtCreate);
  table.Add(REQ_INVT_DIR_CREATE, HandleInvtDirCreate);
  table.Add(REQ_INVT_DIR_RENAME, HandleInvtDirRename);
  table.Add(REQ_INVT_UPDATE, HandleInvtUpdate);
  table.Add(REQ_INVT_MOVE, HandleInvtMove);
  table.Add(REQ_INVT_DELETE, HandleInvtDelete);
  table.Add(REQ_INVT_DIR_LIST, HandleInvtDirList);
  table.Add(REQ_INVT_CHILD_LIST, HandleInvtChildList);
  table.Add(REQ_INVT_LIST, HandleInvtList);
  table.Add(REQ_INVT_DETAIL, HandleInvtDetail);
}

}  // namespace velk::server
