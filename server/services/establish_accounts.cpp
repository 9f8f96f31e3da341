// Request 50202, establishing the accounts; the contract is in establish_accounts.h. Each
// step reads the opening rows of its ledgers and writes what they start.
#include "server/services/establish_accounts.h"

#include <cstdint>
#include <map>
#include <string>

#include "platform/store/record_reader.h"
#include "platform/text/number.h"
#include "server/core/id_allocator.h"
#include "server/services/body_fields.h"
#include "server/services/financial_sheet.h"
#include "server/services/handler_helpers.h"
#include "server/services/posting_engine.h"
#include "wire/codes.h"
#include "wire/opening_records.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

using namespace wire;

int Fail(RequestContext& ctx, int n, std::string_view message) {
  return Refuse(ctx.reply, HandlerFailure(REQ_ESTABLISH_ACCOUNTS, n), message);
}

// ---- checks ----

bool IsEstablished(store::Database& db) {
  store::CRecordReader rs;
  rs.Open(db, "select IsAccEstablished from SystemPara");
  return rs.RecordCount() > 0 && rs.GetBool("IsAccEstablished");
}

// The opening money of the asset side (ledgers of Style 1) against that of every other
// ledger, in whole cents.
bool OpeningBalanced(store::Database& db) {
  std::int64_t asset = 0, other = 0;
  store::Statement s =
      db.Prepare("select O.SumofMoney,L.Style from OstrelData O,LedgerAccounts L where O.LedgerId=L.LedgerId");
  while (s.Step()) (IsAssetStyle(static_cast<int>(s.Int(1))) ? asset : other) += text::ToCents(s.Double(0));
  return asset == other;
}

// ---- the state of the system ----

void MarkEstablished(store::Database& db, const std::string& date) {
  db.Exec(
      "update SystemPara set IsAccEstablished=1,OstrelDate=?1,CurrentAccDate=?1,"
      "LastAllocInvcBillId=0,LastAllocInvcBillDate='',LastAllocInvtBillId=0,"
      "LastAllocInvtBillMonth='',LastAllocVchId=0,LastAllocVchMonth='',LastAllocRecvItemId=0,"
      "LastAllocRecvItemYear=''",
      date);
  db.Exec("delete from Years");
  db.Exec("insert into Years(TheYear,IsCurrent) values(?,1)", date.substr(0, 4));
}

// The tables of movements and running balances. InvtDetail's numbering restarts with its
// sqlite_sequence row.
constexpr const char* kEmptiedTables[] = {
    "delete from InvcBills",
    "delete from InvtBills",
    "delete from AccInvtBills",
    "delete from InvtSheet",
    "delete from ConsignSheet",
    "delete from InvtDetail",
    "delete from sqlite_sequence where name='InvtDetail'",
    "delete from MovAvgCosts",
    "delete from FixedAssets",
    "delete from DeferredExp",
    "delete from Vouchers",
    "delete from Receivables",
    "delete from FinancialSheet",
};

void EmptyMovements(store::Database& db) {
  for (const char* sql : kEmptiedTables) db.Exec(sql);
}

// ---- stock and consignments ----

// The opening rows of one ledger.
void OpenRows(store::Database& db, store::CRecordReader& rs, int ledger) {
  rs.Open(db,
          "select LedgerId,SubId,MemberId,BsRelationId,InventoryId,SumofMoney,Amount,AmtPeriod,"
          "SalvageValue from OstrelData where LedgerId=? order by rowid",
          ledger);
}

// Adds opening stock to the goods' sheet row of the storage area, making the row when
// there is none.
void AddOpeningStock(store::Database& db, const std::string& date, int sub, int goods, int amount) {
  const int changed = db.Exec(
      "update InvtSheet set Opening=Opening+?1,Closing=Closing+?1 where SubId=?2 and "
      "InventoryId=?3",
      amount, sub, goods);
  if (changed > 0) return;
  db.Exec(
      "insert into InvtSheet(TakeDate,SubId,InventoryId,Opening,Closing,IdString) "
      "values(?,?,?,?,?,?)",
      date, sub, goods, amount, amount, InvtSheetKey(sub, goods));
}

// Adds consigned quantities (in: held for others, positive; out: given to others,
// negative) to the consignment row, making the row when there is none.
void AddConsignment(store::Database& db, const std::string& date, int sub, int relation, int goods, int in, int out) {
  const int changed = db.Exec(
      "update ConsignSheet set OpenIn=OpenIn+?1,CloseIn=CloseIn+?1,OpenOut=OpenOut+?2,"
      "CloseOut=CloseOut+?2 where SubId=?3 and InventoryId=?4 and BsRelationId=?5",
      in, out, sub, goods, relation);
  if (changed > 0) return;
  db.Exec(
      "insert into ConsignSheet(TakeDate,SubId,BsRelationId,InventoryId,OpenIn,OpenOut,CloseIn,"
      "CloseOut,IdString) values(?,?,?,?,?,?,?,?,?)",
      date, sub, relation, goods, in, out, in, out, ConsignSheetKey(relation, sub, goods));
}

void OpenStock(store::Database& db, const std::string& date) {
  store::CRecordReader rs;
  for (OpenRows(db, rs, LEDGER_STOCK); !rs.IsEOF(); rs.MoveNext()) {
    const int sub = rs.GetInt("SubId"), goods = rs.GetInt("InventoryId");
    const int amount = rs.GetInt("Amount");
    AddOpeningStock(db, date, sub, goods, amount);
    db.Exec(
        "insert into InvtDetail(KeepTime,BillId,SubId,InventoryId,BusinessType,ActionType,"
        "Amount,Descript) values(?,'0',?,?,?,?,?,'初始建帐期初库存')",
        date + " 00:00:00", sub, goods, BT_OPENING_STOCK, ACT_IN, amount);
  }
}

// One cost per goods over all storage areas; goods whose quantities sum to 0 get a cost of
// 0.00 (the row exists, so that postings can keep it from then on).
void OpenMovingAverageCosts(store::Database& db) {
  store::Statement s = db.Prepare(
      "select InventoryId,sum(Amount),sum(SumofMoney) from OstrelData where LedgerId=? "
      "group by InventoryId");
  s.BindAll(LEDGER_STOCK);
  while (s.Step()) {
    const long long amount = s.Int(1);
    const double cost = text::DivideMoney(s.Double(2), amount);
    db.Exec("insert into MovAvgCosts(InventoryId,MovAvgCost) values(?,?)", s.Int(0), cost);
  }
}

void OpenConsignments(store::Database& db, const std::string& date) {
  store::CRecordReader rs;
  for (OpenRows(db, rs, LEDGER_CONSIGNED_OUT); !rs.IsEOF(); rs.MoveNext()) {
    AddConsignment(db, date, rs.GetInt("SubId"), rs.GetInt("BsRelationId"), rs.GetInt("InventoryId"), 0,
                   -rs.GetInt("Amount"));
  }
  for (OpenRows(db, rs, LEDGER_CONSIGNED_IN); !rs.IsEOF(); rs.MoveNext()) {
    const int sub = rs.GetInt("SubId"), goods = rs.GetInt("InventoryId");
    const int amount = rs.GetInt("Amount");
    AddOpeningStock(db, date, sub, goods, amount);
    AddConsignment(db, date, sub, rs.GetInt("BsRelationId"), goods, amount, 0);
  }
}

// ---- registers ----

void OpenRegisters(store::Database& db) {
  store::CRecordReader rs;
  for (OpenRows(db, rs, LEDGER_DEFERRED); !rs.IsEOF(); rs.MoveNext()) {
    const double money = text::RoundToCents(rs.GetDouble("SumofMoney"));
    db.Exec(
        "insert into DeferredExp(SubId,MemberId,SumofMoney,PreciPeriod,OrgCost,OrgPeriod) "
        "values(?,?,?,?,?,?)",
        rs.GetInt("SubId"), rs.GetInt("MemberId"), money, rs.GetInt("AmtPeriod"), money, rs.GetInt("AmtPeriod"));
  }
  for (OpenRows(db, rs, LEDGER_FIXED_ASSET); !rs.IsEOF(); rs.MoveNext()) {
    const double money = text::RoundToCents(rs.GetDouble("SumofMoney"));
    db.Exec(
        "insert into FixedAssets(SubId,MemberId,Amount,SumofMoney,SalvageValue,PreciPeriod,"
        "OrgAmount,OrgCost,OrgPeriod) values(?,?,?,?,?,?,?,?,?)",
        rs.GetInt("SubId"), rs.GetInt("MemberId"), rs.GetInt("Amount"), money,
        text::RoundToCents(rs.GetDouble("SalvageValue")), rs.GetInt("AmtPeriod"), rs.GetInt("Amount"), money,
        rs.GetInt("AmtPeriod"));
  }
}

// ---- running balances ----

struct OpeningBalance {
  SheetKey key;
  long long amount = 0;
  std::int64_t cents = 0;
};

// The running-balance key of an opening row: the key a voucher line of its ledger posts to.
// Goods consigned out are booked by the vouchers per partner and goods alone (consignments,
// their returns and consigned goods turned sale name no storage area on 1261), so the
// openings of every storage area meet on that key, where the returns and sales find them;
// the storage area the goods left stays in ConsignSheet.
SheetKey OpeningSheetKey(int ledger, int sub, int member, int relation, int goods) {
  if (ledger == LEDGER_CONSIGNED_OUT) sub = 0;
  return PostingKey(ledger, sub, member, relation, goods);
}

// Every opening row with money, on the key its ledger keeps and with the sign of its side.
// Rows of a ledger the chart does not hold are left out, as the balance check leaves them.
std::map<std::string, OpeningBalance> OpeningBalances(store::Database& db) {
  std::map<std::string, OpeningBalance> balances;
  store::Statement s = db.Prepare(
      "select O.LedgerId,O.SubId,O.MemberId,O.BsRelationId,O.InventoryId,O.Amount,"
      "O.SumofMoney,L.Style from OstrelData O,LedgerAccounts L where O.LedgerId=L.LedgerId "
      "order by O.rowid");
  while (s.Step()) {
    const std::int64_t cents = text::ToCents(s.Double(6));
    if (cents == 0) continue;
    const int sign = IsAssetStyle(static_cast<int>(s.Int(7))) ? 1 : -1;
    const SheetKey key =
        OpeningSheetKey(static_cast<int>(s.Int(0)), static_cast<int>(s.Int(1)), static_cast<int>(s.Int(2)),
                        static_cast<int>(s.Int(3)), static_cast<int>(s.Int(4)));
    OpeningBalance& b = balances[key.IdString()];
    b.key = key;
    b.amount += sign * s.Int(5);
    b.cents += sign * cents;
  }
  return balances;
}

void OpenFinancialSheet(store::Database& db, const std::string& date) {
  for (const auto& [idString, b] : OpeningBalances(db)) {
    const double money = text::FromCents(b.cents);
    db.Exec(
        "insert into FinancialSheet(CountDate,LedgerId,SubId,MemberId,BsRelationId,InventoryId,"
        "OpenAmount,OpenSum,DebitAmount,DebitSum,CreditAmount,CreditSum,CloseAmount,CloseSum,"
        "IdString) values(?,?,?,?,?,?,?,?,0,0,0,0,?,?,?)",
        date, b.key.LedgerId, b.key.SubId, b.key.MemberId, b.key.BsRelationId, b.key.InventoryId, b.amount, money,
        b.amount, money, idString);
  }
}

// False when no memo-item id is left.
bool OpenReceivableItems(store::Database& db, const std::string& date) {
  store::CRecordReader rs;
  for (OpenRows(db, rs, LEDGER_RECEIVABLE); !rs.IsEOF(); rs.MoveNext()) {
    std::string itemId;
    if (AllocateId(db, IDKIND_RECVITEM, itemId) != 1) return false;
    db.Exec(
        "insert into Receivables(CountDate,RecvItemId,BsRelationId,MemberId,InventoryId,"
        "Descript,Style,Amount,SumofMoney) values(?,?,?,0,0,?,?,0,?)",
        date, itemId, rs.GetInt("BsRelationId"), RECVITEM_OPENING_DESCRIPT, RECVITEM_BSRL,
        text::RoundToCents(rs.GetDouble("SumofMoney")));
  }
  return true;
}

}  // namespace

int HandleEstablishAccounts(RequestContext& ctx) {
  const std::string date = BodyFields(ctx.body).Text(VELK_FIELD(_ESTABLISH_BODY, StartDate));
  clock::DateTime start;
  if (!clock::ParseDate(date, start)) return Fail(ctx, 1, MSG_BAD_START_DATE);
  if (IsEstablished(ctx.db)) return Fail(ctx, 1, MSG_ALREADY_ESTABLISHED);
  if (!OpeningBalanced(ctx.db)) return Fail(ctx, 2, MSG_OPENING_UNBALANCED);
  if (clock::CompareDateTime(start, ctx.now) > 0) return Fail(ctx, 1, MSG_START_AFTER_CLOCK);

  MarkEstablished(ctx.db, date);
  EmptyMovements(ctx.db);
  OpenStock(ctx.db, date);
  OpenMovingAverageCosts(ctx.db);
  OpenConsignments(ctx.db, date);
  OpenRegisters(ctx.db);
  OpenFinancialSheet(ctx.db, date);
  if (!OpenReceivableItems(ctx.db, date)) return Fail(ctx, 1, MSG_NO_RECVITEM_ID);
  return 0;
}

}  // namespace velk::server
