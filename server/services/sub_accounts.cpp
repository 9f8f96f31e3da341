// Sub-account upkeep and the ledger and sub-account lists; the contract is in
// sub_accounts.h.
#include "server/services/sub_accounts.h"

#include <string>

#include "platform/text/number.h"
#include "server/core/id_allocator.h"
#include "server/services/archive_prefix.h"
#include "server/services/body_fields.h"
#include "server/services/handler_helpers.h"
#include "server/services/record_layout.h"
#include "wire/account_records.h"
#include "wire/codes.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

constexpr const char* MSG_NO_LEDGER = "总账科目编号不能为空！";
constexpr const char* MSG_RECORD_LIMIT = "记录数达到系统设定的上限！";
constexpr const char* MSG_SUBACC_NAME_EMPTY = "明细科目名称不能为空！";
constexpr const char* MSG_NO_LEDGER_OR_SUBACC = "总账科目和明细科目不能为空！";
constexpr const char* MSG_NO_LEDGER_ID_OR_SUBACC = "总账科目编号和明细科目不能为空！";
constexpr const char* MSG_SUBACC_IN_VOUCHERS = "总账科目和明细科目已经存在凭证表中，不能被删除！";
constexpr const char* MSG_SUBACC_IN_FIN_SHEET = "总账科目和明细科目已经存在财务统计表中，不能被删除！";

using wire::HandlerFailure;

// The id kind of a new sub-account of the ledger.
int SubAccountIdKind(int ledger) {
  // The expense and stock ledgers each draw new ids from their own allocator kind; every other
  // ledger, including 0, draws from the asset kind.
  if (ledger == wire::LEDGER_EXPENSE) return IDKIND_SALACC;
  if (ledger == wire::LEDGER_STOCK) return IDKIND_STORAGE;
  return IDKIND_ASSET;
}

// Besides vouchers and financial-sheet rows, what still holds a sub-account: an opening
// balance, and by ledger its stock, consignments, bills and register entries. A storage
// area's bills: pending ones (whose verification would take the goods into an area the books
// no longer list), and verified ones, each of which left a stock-sheet row of the area and
// may wait for its voucher. Each statement takes (ledger, sub-account) or (sub-account).
struct HoldingTest {
  // With 0 the statement is bound to (ledger, sub-account) and runs whatever ledger is being
  // deleted; otherwise it runs only for that ledger and is bound to the sub-account alone.
  int ledger;  // 0: every ledger
  const char* sql;
};

// ConsignSheet rows carry the storage area's id as SubId, and creating a storage area gives both
// consignment ledgers a sub-account with that same id, so both consignment tests query the same
// column.
constexpr HoldingTest kHoldingTests[] = {
    {0, "select 1 from OstrelData where LedgerId=? and SubId=? limit 1"},
    {wire::LEDGER_STOCK, "select 1 from InvtSheet where SubId=? limit 1"},
    {wire::LEDGER_STOCK, "select 1 from InvcBills where SubId=? limit 1"},
    {wire::LEDGER_STOCK, "select 1 from AccInvtBills where SubId=? limit 1"},
    {wire::LEDGER_CONSIGNED_OUT, "select 1 from ConsignSheet where SubId=? limit 1"},
    {wire::LEDGER_CONSIGNED_IN, "select 1 from ConsignSheet where SubId=? limit 1"},
    {wire::LEDGER_FIXED_ASSET, "select 1 from FixedAssets where SubId=? limit 1"},
    {wire::LEDGER_DEFERRED, "select 1 from DeferredExp where SubId=? limit 1"},
};

bool StillHeld(store::Database& db, int ledger, int account) {
  for (const HoldingTest& t : kHoldingTests) {
    // The first statement that finds a row ends the search. For example, deleting stock
    // sub-account 7 runs the OstrelData test with (ledger, 7), then InvtSheet, InvcBills and
    // AccInvtBills with 7, and skips the consignment, asset and deferred tests.
    if (t.ledger == 0 ? AnyRow(db, t.sql, ledger, account) : t.ledger == ledger && AnyRow(db, t.sql, account))
      return true;
  }
  return false;
}

// The new row is flagged SUBACC_FLAG_REQUEST, which the update and delete statements also match.
// CreateTime and LastEditTime receive the same formatted time.
void InsertSubAccount(RequestContext& ctx, int ledger, long long account, const std::string& name,
                      const std::string& remark, const std::string& editor) {
  const std::string time = EditTime(ctx.now);
  ctx.db.Exec(
      "insert into SubAccounts(Flag,LedgerId,AccountId,AccountName,Remark,CreateTime,"
      "LastEditName,LastEditTime) values(?,?,?,?,?,?,?,?)",
      wire::SUBACC_FLAG_REQUEST, ledger, account, name, remark, time, editor, time);
}

using LedgerRow = wire::_LEDGER_ITEM_ROW;
constexpr RecordField kLedgerFields[] = {
    VELK_RECORD_FIELD(LedgerRow, LedgerId, kInt),
    VELK_RECORD_FIELD(LedgerRow, LedgerName, kText),
    VELK_RECORD_FIELD(LedgerRow, Style, kInt),
    VELK_RECORD_FIELD(LedgerRow, Remark, kText),
};

using SubAccountRow = wire::_SUBACCOUNT_ROW;
constexpr RecordField kSubAccountFields[] = {
    VELK_RECORD_FIELD(SubAccountRow, AccountId, kInt),
    VELK_RECORD_FIELD(SubAccountRow, LedgerId, kInt),
    VELK_RECORD_FIELD(SubAccountRow, AccountName, kText),
    VELK_RECORD_FIELD(SubAccountRow, Remark, kText),
};

}  // namespace

// Returns false both when the stock ledger has no such sub-account and when it has more than one
// row for it. Verification uses this to refuse a bill row whose area has left the books.
bool IsStorageArea(store::Database& db, int id) {
  return ExactlyOneRow(db, "select AccountId from SubAccounts where LedgerId=? and AccountId=?", wire::LEDGER_STOCK,
                       id);
}

int HandleSubAccCreate(RequestContext& ctx) {
  using Body = wire::_SUBACC_CREATE_BODY;
  const BodyFields body(ctx.body);
  const int ledger = body.Int(VELK_FIELD(Body, LedgerId));
  const std::string name = TrimSpaces(body.Text(VELK_FIELD(Body, AccountName)));
  const std::string remark = TrimSpaces(body.Text(VELK_FIELD(Body, Remark)));
  // The editor's name is the text that follows the fixed-size body.
  const std::string editor = TrimSpaces(body.TrailingText(sizeof(Body)));
  const int request = wire::REQ_SUBACC_CREATE;
  // The name is checked first, so a request with an empty name and ledger 0 fails with status 1.
  if (name.empty()) return Refuse(ctx.reply, HandlerFailure(request, 1), MSG_NAME_EMPTY);
  if (ledger == 0) return Refuse(ctx.reply, HandlerFailure(request, 3), MSG_NO_LEDGER);

  std::string id;
  // The allocator must report exactly 1; any other result means no id could be allocated for this
  // kind.
  if (AllocateId(ctx.db, SubAccountIdKind(ledger), id) != 1)
    return Refuse(ctx.reply, HandlerFailure(request, 4), MSG_RECORD_LIMIT);
  // The allocated id text becomes the numeric AccountId.
  const long long account = text::ParseInt(id);
  InsertSubAccount(ctx, ledger, account, name, remark, editor);
  // A storage area holds goods consigned out from it and goods held there for others.
  if (ledger == wire::LEDGER_STOCK) {
    // These two rows reuse the storage area's number, so one id names the area in all three
    // ledgers. Deleting the stock sub-account removes only the row for that ledger.
    InsertSubAccount(ctx, wire::LEDGER_CONSIGNED_OUT, account, name, remark, editor);
    InsertSubAccount(ctx, wire::LEDGER_CONSIGNED_IN, account, name, remark, editor);
  }
  return 0;
}

// The statuses of 50111 are formed from 50143, as the clients know them.
int HandleSubAccUpdate(RequestContext& ctx) {
  using Body = wire::_SUBACC_UPDATE_BODY;
  const BodyFields body(ctx.body);
  const int ledger = body.Int(VELK_FIELD(Body, LedgerId));
  const int account = body.Int(VELK_FIELD(Body, AccountId));
  const std::string name = body.Text(VELK_FIELD(Body, AccountName));
  const int statusBase = 50143;
  // The name is checked before the ledger and account. The update still returns 0 when no flagged
  // row matches the pair.
  if (name.empty()) return Refuse(ctx.reply, HandlerFailure(statusBase, 1), MSG_SUBACC_NAME_EMPTY);
  if (ledger == 0 || account == 0) return Refuse(ctx.reply, HandlerFailure(statusBase, 2), MSG_NO_LEDGER_OR_SUBACC);
  ctx.db.Exec(
      "update SubAccounts set AccountName=?,Remark=?,LastEditName=?,LastEditTime=? "
      "where Flag=? and LedgerId=? and AccountId=?",
      name, body.Text(VELK_FIELD(Body, Remark)), body.TrailingText(sizeof(Body)), EditTime(ctx.now),
      wire::SUBACC_FLAG_REQUEST, ledger, account);
  return 0;
}

// The statuses of 50121 are formed from 50144, as the clients know them.
int HandleSubAccDelete(RequestContext& ctx) {
  using Body = wire::_SUBACC_DELETE_BODY;
  const BodyFields body(ctx.body);
  const int ledger = body.Int(VELK_FIELD(Body, LedgerId));
  const int account = body.Int(VELK_FIELD(Body, AccountId));
  const int statusBase = 50144;
  // The checks run in a fixed order: missing ids (3), then vouchers (1), then financial-sheet rows
  // (2), then any holding test (5). The first one that applies decides the status.
  if (ledger == 0 || account == 0) return Refuse(ctx.reply, HandlerFailure(statusBase, 3), MSG_NO_LEDGER_ID_OR_SUBACC);
  if (AnyRow(ctx.db, "select 1 from Vouchers where LedgerId=? and SubId=? limit 1", ledger, account))
    return Refuse(ctx.reply, HandlerFailure(statusBase, 1), MSG_SUBACC_IN_VOUCHERS);
  if (AnyRow(ctx.db, "select 1 from FinancialSheet where LedgerId=? and SubId=? limit 1", ledger, account))
    return Refuse(ctx.reply, HandlerFailure(statusBase, 2), MSG_SUBACC_IN_FIN_SHEET);
  if (StillHeld(ctx.db, ledger, account))
    return Refuse(ctx.reply, HandlerFailure(statusBase, 5), MSG_SUBACC_STILL_HELD);
  // Only the row of the given ledger is removed. When a storage area is deleted, its consignment
  // twins stay.
  ctx.db.Exec("delete from SubAccounts where Flag=? and LedgerId=? and AccountId=?", wire::SUBACC_FLAG_REQUEST, ledger,
              account);
  return 0;
}

int HandleLedgerList(RequestContext& ctx) {
  const int style = BodyFields(ctx.body).Int(VELK_FIELD(wire::_LEDGER_LIST_BODY, Style));
  store::CRecordReader rs;
  // Style 0 lists every ledger; any other value filters by Style. Both orders use rowid.
  if (style == 0)
    rs.Open(ctx.db, "select * from LedgerAccounts order by rowid");
  else
    rs.Open(ctx.db, "select * from LedgerAccounts where Style=? order by rowid", style);
  return AppendRecords(rs, ctx.reply, sizeof(LedgerRow), kLedgerFields);
}

int HandleSubAccList(RequestContext& ctx) {
  const std::string prefix = YearPrefixAtBodyStart(ctx.db, ctx.body);
  const int ledger = BodyFields(ctx.body).Int(VELK_FIELD(wire::_SUBACC_LIST_BODY, LedgerId));
  // Expense sub-accounts are ordered by Remark and then by id, so they group by remark; all other
  // ledgers are ordered by name.
  const char* order = ledger == wire::LEDGER_EXPENSE ? " order by Remark,AccountId" : " order by AccountName";
  store::CRecordReader rs;
  rs.Open(ctx.db, "select * from " + prefix + "SubAccounts where LedgerId=?" + order, ledger);
  return AppendRecords(rs, ctx.reply, sizeof(SubAccountRow), kSubAccountFields);
}

// Of these five requests, only the sub-account list is given an archive lookup.
void RegisterSubAccountHandlers(HandlerTable& table) {
  table.Add(wire::REQ_SUBACC_CREATE, HandleSubAccCreate);
  table.Add(wire::REQ_SUBACC_UPDATE, HandleSubAccUpdate);
  table.Add(wire::REQ_SUBACC_DELETE, HandleSubAccDelete);
  table.Add(wire::REQ_LEDGER_LIST, HandleLedgerList);
  table.Add(wire::REQ_SUBACC_LIST, HandleSubAccList, YearAtBodyStart);
}

}  // namespace velk::server
