// The member requests. New members, units and directories are created with a numbered
// default name (a rename names them); directories are unique by name among directories,
// members and units among members and units. A new record goes to the top level or under a
// directory, never under a member or unit. Failure n of request r answers -(r*100+n);
// the communication-account additions count from 10105 and answer no message.
#include "server/services/members.h"

#include <vector>

#include "platform/text/number.h"
#include "server/services/body_fields.h"
#include "server/services/handler_helpers.h"
#include "server/services/tree_records.h"
#include "wire/codes.h"
#include "wire/member_records.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

using namespace wire;

// With the rule -(r*100+n), failure 2 of 10131 answers -1010502.
constexpr int kEmplCommStatusBase = 10105;

// The Styles a creation may ask for, and their default names.
constexpr RecordKind kMemberKinds[] = {
    {STYLE_DIRECTORY, NameScope::kDirectories, "新目录"},
    {STYLE_MEMBER_FEMALE, NameScope::kLeaves, "新成员"},
    {STYLE_MEMBER, NameScope::kLeaves, "新成员"},
    {STYLE_UNIT, NameScope::kLeaves, "新建单位"},
};

}  // namespace

int HandleMemberCreate(RequestContext& ctx) {
  // Creation accepts only the four Styles of kMemberKinds, each with its default name and name
  // scope.
  return HandleTreeCreate(ctx, kMemberTree, REQ_MEMBER_CREATE, kMemberKinds);
}

int HandleMemberRename(RequestContext& ctx) {
  using B = _MEMBER_RENAME_BODY;
  constexpr int r = REQ_MEMBER_RENAME;
  const BodyFields body(ctx.body);
  const int id = body.Int(VELK_FIELD(B, MemberId));
  const int style = body.Int(VELK_FIELD(B, Style));
  // The record must exist with this id, old name and Style, and the body must hold the whole fixed
  // part; otherwise failure 1 with MSG_NO_RECORD.
  if (!body.Holds(sizeof(B)) || !RecordNamed(ctx.db, kMemberTree, id, body.Text(VELK_FIELD(B, MemberName)), style))
    return Refuse(ctx.reply, HandlerFailure(r, 1), MSG_NO_RECORD);

  // Spaces are trimmed before the name check, so a name that differs only by spaces counts as the
  // same name.
  const std::string name = TrimSpaces(body.Text(VELK_FIELD(B, NewName)));
  const RecordKind* kind = KindOf(kMemberKinds, style);  // only the Styles the server creates
  // A Style that creation does not offer is refused with the same failure 2 as a taken name, since
  // it has no scope to check against.
  if (!kind || NameTaken(ctx.db, kMemberTree, kind->scope, name, id))
    return Refuse(ctx.reply, HandlerFailure(r, 2), MSG_NAME_TAKEN);

  // Text following the fixed body is passed on with the new name, and success answers status 0
  // with no records.
  WriteName(ctx.db, kMemberTree, id, style, name, body.TrailingText(sizeof(B)), ctx.now);
  return 0;
}

int HandleMemberMove(RequestContext& ctx) {
  using B = _MEMBER_MOVE_BODY;
  // Each field offset is taken from this request's own body layout, so the shared move code reads
  // the member body correctly.
  return HandleTreeMove(ctx, kMemberTree,
                        {.requestNo = REQ_MEMBER_MOVE,
                         .size = sizeof(B),
                         .targetId = VELK_FIELD(B, TargetId),
                         .itemCount = VELK_FIELD(B, ItemCount),
                         .targetName = VELK_FIELD(B, TargetName),
                         .targetStyle = VELK_FIELD(B, TargetStyle),
                         .namedItems = true});
}

int HandleMemberDelete(RequestContext& ctx) { return HandleTreeDelete(ctx, kMemberTree); }

// Failures of 10131 answer an empty body.
int HandleEmplCommAdd(RequestContext& ctx) {
  using B = _EMPLCOMM_ADD_BODY;
  const BodyFields body(ctx.body);
  const std::string account = TrimSpaces(body.Text(VELK_FIELD(B, Account)));
  // An account that is empty after trimming fails like a short body, with failure 1 and an empty
  // answer.
  if (!body.Holds(sizeof(B)) || account.empty()) return HandlerFailure(kEmplCommStatusBase, 1);

  const int employeeId = body.Int(VELK_FIELD(B, EmployeeId));
  // The employee must match on both id and name in exactly one row, otherwise failure 2.
  if (!ExactlyOneRow(ctx.db, "select EmployeeId from Employees where EmployeeId=? and EmployeeName=?", employeeId,
                     body.Text(VELK_FIELD(B, EmployeeName))))
    return HandlerFailure(kEmplCommStatusBase, 2);

  const int modeId = body.Int(VELK_FIELD(B, CommModeId));
  if (!ExactlyOneRow(ctx.db, "select CommModeId from CommModes where CommModeId=? and CommModeName=?", modeId,
                     body.Text(VELK_FIELD(B, CommModeName))))
    return HandlerFailure(kEmplCommStatusBase, 3);

  constexpr const char* kSameAccount =
      "select AccountId from EmplCommList where EmployeeId=? and CommModeId=? and Account=?";
  // The same account under the same employee and communication mode is refused with failure 4. The
  // same account under another mode is allowed.
  if (AnyRow(ctx.db, kSameAccount, employeeId, modeId, account)) return HandlerFailure(kEmplCommStatusBase, 4);

  // The remark is read from after the fixed body, kEmplCommRemarkWidth wide.
  ctx.db.Exec("insert into EmplCommList(EmployeeId,CommModeId,Account,Remark) values(?,?,?,?)", employeeId, modeId,
              account, body.Text({sizeof(B), kEmplCommRemarkWidth}));
  store::CRecordReader rs;
  // The new row is found again by the duplicate query to learn its AccountId. Anything but one row
  // answers RESULT_DATA_ACCESS_ERROR instead of an id.
  rs.Open(ctx.db, kSameAccount, employeeId, modeId, account);
  if (rs.RecordCount() != 1) return RESULT_DATA_ACCESS_ERROR;
  ctx.reply.AppendReplyField(sizeof(_EMPLCOMM_ADD_ANSWER::AccountId), text::FormatInt(rs.GetInt("AccountId")));
  // Status 1 stands for the single AccountId field appended to the reply.
  return 1;
}

int HandleEmplCommDelete(RequestContext& ctx) {
  using B = _EMPLCOMM_DELETE_BODY;
  const BodyFields body(ctx.body);
  // A line is deleted only when the account id, the account and both id-and-name pairs all match.
  // No match still answers 0.
  ctx.db.Exec(
      "delete from EmplCommList where AccountId=? and Account=? and EmployeeId in "
      "(select EmployeeId from Employees where EmployeeId=? and EmployeeName=?) and CommModeId in "
      "(select CommModeId from CommModes where CommModeId=? and CommModeName=?)",
      body.Int(VELK_FIELD(B, AccountId)), body.Text(VELK_FIELD(B, Account)), body.Int(VELK_FIELD(B, EmployeeId)),
      body.Text(VELK_FIELD(B, EmployeeName)), body.Int(VELK_FIELD(B, CommModeId)),
      body.Text(VELK_FIELD(B, CommModeName)));
  return 0;
}

int HandleMemberDirList(RequestContext& ctx) { return HandleTreeDirList(ctx, kMemberTree); }

int HandleMemberChildList(RequestContext& ctx) { return HandleTreeChildList(ctx, kMemberTree); }

int HandleMemberList(RequestContext& ctx) {
  store::CRecordReader rs;
  rs.Open(ctx.db, FullListSql(kMemberTree));
  return AnswerTreeList(rs, ctx.reply);
}

int HandleEmplCommList(RequestContext& ctx) {
  using B = _EMPLCOMM_LIST_BODY;
  using Row = _EMPLCOMM_ROW;
  const BodyFields body(ctx.body);
  store::CRecordReader rs;
  // The employee must match on both id and name, or no rows come back. Rows follow the modes'
  // OrderID, not the order the accounts were added.
  rs.Open(ctx.db,
          "select C.AccountId as AccountId,C.CommModeId as CommModeId,M.CommModeName as "
          "CommModeName,C.Account as Account,C.Remark as Remark "
          "from EmplCommList C,Employees E,CommModes M where E.EmployeeId=? and E.EmployeeName=? "
          "and E.EmployeeId=C.EmployeeId and M.CommModeId=C.CommModeId order by M.OrderID",
          body.Int(VELK_FIELD(B, EmployeeId)), body.Text(VELK_FIELD(B, EmployeeName)));
  // AnswerRows writes one _EMPLCOMM_ROW per record through this writer.
  return AnswerRows<Row>(rs, ctx.reply, [](text::FieldWriter& row, store::CRecordReader& r) {
    PutInt(row, VELK_FIELD(Row, AccountId), r.GetInt("AccountId"));
    PutInt(row, VELK_FIELD(Row, CommModeId), r.GetInt("CommModeId"));
    PutText(row, VELK_FIELD(Row, CommModeName), r.GetString("CommModeName"));
    PutText(row, VELK_FIELD(Row, Account), r.GetString("Account"));
    PutText(row, VELK_FIELD(Row, Remark), r.GetString("Remark"));
  });
}

// These registrations pass no third argument, unlike the two year-reading ledger books.
void RegisterMemberHandlers(HandlerTable& table) {
  table.Add(REQ_MEMBER_CREATE, HandleMemberCreate);
  table.Add(REQ_MEMBER_RENAME, HandleMemberRename);
  table.Add(REQ_MEMBER_MOVE, HandleMemberMove);
  table.Add(REQ_MEMBER_DELETE, HandleMemberDelete);
  table.Add(REQ_EMPL_COMM_ADD, HandleEmplCommAdd);
  table.Add(REQ_EMPL_COMM_DELETE, HandleEmplCommDelete);
  table.Add(REQ_MEMBER_DIR_LIST, HandleMemberDirList);
  table.Add(REQ_MEMBER_CHILD_LIST, HandleMemberChildList);
  table.Add(REQ_MEMBER_LIST, HandleMemberList);
  table.Add(REQ_EMPL_COMM_LIST, HandleEmplCommList);
}

}  // namespace velk::server
