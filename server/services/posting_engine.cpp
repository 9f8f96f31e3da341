// The posting engine; the rules are in posting_engine.h. One function per step, in the
// order the engine runs them. Every value reaches SQL as a bound parameter; the only text
// spliced into a statement is an archive prefix made by ArchivePrefix.
#include "server/services/posting_engine.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "platform/store/record_reader.h"
#include "platform/text/number.h"
#include "server/core/id_allocator.h"
#include "server/services/archive_prefix.h"
#include "server/services/body_fields.h"
#include "server/services/financial_sheet.h"
#include "server/services/handler_helpers.h"
#include "wire/codes.h"

namespace velk::server {
namespace {

using std::int64_t;

bool Refuse(std::string& message, const char* text) {
  message = text;
  return false;
}

// +1 for a debit, -1 for a credit, 0 for any other action type (which moves no register).
int RegisterSign(int actionType) {
  if (actionType == wire::ACTION_DEBIT) return 1;
  if (actionType == wire::ACTION_CREDIT) return -1;
  return 0;
}

int64_t LineCents(const PostingLine& line) { return text::ToCents(line.SumofMoney); }

// ---- 1. the stock-bill queue ----

bool BookStockBill(store::Database& db, const std::string& billId, std::string& message) {
  if (db.Exec("delete from AccInvtBills where BillId=?", billId) != 1) return Refuse(message, MSG_BILL_NOT_WAITING);
  return true;
}

// The bill goes back to waiting, or cancels against a waiting bill of the same pair.
bool RestoreStockBill(store::Database& db, const std::string& billId, std::string& message) {
  if (AnyRow(db, "select 1 from AccInvtBills where BillId=?", billId)) return Refuse(message, MSG_BILL_ALREADY_WAITING);

  const std::string prefix = ArchivePrefix(db, billId.substr(0, 4));
  std::string reversedBill;  // the stock bill that this one reverses
  {
    store::CRecordReader rs;
    rs.Open(db, "select ReverseId from " + prefix + "InvtBills where BillId=?", billId);
    if (rs.RecordCount() > 0) reversedBill = rs.GetString("ReverseId");
  }
  if (!reversedBill.empty() && ExactlyOneRow(db, "select BillId from AccInvtBills where BillId=?", reversedBill)) {
    db.Exec("delete from AccInvtBills where BillId=?", reversedBill);
    return true;
  }
  if (ExactlyOneRow(db, "select BillId from AccInvtBills where ReverseId=?", billId)) {
    db.Exec("delete from AccInvtBills where ReverseId=?", billId);
    return true;
  }
  if (db.Exec("insert into AccInvtBills select * from " + prefix + "InvtBills where BillId=?", billId) != 1)
    return Refuse(message, MSG_BILL_NOT_RESTORED);
  return true;
}

bool KeepStockBill(store::Database& db, const PostingLine& line, std::string& message) {
  const std::string billId = TrimSpaces(line.BillId);
  if (billId.empty()) return true;
  return (line.Flag & wire::VFLAG_BILL) ? RestoreStockBill(db, billId, message) : BookStockBill(db, billId, message);
}

// ---- 2. and 3. the deferred-item and fixed-asset registers ----

void KeepDeferredItem(store::Database& db, const PostingLine& line) {
  const int sign = RegisterSign(line.ActionType);
  store::CRecordReader rs;
  rs.Open(db, "select SumofMoney from DeferredExp where SubId=? and MemberId=?", line.SubId, line.MemberId);
  if (rs.RecordCount() == 0) {
    if (sign == 0) return;
    db.Exec("insert into DeferredExp(SubId,MemberId,SumOfMoney,PreciPeriod) values(?,?,?,0)", line.SubId, line.MemberId,
            text::FromCents(sign * LineCents(line)));
    return;
  }
  const int64_t balance = text::ToCents(rs.GetDouble("SumofMoney")) + sign * LineCents(line);
  if (balance == 0)
    db.Exec("delete from DeferredExp where SubId=? and MemberId=?", line.SubId, line.MemberId);
  else
    db.Exec("update DeferredExp set SumofMoney=? where SubId=? and MemberId=?", text::FromCents(balance), line.SubId,
            line.MemberId);
}

void KeepFixedAsset(store::Database& db, const PostingLine& line) {
  const int sign = RegisterSign(line.ActionType);
  store::CRecordReader rs;
  rs.Open(db, "select Amount,SumofMoney from FixedAssets where SubId=? and MemberId=?", line.SubId, line.MemberId);
  if (rs.RecordCount() == 0) {
    if (sign == 0) return;
    const long long amount = static_cast<long long>(sign) * line.Amount;
    const int64_t cents = sign * LineCents(line);
    const double sum = text::FromCents(cents);
    // The salvage value is one unit's, as the register shows it and the opening balances
    // store it: a bought holding starts with its unit value (one without a count of units is
    // one lot), so that the month-end books nothing until a person sets the salvage.
    const double unitValue = amount != 0 ? text::FromCents(text::DivideCents(cents, amount)) : sum;
    db.Exec(
        "insert into FixedAssets(SubId,MemberId,Amount,SumOfMoney,SalvageValue,PreciPeriod) "
        "values(?,?,?,?,?,0)",
        line.SubId, line.MemberId, amount, sum, unitValue);
    return;
  }
  const long long amount = rs.GetInt64("Amount") + static_cast<long long>(sign) * line.Amount;
  const int64_t sum = text::ToCents(rs.GetDouble("SumofMoney")) + sign * LineCents(line);
  if (amount == 0 && sum == 0)
    db.Exec("delete from FixedAssets where SubId=? and MemberId=?", line.SubId, line.MemberId);
  else
    db.Exec("update FixedAssets set Amount=?,SumofMoney=? where SubId=? and MemberId=?", amount, text::FromCents(sum),
            line.SubId, line.MemberId);
}

// ---- 4. receivable memo items ----

int NewItemStyle(const PostingLine& line) {
  if (line.LedgerId == wire::LEDGER_REVENUE) {
    if (line.SubId == wire::SUBACC_OPERATING_TRANSIT) return wire::RECVITEM_REVENUE_TRANSIT;
    if (line.SubId == wire::SUBACC_GOODS_TRANSIT) return wire::RECVITEM_SALES_TRANSIT;
  }
  return line.MemberId != 0 ? wire::RECVITEM_MEMBER : wire::RECVITEM_BSRL;
}

bool KeepReceivable(store::Database& db, PostingLine& line, std::string& message) {
  const int sign = RegisterSign(line.ActionType) == 0 ? 0 : wire::RecvItemSign(line.LedgerId, line.ActionType);
  long long amount = static_cast<long long>(sign) * line.Amount;
  int64_t sum = sign * LineCents(line);

  bool existing = false;
  if (line.RecvItemId.empty()) {
    if (AllocateId(db, IDKIND_RECVITEM, line.RecvItemId) != 1) return Refuse(message, MSG_NO_RECVITEM_ID);
  } else {
    store::CRecordReader rs;
    rs.Open(db, "select Amount,SumofMoney from Receivables where RecvItemId=?", line.RecvItemId);
    if (rs.RecordCount() == 1) {
      existing = true;
      amount += rs.GetInt64("Amount");
      sum += text::ToCents(rs.GetDouble("SumofMoney"));
    }
  }
  const bool zero = amount == 0 && sum == 0;
  if (existing && zero) {
    db.Exec("delete from Receivables where RecvItemId=?", line.RecvItemId);
  } else if (existing) {
    db.Exec("update Receivables set Amount=?,SumofMoney=? where RecvItemId=?", amount, text::FromCents(sum),
            line.RecvItemId);
  } else if (!zero) {
    db.Exec(
        "insert into Receivables(CountDate,RecvItemId,BsRelationId,MemberId,InventoryId,"
        "Descript,Style,Amount,SumofMoney) values(?,?,?,?,?,?,?,?,?)",
        line.AccDate, line.RecvItemId, line.BsRelationId, line.MemberId, line.InventoryId, line.Descript,
        NewItemStyle(line), amount, text::FromCents(sum));
  }
  return true;
}

// ---- 5. the journal ----

void WriteJournal(store::Database& db, const clock::DateTime& now, const PostingLine& line) {
  db.Exec(
      "insert into Vouchers(VoucherId,TabId,LineId,KeepTime,AccDate,MakerId,BillId,"
      "ServiceDate,Descript,LedgerId,SubId,MemberId,BsRelationId,InventoryId,ActionType,"
      "Amount,SumofMoney,Remark,IsReversed,ReverseId,Flag,RecvItemId) "
      "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?,?,?)",
      line.VoucherId, line.TabId, line.LineId, clock::FormatDateTime(now), line.AccDate, line.MakerId,
      TrimSpaces(line.BillId), line.ServiceDate, line.Descript, line.LedgerId, line.SubId, line.MemberId,
      line.BsRelationId, line.InventoryId, line.ActionType, line.Amount, text::RoundToCents(line.SumofMoney),
      line.Remark, line.ReverseId, line.Flag, line.RecvItemId);
}

// ---- 6. the running balance ----

// The day's figures of one key, in whole cents.
struct DayRow {
  long long rowid = 0;  // 0: the day has no row yet
  long long openAmount = 0, debitAmount = 0, creditAmount = 0;
  int64_t open = 0, debit = 0, credit = 0;
};

// The key columns are compared with a unary + so that the planner seeks by the
// (IdString, CountDate) index and never walks a ledger's rows instead.
constexpr const char* kKeyColumnsMatch =
    " and +LedgerId=? and +SubId=? and +MemberId=? and +BsRelationId=? and +InventoryId=?";

// The key's latest row on or before the day, read by one seek: the day's own row, or the
// row whose closing a new day opens with.
DayRow ReadDayRow(store::Database& db, const SheetKey& key, const std::string& idString, const std::string& day) {
  DayRow row;
  store::Statement latest =
      db.Prepare(std::string("select CountDate,rowid,OpenAmount,OpenSum,DebitAmount,DebitSum,CreditAmount,"
                             "CreditSum,CloseAmount,CloseSum from FinancialSheet where IdString=? and "
                             "CountDate<=?") +
                 kKeyColumnsMatch + " order by CountDate desc limit 1");
  latest.BindAll(idString, day, key.LedgerId, key.SubId, key.MemberId, key.BsRelationId, key.InventoryId);
  if (!latest.Step()) return row;
  if (latest.Text(0) == day) {
    return {latest.Int(1),
            latest.Int(2),
            latest.Int(4),
            latest.Int(6),
            text::ToCents(latest.Double(3)),
            text::ToCents(latest.Double(5)),
            text::ToCents(latest.Double(7))};
  }
  row.openAmount = latest.Int(8);
  row.open = text::ToCents(latest.Double(9));
  return row;
}

void PostRunningBalance(store::Database& db, const PostingLine& line) {
  const SheetKey key = PostingKey(line.LedgerId, line.SubId, line.MemberId, line.BsRelationId, line.InventoryId);
  const std::string idString = key.IdString();
  DayRow row = ReadDayRow(db, key, idString, line.AccDate);
  if (wire::IsDebit(line.ActionType)) {
    row.debitAmount += line.Amount;
    row.debit += LineCents(line);
  } else {
    row.creditAmount += line.Amount;
    row.credit += LineCents(line);
  }
  const long long closeAmount = row.openAmount + row.debitAmount - row.creditAmount;
  const int64_t close = row.open + row.debit - row.credit;
  if (row.rowid != 0) {
    db.Exec(
        "update FinancialSheet set DebitAmount=?,DebitSum=?,CreditAmount=?,CreditSum=?,"
        "CloseAmount=?,CloseSum=? where rowid=?",
        row.debitAmount, text::FromCents(row.debit), row.creditAmount, text::FromCents(row.credit), closeAmount,
        text::FromCents(close), row.rowid);
    return;
  }
  db.Exec(
      "insert into FinancialSheet(CountDate,LedgerId,SubId,MemberId,BsRelationId,"
      "InventoryId,OpenAmount,OpenSum,DebitAmount,DebitSum,CreditAmount,CreditSum,"
      "CloseAmount,CloseSum,IdString) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
      line.AccDate, key.LedgerId, key.SubId, key.MemberId, key.BsRelationId, key.InventoryId, row.openAmount,
      text::FromCents(row.open), row.debitAmount, text::FromCents(row.debit), row.creditAmount,
      text::FromCents(row.credit), closeAmount, text::FromCents(close), idString);
}

// ---- 7. the moving-average cost ----

// The goods' latest closing in every storage area, walking the areas downwards by the
// (InventoryId, LedgerId, SubId, CountDate) index: one seek gives the next area and its
// latest row together. The stock ledger keeps its balances by goods only, so each area
// (sub-account) holds one key of the goods.
void UpdateMovingAverage(store::Database& db, int inventoryId) {
  long long amount = 0;
  int64_t sum = 0;
  long long area = std::numeric_limits<long long>::max();  // above every sub-account
  for (;;) {
    store::Statement next = db.Prepare(
        "select SubId,CloseAmount,CloseSum from FinancialSheet where LedgerId=? and "
        "InventoryId=? and SubId<? order by SubId desc,CountDate desc limit 1");
    next.BindAll(wire::LEDGER_STOCK, inventoryId, area);
    if (!next.Step()) break;
    area = next.Int(0);
    amount += next.Int(1);
    sum += text::ToCents(next.Double(2));
  }
  if (amount == 0) return;  // no cost from a quantity of 0: the last cost stays
  const double cost = text::FromCents(text::DivideCents(sum, amount));
  // A sale at the average cost leaves it where it was; writing the same value back would
  // still put the row's page into the commit, as this SQLite writes every updated page.
  if (db.Exec("update MovAvgCosts set MovAvgCost=? where InventoryId=? and MovAvgCost is not ?", cost, inventoryId,
              cost) > 0)
    return;
  // Goods created after the accounts were established have no row until their stock
  // first moves: it starts with the same average.
  if (!AnyRow(db, "select 1 from MovAvgCosts where InventoryId=?", inventoryId))
    db.Exec("insert into MovAvgCosts(InventoryId,MovAvgCost) values(?,?)", inventoryId, cost);
}

}  // namespace

int PostVoucherLines(store::Database& db, const clock::DateTime& now, PostingLine& line, std::string& message) {
  line.Flag &= 0xFF;
  if (!KeepStockBill(db, line, message)) return 0;
  if (line.Flag & wire::VFLAG_DEFERRED) KeepDeferredItem(db, line);
  if (line.Flag & wire::VFLAG_ASSET) KeepFixedAsset(db, line);
  if ((line.Flag & wire::VFLAG_RECV) && !KeepReceivable(db, line, message)) return 0;
  WriteJournal(db, now, line);
  PostRunningBalance(db, line);
  if (line.LedgerId == wire::LEDGER_STOCK) UpdateMovingAverage(db, line.InventoryId);
  return 1;
}

}  // namespace velk::server
