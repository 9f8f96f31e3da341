// Id trees and the fixed-asset and deferred-item registers; the contract is in
// id_trees_registers.h. Statements are put together only from fixed texts and an archive
// prefix made by ArchivePrefix (statement_text.h); every value is bound.
#include "server/services/id_trees_registers.h"

#include <span>
#include <string>

#include "server/services/archive_prefix.h"
#include "server/services/body_fields.h"
#include "server/services/handler_helpers.h"
#include "server/services/record_layout.h"
#include "server/services/statement_text.h"
#include "server/services/tree_records.h"
#include "wire/account_records.h"
#include "wire/codes.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

// ---- 50143 ----

// The ids of the column that have financial-sheet rows under the ledger ?1 (and the
// sub-account ?2 when `sub` names it).
std::string LeavesWithRows(const std::string& p, const char* column, const std::string& sub) {
  // The column>0 test drops sheet rows that do not name that kind of record. ?1 is the ledger;
  // `sub` appends " and SubId=?2" only when HandleIdTree binds a sub-account.
  return std::string("(select ") + column + " from " + p + "FinancialSheet where " + column + ">0 and LedgerId=?1" +
         sub + ")";
}

// Kind 1 lists members, 2 relations under the members charged for them, 3 the relation tree and 4
// goods. Directories (Style<32) always appear and leaves only with sheet rows. Any other kind
// gives empty text, and the request answers no rows.
std::string TreeSql(int kind, const std::string& p, const std::string& sub) {
  // The leading parenthesis closes the inner select. Style>=32 sorts false first, so directories
  // precede leaves, and each group runs by name in GBK order.
  const std::string order = ") order by Style>=32,Name collate GBK";
  switch (kind) {
    case 1:
      return "select * from (select MemberId as Id,MemberName as Name,Style,ParentId from " + p +
             "Members where Style<32 or (Style>=32 and MemberId in " + LeavesWithRows(p, "MemberId", sub) + ")" + order;
    // Both uses share one subquery text with numbered parameters, so one binding of ?1 and ?2
    // serves both. Each relation leaf takes its ChargeId as parent, and the members it points to
    // are added as Style 2 rows, standing as their parents.
    case 2: {
      const std::string relations = LeavesWithRows(p, "BsRelationId", sub);
      return "select * from (select BsRelationId as Id,BsRelationName as Name,Style,"
             "ChargeId as ParentId from " +
             p + "BsRelations where Style>=32 and BsRelationId in " + relations +
             " union select MemberId as Id,MemberName as Name,2 as Style,ParentId from " + p +
             "Members where Style>=32 and MemberId in (select ChargeId from " + p +
             "BsRelations where Style>=32 and BsRelationId in " + relations + ")" + order;
    }
    case 3:
      return "select * from (select BsRelationId as Id,BsRelationName as Name,Style,ParentId from " + p +
             "BsRelations where Style<32 or (Style>=32 and BsRelationId in " + LeavesWithRows(p, "BsRelationId", sub) +
             ")" + order;
    // A goods leaf is named name[model][unit], and ifnull turns a missing model or unit into empty
    // brackets, e.g. name "Bolt" with no model and unit "box" gives "Bolt[][box]".
    case 4:
      return "select * from (select InventoryId as Id,InventoryName as Name,Style,ParentId from " + p +
             "Inventories where Style<32 union select InventoryId as Id,"
             "(InventoryName||'['||ifnull(Model,'')||']['||ifnull(Unit,'')||']') as Name,Style,"
             "ParentId from " +
             p + "Inventories where Style>=32 and InventoryId in " + LeavesWithRows(p, "InventoryId", sub) + order;
    default: return "";
  }
}

using TreeRow = wire::_ID_TREE_ROW;
// Maps the reader's Id, Name, Style and ParentId columns onto the tree row that AppendRecords
// writes.
constexpr RecordField kTreeFields[] = {
    VELK_RECORD_FIELD(TreeRow, Id, kInt),
    VELK_RECORD_FIELD(TreeRow, Name, kText),
    VELK_RECORD_FIELD(TreeRow, Style, kInt),
    VELK_RECORD_FIELD(TreeRow, ParentId, kInt),
};

// ---- 50161 and 50162 ----

struct RegisterList {
  // Bound as ?1 of accountsSql in mode 0.
  int ledger;
  const char* memberColumn;  // the register's owner column, as the list statement names it
  const char* accountsSql;   // mode 0: ?1 the ledger; the owner and value columns 0
  // mode 1: %P the table prefix, %X the owner filter (spliced below). An owner who is gone
  // lends no name or Style but keeps his rows.
  const char* listSql;
  // The columns of each answered row, written at rowWidth apart.
  std::span<const RecordField> fields;
  std::size_t rowWidth;
};

using AssetRow = wire::_FIXEDASSET_ROW;
constexpr RecordField kAssetFields[] = {
    VELK_RECORD_FIELD(AssetRow, AccountId, kInt),    VELK_RECORD_FIELD(AssetRow, AccountName, kText),
    VELK_RECORD_FIELD(AssetRow, Style, kInt),        VELK_RECORD_FIELD(AssetRow, MemberId, kInt),
    VELK_RECORD_FIELD(AssetRow, MemberName, kText),  VELK_RECORD_FIELD(AssetRow, Amount, kInt),
    VELK_RECORD_FIELD(AssetRow, SumofMoney, kMoney), VELK_RECORD_FIELD(AssetRow, SalvageValue, kMoney),
    VELK_RECORD_FIELD(AssetRow, PreciPeriod, kInt),
};

using DeferredRow = wire::_DEFERREDITEM_ROW;
constexpr RecordField kDeferredFields[] = {
    VELK_RECORD_FIELD(DeferredRow, AccountId, kInt),   VELK_RECORD_FIELD(DeferredRow, AccountName, kText),
    VELK_RECORD_FIELD(DeferredRow, Style, kInt),       VELK_RECORD_FIELD(DeferredRow, MemberId, kInt),
    VELK_RECORD_FIELD(DeferredRow, MemberName, kText), VELK_RECORD_FIELD(DeferredRow, SumofMoney, kMoney),
    VELK_RECORD_FIELD(DeferredRow, PreciPeriod, kInt),
};

// The left join keeps register rows whose member is gone, with Style 0 and an empty name, while
// the inner join drops rows whose sub-account is missing.
const RegisterList kAssetList = {
    wire::LEDGER_FIXED_ASSET,
    "F.MemberId",
    "select AccountId,AccountName,0 as Style,0 as MemberId,'' as MemberName,0 as Amount,"
    "0 as SumofMoney,0 as SalvageValue,0 as PreciPeriod from SubAccounts where LedgerId=?1 "
    "order by AccountName",
    "select S.AccountId,S.AccountName,ifnull(M.Style,0) as Style,F.MemberId as MemberId,ifnull(M.MemberName,'') as MemberName,"
    "F.Amount,F.SumofMoney,F.SalvageValue,F.PreciPeriod from %PFixedAssets F "
    "join %PSubAccounts S on F.SubId=S.AccountId left join %PMembers M on M.MemberId=F.MemberId "
    "where S.LedgerId=1601%X order by M.MemberName,S.AccountName",
    kAssetFields,
    sizeof(AssetRow)};

const RegisterList kDeferredList = {
    wire::LEDGER_DEFERRED,
    "D.MemberId",
    "select AccountId,AccountName,0 as Style,0 as MemberId,'' as MemberName,0 as SumofMoney,"
    "0 as PreciPeriod from SubAccounts where LedgerId=?1 order by AccountName",
    "select S.AccountId,S.AccountName,ifnull(M.Style,0) as Style,D.MemberId as MemberId,ifnull(M.MemberName,'') as MemberName,"
    "D.SumofMoney,D.PreciPeriod from %PDeferredExp D "
    "join %PSubAccounts S on D.SubId=S.AccountId left join %PMembers M on M.MemberId=D.MemberId "
    "where S.LedgerId=1472%X order by M.MemberName,S.AccountName",
    kDeferredFields,
    sizeof(DeferredRow)};

// Mode 0 lists the ledger's sub-accounts with zeroed register columns; mode 1 lists register rows
// of the year at the body's start; any other mode answers no rows.
int HandleRegisterList(RequestContext& ctx, const RegisterList& list) {
  using Body = wire::_REGISTER_LIST_BODY;
  const BodyFields body(ctx.body);
  const int mode = body.Int(VELK_FIELD(Body, Mode));
  const int memberId = body.Int(VELK_FIELD(Body, MemberId));
  const int style = body.Int(VELK_FIELD(Body, Style));
  store::CRecordReader rs;
  if (mode == 0) {
    rs.Open(ctx.db, list.accountsSql, list.ledger);
    return AppendRecords(rs, ctx.reply, list.rowWidth, list.fields);
  }
  if (mode != 1) return 0;

  std::string filter;
  // A directory selects every member leaf below it through LeavesBelowSql, which takes one
  // parameter. Any other non-zero id matches that owner exactly, and MemberId 0 adds no filter, so
  // every owner is listed.
  if (memberId != 0 && wire::IsDirectoryStyle(style)) {
    filter = std::string(" and ") + list.memberColumn + " in (" + LeavesBelowSql(kMemberTree, 1) + ")";
  } else if (memberId != 0) {
    filter = std::string(" and ") + list.memberColumn + "=?";
  }
  // %P becomes the year prefix and %X the owner filter; with no filter, %X simply vanishes.
  const std::string sql = Filled(list.listSql, {{"%P", YearPrefixAtBodyStart(ctx.db, ctx.body)}, {"%X", filter}});
  // The member id is bound only when the filter holds its placeholder, so the parameter count
  // always matches.
  if (filter.empty())
    rs.Open(ctx.db, sql);
  else
    rs.Open(ctx.db, sql, memberId);
  return AppendRecords(rs, ctx.reply, list.rowWidth, list.fields);
}

}  // namespace

int HandleIdTree(RequestContext& ctx) {
  using Body = wire::_ID_TREE_BODY;
  const BodyFields body(ctx.body);
  const int ledger = body.Int(VELK_FIELD(Body, LedgerId));
  const int kind = body.Int(VELK_FIELD(Body, Kind));
  const int subId = body.Int(VELK_FIELD(Body, SubId));
  // A SubId above 0 adds the ?2 test, and that branch binds the sub-account; otherwise only the
  // ledger is bound.
  const std::string sql = TreeSql(kind, YearPrefixAtBodyStart(ctx.db, ctx.body), subId > 0 ? " and SubId=?2" : "");
  if (sql.empty()) return 0;
  store::CRecordReader rs;
  if (subId > 0)
    rs.Open(ctx.db, sql, ledger, subId);
  else
    rs.Open(ctx.db, sql, ledger);
  return AppendRecords(rs, ctx.reply, sizeof(TreeRow), kTreeFields);
}

int HandleAssetUpdate(RequestContext& ctx) {
  using Body = wire::_ASSET_UPDATE_BODY;
  const BodyFields body(ctx.body);
  // A salvage value out of range is refused before anything is written.
  if (!body.MoneyFits(VELK_FIELD(Body, SalvageValue)))
    return Refuse(ctx.reply, wire::HandlerFailure(wire::REQ_ASSET_UPDATE, 1), MSG_MONEY_OUT_OF_RANGE);
  // When no register row has this sub-account and member, nothing changes and the status is still
  // 0.
  ctx.db.Exec("update FixedAssets set SalvageValue=?,PreciPeriod=? where SubId=? and MemberId=?",
              body.Money(VELK_FIELD(Body, SalvageValue)), body.Int(VELK_FIELD(Body, PreciPeriod)),
              body.Int(VELK_FIELD(Body, SubId)), body.Int(VELK_FIELD(Body, MemberId)));
  return 0;
}

int HandleDeferredUpdate(RequestContext& ctx) {
  using Body = wire::_DEFERRED_UPDATE_BODY;
  const BodyFields body(ctx.body);
  // As with assets, a row that does not match leaves the table as it is and still answers 0.
  ctx.db.Exec("update DeferredExp set PreciPeriod=? where SubId=? and MemberId=?",
              body.Int(VELK_FIELD(Body, PreciPeriod)), body.Int(VELK_FIELD(Body, SubId)),
              body.Int(VELK_FIELD(Body, MemberId)));
  return 0;
}

int HandleAssetList(RequestContext& ctx) { return HandleRegisterList(ctx, kAssetList); }
int HandleDeferredList(RequestContext& ctx) { return HandleRegisterList(ctx, kDeferredList); }

// The tree and both register lists carry YearAtBodyStart, matching their reads of the year prefix
// from the body; the two updates do not.
void RegisterIdTreeAndRegisterHandlers(HandlerTable& table) {
  table.Add(wire::REQ_ID_TREE, HandleIdTree, YearAtBodyStart);
  table.Add(wire::REQ_ASSET_UPDATE, HandleAssetUpdate);
  table.Add(wire::REQ_DEFERRED_UPDATE, HandleDeferredUpdate);
  table.Add(wire::REQ_ASSET_LIST, HandleAssetList, YearAtBodyStart);
  table.Add(wire::REQ_DEFERRED_LIST, HandleDeferredList, YearAtBodyStart);
}

}  // namespace velk::server
