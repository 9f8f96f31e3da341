// The business-relation requests. Names are unique over the whole table, directories and
// relations together. New relations and directories get a numbered default name; 20101
// always creates a relation at the top level under its member in charge; 20201 creates under
// a directory only, never under a relation. A member in charge is a person or unit, never a
// member directory, whichever request names it. The update (20212) writes Style and ParentId
// only when the tree stays a tree and a relation in use stays one (CheckPlacement).
// Failure n of request r answers -(r*100+n).
#include "server/services/business_relations.h"

#include <cstddef>

#include "server/services/body_fields.h"
#include "server/services/handler_helpers.h"
#include "server/services/tree_records.h"
#include "wire/bsrelation_records.h"
#include "wire/codes.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

constexpr const char* MSG_CHARGE_GONE = "分管记录不存在！";
constexpr const char* MSG_NO_CHARGE_RECORD = "未找到指定分管的记录！";
constexpr const char* MSG_NO_RELATIONS = "业务关系记录数为空！";
constexpr const char* MSG_NO_PERSON_IN_CHARGE = "指定的负责人或负责单位不存在！";

using namespace wire;

constexpr const char* kRelationBase = "业务关系";

// The Styles 20201 may ask for, and their default names.
constexpr RecordKind kDirCreateKinds[] = {
    {STYLE_DIRECTORY, NameScope::kDirectories, "新目录"},
    {STYLE_BSRL, NameScope::kLeaves, kRelationBase},
};

// Steps 1 to 3 of the rename and the update: the record, a name, and a name no other
// record bears. 0 when all hold, else failure 1, 2 or 3 of the request.
int CheckRename(RequestContext& ctx, int requestNo, bool bodyWhole, int id, const std::string& name) {
  if (!bodyWhole || !HasRecord(ctx.db, kBsRlTree, id))
    return Refuse(ctx.reply, HandlerFailure(requestNo, 1), MSG_NO_RECORD);
  if (name.empty()) return Refuse(ctx.reply, HandlerFailure(requestNo, 2), MSG_NAME_EMPTY);
  if (NameTaken(ctx.db, kBsRlTree, NameScope::kWholeTable, name, id))
    return Refuse(ctx.reply, HandlerFailure(requestNo, 3), MSG_NAME_TAKEN);
  return 0;
}

static_assert(OpensWithTreeHead(offsetof(_BSRL_DETAIL_ROW, BsRelationName),
                                offsetof(_BSRL_DETAIL_ROW, BsRelationsStyle), offsetof(_BSRL_DETAIL_ROW, ParentId),
                                offsetof(_BSRL_DETAIL_ROW, ChargeStyle)));

// The columns of _BSRL_DETAIL_ROW, as both detail statements name them.
template <class Reader>
void PutDetailRow(text::FieldWriter& row, const Reader& r) {
  using Row = _BSRL_DETAIL_ROW;
  PutTreeHead(row, r, {.id = "BsRelationId", .name = "BsRelationName", .style = "BsRelationsStyle"});
  PutInt(row, VELK_FIELD(Row, ChargeStyle), r.GetInt("ChargeStyle"));
  PutInt(row, VELK_FIELD(Row, ChargeId), r.GetInt("ChargeId"));
  PutText(row, VELK_FIELD(Row, ChargeName), r.GetString("ChargeName"));
  PutText(row, VELK_FIELD(Row, CardId), r.GetString("CardId"));
  PutText(row, VELK_FIELD(Row, Address), r.GetString("Address"));
  PutText(row, VELK_FIELD(Row, postcode), r.GetString("postcode"));
  PutText(row, VELK_FIELD(Row, Remark), r.GetString("Remark"));
}

}  // namespace

int HandleBsRlCreate(RequestContext& ctx) {
  using B = _BSRL_CREATE_BODY;
  constexpr int r = REQ_BSRL_CREATE;
  const BodyFields body(ctx.body);
  const int chargeId = body.Int(VELK_FIELD(B, ChargeId));
  if (!body.Holds(sizeof(B)) || !ExactlyOneRow(ctx.db,
                                               "select CreateTime from Members where MemberId=? and MemberName=? and "
                                               "Style>=32",
                                               chargeId, body.Text(VELK_FIELD(B, MemberName))))
    return Refuse(ctx.reply, HandlerFailure(r, 1), MSG_CHARGE_GONE);

  // Named over the whole table, not among relations only as in 20201.
  return AddRecord(ctx, kBsRlTree, HandlerFailure(r, 2), {STYLE_BSRL, NameScope::kWholeTable, kRelationBase}, 0,
                   chargeId, body.TrailingText(sizeof(B)));
}

int HandleBsRlSetCharge(RequestContext& ctx) {
  using B = _BSRL_SET_CHARGE_BODY;
  using Item = _ID_STYLE_ITEM;
  constexpr int r = REQ_BSRL_SET_CHARGE;
  const BodyFields body(ctx.body);
  const int count = body.Int(VELK_FIELD(B, ItemCount));
  const int chargeId = body.Int(VELK_FIELD(B, ChargeId));
  if (!body.HoldsItems(sizeof(B), sizeof(Item), count) || (chargeId != 0 && !HasLeaf(ctx.db, kMemberTree, chargeId)))
    return Refuse(ctx.reply, HandlerFailure(r, 1), MSG_NO_CHARGE_RECORD);
  if (count < 1) return Refuse(ctx.reply, HandlerFailure(r, 2), MSG_NO_RELATIONS);

  const std::string editor = body.Text(VELK_FIELD(B, LastEditName));
  const std::string at = EditTime(ctx.now);
  for (int i = 0; i < count; ++i) {
    const BodyFields item = body.Item(sizeof(B), sizeof(Item), i);
    if (IsDirectoryStyle(item.Int(VELK_FIELD(Item, Style)))) continue;
    // Only a relation takes a member in charge, whatever Style the body claims for it.
    ctx.db.Exec(
        "update BsRelations set ChargeId=?,LastEditName=?,LastEditTime=? where BsRelationId=? "
        "and Style>=32",
        chargeId, editor, at, item.Int(VELK_FIELD(Item, Id)));
  }
  return 0;
}

int HandleBsRlChargeList(RequestContext& ctx) {
  using Row = _CHARGE_ROW;
  store::CRecordReader rs;
  rs.Open(ctx.db,
          "select MemberId,MemberName from Members where MemberId in "
          "(select distinct ChargeId from BsRelations) order by MemberName collate GBK");
  return AnswerRows<Row>(rs, ctx.reply, [](text::FieldWriter& row, store::CRecordReader& r) {
    PutInt(row, VELK_FIELD(Row, MemberId), r.GetInt("MemberId"));
    PutText(row, VELK_FIELD(Row, MemberName), r.GetString("MemberName"));
  });
}

int HandleBsRlOfChargeList(RequestContext& ctx) {
  using Row = _BSRL_OF_CHARGE_ROW;
  const BodyFields body(ctx.body);
  store::CRecordReader rs;
  rs.Open(ctx.db,
          "select BsRelationId,BsRelationName,Style from BsRelations where ChargeId=? "
          "order by BsRelationName collate GBK",
          body.Int(VELK_FIELD(_ID_BODY, Id)));
  return AnswerRows<Row>(rs, ctx.reply, [](text::FieldWriter& row, store::CRecordReader& r) {
    PutInt(row, VELK_FIELD(Row, BsRelationId), r.GetInt("BsRelationId"));
    PutText(row, VELK_FIELD(Row, BsRelationName), r.GetString("BsRelationName"));
    PutInt(row, VELK_FIELD(Row, Style), r.GetInt("Style"));
  });
}

int HandleBsRlDirCreate(RequestContext& ctx) {
  return HandleTreeCreate(ctx, kBsRlTree, REQ_BSRL_DIR_CREATE, kDirCreateKinds);
}

int HandleBsRlRename(RequestContext& ctx) {
  using B = _BSRL_RENAME_BODY;
  const BodyFields body(ctx.body);
  const int id = body.Int(VELK_FIELD(B, BsRelationId));
  const std::string name = TrimSpaces(body.Text(VELK_FIELD(B, NewName)));
  if (int status = CheckRename(ctx, REQ_BSRL_RENAME, body.Holds(sizeof(B)), id, name)) return status;
  WriteName(ctx.db, kBsRlTree, id, std::nullopt, name, body.TrailingText(sizeof(B)), ctx.now);
  return 0;
}

int HandleBsRlUpdate(RequestContext& ctx) {
  using B = _BSRL_UPDATE_BODY;
  constexpr int r = REQ_BSRL_UPDATE;
  const BodyFields body(ctx.body);
  const int id = body.Int(VELK_FIELD(B, BsRelationId));
  const std::string name = TrimSpaces(body.Text(VELK_FIELD(B, BsRelationName)));
  if (int status = CheckRename(ctx, r, body.Holds(sizeof(B)), id, name)) return status;

  const int chargeId = body.Int(VELK_FIELD(B, ChargeId));
  if (chargeId != 0 && !HasLeaf(ctx.db, kMemberTree, chargeId))
    return Refuse(ctx.reply, HandlerFailure(r, 4), MSG_NO_PERSON_IN_CHARGE);

  const int style = body.Int(VELK_FIELD(B, Style));
  const int parentId = body.Int(VELK_FIELD(B, ParentId));
  if (int status = CheckPlacement(ctx.db, ctx.reply, kBsRlTree, r, 5, id, style, parentId)) return status;

  ctx.db.Exec(
      "update BsRelations set BsRelationName=?,Style=?,ParentId=?,ChargeId=?,CardId=?,Address=?,"
      "postcode=?,Remark=?,LastEditName=?,LastEditTime=? where BsRelationId=?",
      name, style, parentId, chargeId, body.Text(VELK_FIELD(B, CardId)), body.Text(VELK_FIELD(B, Address)),
      body.Text(VELK_FIELD(B, postcode)), body.Text(VELK_FIELD(B, Remark)), body.TrailingText(sizeof(B)),
      EditTime(ctx.now), id);
  return 0;
}

int HandleBsRlMove(RequestContext& ctx) {
  using B = _BSRL_MOVE_BODY;
  return HandleTreeMove(ctx, kBsRlTree,
                        {.requestNo = REQ_BSRL_MOVE,
                         .size = sizeof(B),
                         .targetId = VELK_FIELD(B, TargetId),
                         .itemCount = VELK_FIELD(B, ItemCount),
                         .targetName = std::nullopt,
                         .targetStyle = std::nullopt,
                         .namedItems = false});
}

int HandleBsRlDelete(RequestContext& ctx) { return HandleTreeDelete(ctx, kBsRlTree); }

int HandleBsRlDirList(RequestContext& ctx) { return HandleTreeDirList(ctx, kBsRlTree); }

int HandleBsRlChildList(RequestContext& ctx) { return HandleTreeChildList(ctx, kBsRlTree); }

// Every relation with its member in charge, or with none (0, '', 0) when its ChargeId is 0;
// a relation whose member in charge no longer exists is left out. The relations are walked
// in the order of their name's index, which is GBK order: nothing is left to sort.
int HandleBsRlDetailList(RequestContext& ctx) {
  store::Statement s = ctx.db.Prepare(
      "select B.BsRelationId as BsRelationId,B.BsRelationName as BsRelationName,B.Style as BsRelationsStyle,"
      "B.ParentId as ParentId,B.ChargeId as ChargeId,ifnull(M.MemberName,'') as ChargeName,"
      "ifnull(M.Style,0) as ChargeStyle,B.CardId as CardId,B.Address as Address,B.postcode as postcode,"
      "B.Remark as Remark from BsRelations B "
      "left join Members M on B.ChargeId<>0 and M.MemberId=B.ChargeId "
      "where B.ChargeId=0 or M.MemberId is not null order by B.BsRelationName collate GBK");
  return AnswerStatementRows<_BSRL_DETAIL_ROW>(s, ctx.reply, PutDetailRow<store::StatementRow>);
}

// A relation without a member in charge pairs with the one row (0, '', Style 1) that the
// second half of the union adds for as long as Members holds any row.
int HandleBsRlDetail(RequestContext& ctx) {
  const BodyFields body(ctx.body);
  store::CRecordReader rs;
  rs.Open(ctx.db,
          "select B.BsRelationId as BsRelationId,B.BsRelationName as BsRelationName,"
          "B.Style as BsRelationsStyle,B.ParentId as ParentId,B.ChargeId as ChargeId,"
          "M.MemberName as ChargeName,M.Style as ChargeStyle,B.CardId as CardId,"
          "B.Address as Address,B.postcode as postcode,B.Remark as Remark from BsRelations as B,"
          "(select MemberId,MemberName,Style from Members union select 0 as MemberId,"
          "'' as MemberName,1 as Style from Members) as M "
          "where B.ChargeId=M.MemberId and B.BsRelationId=?",
          body.Int(VELK_FIELD(_ID_BODY, Id)));
  return AnswerOneRecord<_BSRL_DETAIL_ROW>(rs, ctx.reply, REQ_BSRL_DETAIL, PutDetailRow<store::CRecordReader>);
}

void RegisterBsRelationHandlers(HandlerTable& table) {
  table.Add(REQ_BSRL_CREATE, HandleBsRlCreate);
  table.Add(REQ_BSRL_SET_CHARGE, HandleBsRlSetCharge);
  table.Add(REQ_BSRL_CHARGE_LIST, HandleBsRlChargeList);
  table.Add(REQ_BSRL_OF_CHARGE_LIST, HandleBsRlOfChargeList);
  table.Add(REQ_BSRL_DIR_CREATE, HandleBsRlDirCreate);
  table.Add(REQ_BSRL_RENAME, HandleBsRlRename);
  table.Add(REQ_BSRL_UPDATE, HandleBsRlUpdate);
  table.Add(REQ_BSRL_MOVE, HandleBsRlMove);
  table.Add(REQ_BSRL_DELETE, HandleBsRlDelete);
  table.Add(REQ_BSRL_DIR_LIST, HandleBsRlDirList);
  table.Add(REQ_BSRL_CHILD_LIST, HandleBsRlChildList);
  table.Add(REQ_BSRL_DETAIL_LIST, HandleBsRlDetailList);
  table.Add(REQ_BSRL_DETAIL, HandleBsRlDetail);
}

}  // namespace velk::server
