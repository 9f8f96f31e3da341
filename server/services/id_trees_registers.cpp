// Id trees and the fixed-asset and deferred-item registers; the contract is in
// id_trees_registers.h. Statements are put together only from fixed texts and an archive
// prefix made by ArchivePrefix; every value is bound.
#include "server/services/id_trees_registers.h"

#include <span>
#include <string>

#include "platform/text/number.h"
#include "server/services/archive_prefix.h"
#include "server/services/body_fields.h"
#include "server/services/handler_helpers.h"
#include "server/services/tree_records.h"
#include "wire/account_records.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::server {
namespace {

// ---- 50143 ----

// The ids of the column that have financial-sheet rows under the ledger ?1 (and the
// sub-account ?2 when `sub` names it).
std::string LeavesWithRows(const std::string& p, const char* column, const std::string& sub) {
  return std::string("(select ") + column + " from " + p + "FinancialSheet where " + column +
         ">0 and LedgerId=?1" + sub + ")";
}

std::string TreeSql(int kind, const std::string& p, const std::string& sub) {
  const std::string order = ") order by Style>=32,Name collate GBK";
  switch (kind) {
    case 1:
      return "select * from (select MemberId as Id,MemberName as Name,Style,ParentId from " + p +
             "Members where Style<32 or (Style>=32 and MemberId in " +
             LeavesWithRows(p, "MemberId", sub) + ")" + order;
    case 2: {
      const std::string relations = LeavesWithRows(p, "BsRelationId", sub);
      return "select * from (select BsRelationId as Id,BsRelationName as Name,Style,"
             "ChargeId as ParentId from " + p + "BsRelations where Style>=32 and BsRelationId in " +
             relations + " union select MemberId as Id,MemberName as Name,2 as Style,ParentId from " +
             p + "Members where Style>=32 and MemberId in (select ChargeId from " + p +
             "BsRelations where Style>=32 and BsRelationId in " + relations + ")" + order;
    }
    case 3:
      return "select * from (select BsRelationId as Id,BsRelationName as Name,Style,ParentId from " +
             p + "BsRelations where Style<32 or (Style>=32 and BsRelationId in " +
             LeavesWithRows(p, "BsRelationId", sub) + ")" + order;
    case 4:
      return "select * from (select InventoryId as Id,InventoryName as Name,Style,ParentId from " +
             p + "Inventories where Style<32 union select InventoryId as Id,"
             "(InventoryName||'['||ifnull(Model,'')||']['||ifnull(Unit,'')||']') as Name,Style,"
             "ParentId from " + p + "Inventories where Style>=32 and InventoryId in " +
             LeavesWithRows(p, "InventoryId", sub) + order;
    default:
      return "";
  }
}

// ---- 50161 and 50162 ----

enum class Value { kInt, kText, kMoney };

// A field of a register record, the column that fills it, and whether mode 0 fills it from
// the sub-account (else it is written as zero).
struct RegisterField {
  wire::FieldRef field;
  const char* column;
  Value value;
  bool fromSubAccount;
};

struct RegisterList {
  int ledger;
  const char* memberColumn;  // the register's owner column, as the list statement names it
  const char* listSql;       // %P: the table prefix, %X: the owner filter (both spliced below)
  std::span<const RegisterField> fields;
  int rowWidth;
};

#define VELK_REG_FIELD(Row, member, value, fromSub) \
  RegisterField { VELK_FIELD(Row, member), #member, Value::value, fromSub }

using AssetRow = wire::_FIXEDASSET_ROW;
constexpr RegisterField kAssetFields[] = {
    VELK_REG_FIELD(AssetRow, AccountId, kInt, true),
    VELK_REG_FIELD(AssetRow, AccountName, kText, true),
    VELK_REG_FIELD(AssetRow, Style, kInt, false),
    VELK_REG_FIELD(AssetRow, MemberId, kInt, false),
    VELK_REG_FIELD(AssetRow, MemberName, kText, false),
    VELK_REG_FIELD(AssetRow, Amount, kInt, false),
    VELK_REG_FIELD(AssetRow, SumofMoney, kMoney, false),
    VELK_REG_FIELD(AssetRow, SalvageValue, kMoney, false),
    VELK_REG_FIELD(AssetRow, PreciPeriod, kInt, false),
};

using DeferredRow = wire::_DEFERREDITEM_ROW;
constexpr RegisterField kDeferredFields[] = {
    VELK_REG_FIELD(DeferredRow, AccountId, kInt, true),
    VELK_REG_FIELD(DeferredRow, AccountName, kText, true),
    VELK_REG_FIELD(DeferredRow, Style, kInt, false),
    VELK_REG_FIELD(DeferredRow, MemberId, kInt, false),
    VELK_REG_FIELD(DeferredRow, MemberName, kText, false),
    VELK_REG_FIELD(DeferredRow, SumofMoney, kMoney, false),
    VELK_REG_FIELD(DeferredRow, PreciPeriod, kInt, false),
};

#undef VELK_REG_FIELD

const RegisterList kAssetList = {
    wire::LEDGER_FIXED_ASSET, "F.MemberId",
    "select S.AccountId,S.AccountName,M.Style,M.MemberId,M.MemberName,F.Amount,F.SumofMoney,"
    "F.SalvageValue,F.PreciPeriod from %PFixedAssets F,%PSubAccounts S,%PMembers M "
    "where S.LedgerId=1601 and F.SubId=S.AccountId and F.MemberId=M.MemberId%X "
    "order by M.MemberName,S.AccountName",
    kAssetFields, static_cast<int>(sizeof(AssetRow))};

const RegisterList kDeferredList = {
    wire::LEDGER_DEFERRED, "D.MemberId",
    "select S.AccountId,S.AccountName,M.Style,M.MemberId,M.MemberName,D.SumofMoney,"
    "D.PreciPeriod from %PDeferredExp D,%PSubAccounts S,%PMembers M "
    "where S.LedgerId=1472 and D.SubId=S.AccountId and D.MemberId=M.MemberId%X "
    "order by M.MemberName,S.AccountName",
    kDeferredFields, static_cast<int>(sizeof(DeferredRow))};

std::string Splice(std::string sql, const std::string& mark, const std::string& text) {
  for (std::size_t at = sql.find(mark); at != std::string::npos; at = sql.find(mark, at + text.size()))
    sql.replace(at, mark.size(), text);
  return sql;
}

void FillRegisterRow(text::FieldWriter& row, const store::CRecordReader& rs,
                     const RegisterList& list, bool ownersToo) {
  for (const RegisterField& f : list.fields) {
    const bool read = ownersToo || f.fromSubAccount;
    switch (f.value) {
      case Value::kInt: PutInt(row, f.field, read ? rs.GetInt64(f.column) : 0); break;
      case Value::kText: PutText(row, f.field, read ? rs.GetString(f.column) : ""); break;
      case Value::kMoney:
        row.Money(f.field.offset, f.field.width, read ? rs.GetDouble(f.column) : 0.0);
        break;
    }
  }
}

int AnswerRegisterRows(store::CRecordReader& rs, Reply& reply, const RegisterList& list,
                       bool ownersToo) {
  const int count = rs.RecordCount();
  text::FieldWriter all = reply.Records(count, list.rowWidth);
  rs.MoveFirst();
  for (int i = 0; i < count; ++i, rs.MoveNext()) {
    text::FieldWriter row = all.Sub(static_cast<std::size_t>(i) * list.rowWidth, list.rowWidth);
    FillRegisterRow(row, rs, list, ownersToo);
  }
  return count;
}

int HandleRegisterList(RequestContext& ctx, const RegisterList& list) {
  using Body = wire::_REGISTER_LIST_BODY;
  const BodyFields body(ctx.body);
  const int mode = body.Int(VELK_FIELD(Body, Mode));
  const int memberId = body.Int(VELK_FIELD(Body, MemberId));
  const int style = body.Int(VELK_FIELD(Body, Style));
  store::CRecordReader rs;
  if (mode == 0) {
    rs.Open(ctx.db, "select AccountId,AccountName from SubAccounts where LedgerId=? "
                    "order by AccountName", list.ledger);
    return AnswerRegisterRows(rs, ctx.reply, list, false);
  }
  if (mode != 1) return 0;

  const std::string prefix = ArchivePrefix(ctx.db, ctx.body.Raw(0, sizeof(Body::Year)));
  std::string filter;
  if (memberId != 0 && wire::IsDirectoryStyle(style)) {
    // Marked and read in the request's database, so the marks the filter reads are the ones
    // just written.
    ResetMarks(ctx.db, kMemberTree);
    MarkMemberSubtree(ctx.db, memberId);
    filter = std::string(" and ") + list.memberColumn +
             " in (select MemberId from Members where Flag=1)";
  } else if (memberId != 0) {
    filter = std::string(" and ") + list.memberColumn + "=?";
  }
  const std::string sql = Splice(Splice(list.listSql, "%P", prefix), "%X", filter);
  if (filter.empty() || wire::IsDirectoryStyle(style))
    rs.Open(ctx.db, sql);
  else
    rs.Open(ctx.db, sql, memberId);
  return AnswerRegisterRows(rs, ctx.reply, list, true);
}

}  // namespace

int HandleIdTree(RequestContext& ctx) {
  using Body = wire::_ID_TREE_BODY;
  using Row = wire::_ID_TREE_ROW;
  const BodyFields body(ctx.body);
  const int ledger = body.Int(VELK_FIELD(Body, LedgerId));
  const int kind = body.Int(VELK_FIELD(Body, Kind));
  const int subId = body.Int(VELK_FIELD(Body, SubId));
  const std::string prefix = ArchivePrefix(ctx.db, ctx.body.Raw(0, sizeof(Body::Year)));
  const std::string sql = TreeSql(kind, prefix, subId > 0 ? " and SubId=?2" : "");
  if (sql.empty()) return 0;
  store::CRecordReader rs;
  if (subId > 0)
    rs.Open(ctx.db, sql, ledger, subId);
  else
    rs.Open(ctx.db, sql, ledger);
  return AnswerRows<Row>(rs, ctx.reply, [](text::FieldWriter& row, const store::CRecordReader& r) {
    PutInt(row, VELK_FIELD(Row, Id), r.GetInt("Id"));
    PutText(row, VELK_FIELD(Row, Name), r.GetString("Name"));
    PutInt(row, VELK_FIELD(Row, Style), r.GetInt("Style"));
    PutInt(row, VELK_FIELD(Row, ParentId), r.GetInt("ParentId"));
  });
}

int HandleAssetUpdate(RequestContext& ctx) {
  using Body = wire::_ASSET_UPDATE_BODY;
  const BodyFields body(ctx.body);
  const double salvage = text::RoundToCents(
      ctx.body.Double(VELK_FIELD(Body, SalvageValue).offset, VELK_FIELD(Body, SalvageValue).width));
  ctx.db.Exec("update FixedAssets set SalvageValue=?,PreciPeriod=? where SubId=? and MemberId=?",
              salvage, body.Int(VELK_FIELD(Body, PreciPeriod)), body.Int(VELK_FIELD(Body, SubId)),
              body.Int(VELK_FIELD(Body, MemberId)));
  return 0;
}

int HandleDeferredUpdate(RequestContext& ctx) {
  using Body = wire::_DEFERRED_UPDATE_BODY;
  const BodyFields body(ctx.body);
  ctx.db.Exec("update DeferredExp set PreciPeriod=? where SubId=? and MemberId=?",
              body.Int(VELK_FIELD(Body, PreciPeriod)), body.Int(VELK_FIELD(Body, SubId)),
              body.Int(VELK_FIELD(Body, MemberId)));
  return 0;
}

int HandleAssetList(RequestContext& ctx) { return HandleRegisterList(ctx, kAssetList); }
int HandleDeferredList(RequestContext& ctx) { return HandleRegisterList(ctx, kDeferredList); }

void RegisterIdTreeAndRegisterHandlers(HandlerTable& table) {
  table.Add(wire::REQ_ID_TREE, HandleIdTree, YearAtBodyStart);
  table.Add(wire::REQ_ASSET_UPDATE, HandleAssetUpdate);
  table.Add(wire::REQ_DEFERRED_UPDATE, HandleDeferredUpdate);
  table.Add(wire::REQ_ASSET_LIST, HandleAssetList, YearAtBodyStart);
  table.Add(wire::REQ_DEFERRED_LIST, HandleDeferredList, YearAtBodyStart);
}

}  // namespace velk::server
