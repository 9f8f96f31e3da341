// Opening balances; the contract is in opening_balances.h.
#include "server/services/opening_balances.h"

#include <array>
#include <string>

#include "server/services/body_fields.h"
#include "server/services/handler_helpers.h"
#include "server/services/record_layout.h"
#include "wire/codes.h"
#include "wire/opening_records.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

using namespace wire;

constexpr const char* MSG_NO_SUBACCOUNT = "该明细科目已不存在！";
constexpr const char* MSG_NO_MEMBER = "该成员已不存在！";
constexpr const char* MSG_NO_RELATION = "该业务关系已不存在！";
constexpr const char* MSG_NO_GOODS = "该商品基础已不存在！";
constexpr const char* MSG_DUPLICATE = "相同科目的建账数据已经存在！";

struct OpeningKey {
  int ledger = 0, sub = 0, member = 0, relation = 0, goods = 0;
};

// The key fields begin every body that carries one (50201, 50221).
OpeningKey ReadKey(const text::FieldReader& raw) {
  using Body = _OPENING_KEY_BODY;
  const BodyFields body(raw);
  return {body.Int(VELK_FIELD(Body, LedgerId)), body.Int(VELK_FIELD(Body, SubId)), body.Int(VELK_FIELD(Body, MemberId)),
          body.Int(VELK_FIELD(Body, BsRelationId)), body.Int(VELK_FIELD(Body, InventoryId))};
}

// ---- what a row must refer to ----

enum class Check {
  kNone,
  kSubAccount,
  kMember,
  kRelation,
  kGoods,
  kMemberWithoutRelation,  // the member, when the row names no business relation
  kRelationWithoutMember,  // the business relation, when the row names no member
};

struct LedgerChecks {
  int ledger;
  std::array<Check, 2> checks;  // in this order
};

// The ledgers that take opening balances: those the opening-accounts client offers, all of
// the chart. Notes receivable and payable (1121, 2201) are not in the chart: a row of them
// would be listed nowhere, left out of the balance check and dropped by the establishing,
// so, like any other ledger, they store nothing.
constexpr LedgerChecks kLedgerChecks[] = {
    {LEDGER_CASH, {Check::kSubAccount}},
    {LEDGER_BANK, {Check::kSubAccount}},
    {LEDGER_DEFERRED, {Check::kSubAccount}},
    {LEDGER_FIXED_ASSET, {Check::kSubAccount, Check::kMember}},
    {LEDGER_RECEIVABLE, {Check::kRelation}},
    {LEDGER_PREPAYMENT, {Check::kRelation}},
    {LEDGER_LOAN, {Check::kRelation}},
    {LEDGER_PAYABLE, {Check::kRelation}},
    {LEDGER_ADVANCE_RECEIPT, {Check::kRelation}},
    {LEDGER_OTHER_RECEIVABLE, {Check::kMemberWithoutRelation, Check::kRelationWithoutMember}},
    {LEDGER_OTHER_PAYABLE, {Check::kMemberWithoutRelation, Check::kRelationWithoutMember}},
    {LEDGER_CONSIGNED_OUT, {Check::kRelation, Check::kGoods}},
    {LEDGER_CONSIGNED_IN, {Check::kRelation, Check::kGoods}},
    {LEDGER_STOCK, {Check::kGoods}},
    {LEDGER_PAID_IN_CAPITAL, {}},
    {LEDGER_CURRENT_PROFIT, {}},
    {LEDGER_PROFIT_DIST, {}},
};

const LedgerChecks* ChecksOf(int ledger) {
  for (const LedgerChecks& c : kLedgerChecks)
    if (c.ledger == ledger) return &c;
  return nullptr;
}

// The message of a failed check, or nullptr when it passes (or does not apply).
const char* FailedCheck(store::Database& db, Check check, const OpeningKey& k) {
  switch (check) {
    case Check::kNone: return nullptr;
    case Check::kSubAccount:
      return ExactlyOneRow(db, "select 1 from SubAccounts where LedgerId=? and AccountId=?", k.ledger, k.sub)
                 ? nullptr
                 : MSG_NO_SUBACCOUNT;
    case Check::kMemberWithoutRelation:
      if (k.relation != 0) return nullptr;
      [[fallthrough]];
    case Check::kMember:
      return ExactlyOneRow(db, "select 1 from Members where MemberId=? and Style>=32", k.member) ? nullptr
                                                                                                 : MSG_NO_MEMBER;
    case Check::kRelationWithoutMember:
      if (k.member != 0) return nullptr;
      [[fallthrough]];
    case Check::kRelation:
      return ExactlyOneRow(db, "select 1 from BsRelations where BsRelationId=? and Style>=32", k.relation)
                 ? nullptr
                 : MSG_NO_RELATION;
    case Check::kGoods:
      return ExactlyOneRow(db, "select 1 from Inventories where InventoryId=? and Style>=32", k.goods) ? nullptr
                                                                                                       : MSG_NO_GOODS;
  }
  return nullptr;
}

// ---- the list ----

// The zero row of the sub-accounts stands for a row without one; like every other row of
// that union it exists only while SubAccounts holds a row. Only a record (Style 32 or more)
// lends its name: a member, relation or goods id of 0, or one whose record is gone or is a
// directory, reads as an empty name (and Style 0), and the row is listed all the same. Every
// result column is named, as the field of the answer record it fills: with subqueries in the
// FROM clause this SQLite names a bare "B.LedgerId" by its qualified text.
constexpr const char* kListSql =
    "select B.LedgerId as LedgerId,L.LedgerName as LedgerName,B.SubId as SubId,"
    "Sub.AccountName as AccountName,B.MemberId as MemberId,ifnull(Mem.MemberName,'') as MemberName,"
    "ifnull(Mem.Style,0) as MemberStyle,B.BsRelationId as BsRelationId,"
    "ifnull(BsRl.BsRelationName,'') as BsRelationName,B.InventoryId as InventoryId,"
    "ifnull(Invt.InventoryName,'') as InventoryName,ifnull(Invt.Model,'') as InventoryModel,"
    "ifnull(Invt.Unit,'') as InventoryUnit,B.Amount as Amount,B.SumofMoney as SumofMoney,"
    "B.AmtPeriod as AmtPeriod,B.SalvageValue as SalvageValue "
    "from OstrelData B"
    " join (select LedgerId,LedgerName from LedgerAccounts) as L on B.LedgerId=L.LedgerId"
    " join (select LedgerId,AccountId,AccountName from SubAccounts"
    "  union select ?1 as LedgerId,0 as AccountId,'' as AccountName from SubAccounts) as Sub"
    " on B.LedgerId=Sub.LedgerId and B.SubId=Sub.AccountId"
    " left join Members Mem on B.MemberId<>0 and Mem.MemberId=B.MemberId and Mem.Style>=32"
    " left join BsRelations BsRl on B.BsRelationId<>0 and BsRl.BsRelationId=B.BsRelationId"
    " and BsRl.Style>=32"
    " left join Inventories Invt on B.InventoryId<>0 and Invt.InventoryId=B.InventoryId"
    " and Invt.Style>=32 "
    "where B.LedgerId=?1 "
    "order by AccountName collate GBK,MemberName collate GBK,BsRelationName collate GBK,"
    "InventoryName collate GBK";

using OpeningRow = _OPENING_ROW;
constexpr RecordField kOpeningFields[] = {
    VELK_RECORD_FIELD(OpeningRow, LedgerId, kInt),        VELK_RECORD_FIELD(OpeningRow, LedgerName, kText),
    VELK_RECORD_FIELD(OpeningRow, SubId, kInt),           VELK_RECORD_FIELD(OpeningRow, AccountName, kText),
    VELK_RECORD_FIELD(OpeningRow, MemberStyle, kInt),     VELK_RECORD_FIELD(OpeningRow, MemberId, kInt),
    VELK_RECORD_FIELD(OpeningRow, MemberName, kText),     VELK_RECORD_FIELD(OpeningRow, BsRelationId, kInt),
    VELK_RECORD_FIELD(OpeningRow, BsRelationName, kText), VELK_RECORD_FIELD(OpeningRow, InventoryId, kInt),
    VELK_RECORD_FIELD(OpeningRow, InventoryName, kText),  VELK_RECORD_FIELD(OpeningRow, InventoryModel, kText),
    VELK_RECORD_FIELD(OpeningRow, InventoryUnit, kText),  VELK_RECORD_FIELD(OpeningRow, SumofMoney, kMoney),
    VELK_RECORD_FIELD(OpeningRow, Amount, kInt),          VELK_RECORD_FIELD(OpeningRow, AmtPeriod, kInt),
    VELK_RECORD_FIELD(OpeningRow, SalvageValue, kMoney),
};

}  // namespace

int HandleOpeningAdd(RequestContext& ctx) {
  using Body = _OPENING_ADD_BODY;
  const OpeningKey k = ReadKey(ctx.body);
  const LedgerChecks* rule = ChecksOf(k.ledger);
  if (!rule) return 0;
  const BodyFields body(ctx.body);
  if (!body.MoneyFits(VELK_FIELD(Body, SumofMoney)) || !body.MoneyFits(VELK_FIELD(Body, SalvageValue)))
    return Refuse(ctx.reply, HandlerFailure(REQ_OPENING_ADD, 3), MSG_MONEY_OUT_OF_RANGE);
  for (Check check : rule->checks) {
    if (const char* message = FailedCheck(ctx.db, check, k))
      return Refuse(ctx.reply, HandlerFailure(REQ_OPENING_ADD, 1), message);
  }
  if (AnyRow(ctx.db,
             "select 1 from OstrelData where LedgerId=? and SubId=? and MemberId=? and "
             "BsRelationId=? and InventoryId=?",
             k.ledger, k.sub, k.member, k.relation, k.goods))
    return Refuse(ctx.reply, HandlerFailure(REQ_OPENING_ADD, 2), MSG_DUPLICATE);

  ctx.db.Exec(
      "insert into OstrelData(LedgerId,SubId,MemberId,BsRelationId,InventoryId,SumofMoney,"
      "Amount,AmtPeriod,SalvageValue) values(?,?,?,?,?,?,?,?,?)",
      k.ledger, k.sub, k.member, k.relation, k.goods, body.Money(VELK_FIELD(Body, SumofMoney)),
      body.Int(VELK_FIELD(Body, Amount)), body.Int(VELK_FIELD(Body, AmtPeriod)),
      body.Money(VELK_FIELD(Body, SalvageValue)));
  return 0;
}

int HandleOpeningDelete(RequestContext& ctx) {
  const OpeningKey k = ReadKey(ctx.body);
  ctx.db.Exec(
      "delete from OstrelData where LedgerId=? and SubId=? and MemberId=? and BsRelationId=? "
      "and InventoryId=?",
      k.ledger, k.sub, k.member, k.relation, k.goods);
  return 0;
}

int HandleOpeningList(RequestContext& ctx) {
  const int ledger = BodyFields(ctx.body).Int(VELK_FIELD(_OPENING_LIST_BODY, LedgerId));
  store::CRecordReader rs;
  rs.Open(ctx.db, kListSql, ledger);
  return AppendRecords(rs, ctx.reply, sizeof(OpeningRow), kOpeningFields);
}

void RegisterOpeningBalanceHandlers(HandlerTable& table) {
  table.Add(REQ_OPENING_ADD, HandleOpeningAdd);
  table.Add(REQ_OPENING_DELETE, HandleOpeningDelete);
  table.Add(REQ_OPENING_LIST, HandleOpeningList);
}

}  // namespace velk::server
