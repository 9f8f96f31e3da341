// The month-end settlement; the rules are in month_end.h.
#include "server/services/month_end.h"

#include <cstdint>
#include <vector>

#include "platform/text/number.h"
#include "server/core/id_allocator.h"
#include "server/services/financial_sheet.h"
#include "server/services/posting_engine.h"
#include "wire/codes.h"

namespace velk::server {
namespace {

using namespace wire;

constexpr const char* kDepreciation = "固定资产自动折旧";
constexpr const char* kAmortisation = "待摊项目摊销";

// One side of a settlement entry.
struct EntryLine {
  int action;
  SheetKey key;
  double money;
  int flag = 0;
};

class SettlementBook {
 public:
  SettlementBook(store::Database& db, const clock::DateTime& now, int makerId, const std::string& day,
                 std::string& message)
      : db_(db), now_(now), makerId_(makerId), day_(day), message_(message) {}

  // One voucher of the two lines. False with the message when it was not booked.
  bool Post(const char* descript, const EntryLine& first, const EntryLine& second) {
    std::string voucherId;
    if (AllocateId(db_, IDKIND_VCH, voucherId) != 1) {
      message_ = MSG_NO_VOUCHER_NUMBER;
      return false;
    }
    return Book(voucherId, 1, descript, first) && Book(voucherId, 2, descript, second);
  }

  store::Database& db() { return db_; }
  const std::string& day() const { return day_; }

 private:
  bool Book(const std::string& voucherId, int lineId, const char* descript, const EntryLine& e) {
    PostingLine line;
    line.AccDate = day_;
    line.ServiceDate = day_;
    line.VoucherId = voucherId;
    line.TabId = 1;
    line.LineId = lineId;
    line.MakerId = makerId_;
    line.Descript = descript;
    line.LedgerId = e.key.LedgerId;
    line.SubId = e.key.SubId;
    line.MemberId = e.key.MemberId;
    line.BsRelationId = e.key.BsRelationId;
    line.InventoryId = e.key.InventoryId;
    line.ActionType = e.action;
    line.SumofMoney = e.money;
    line.Flag = e.flag;
    return PostVoucherLines(db_, now_, line, message_) == 1;
  }

  store::Database& db_;
  const clock::DateTime& now_;
  int makerId_;
  const std::string& day_;
  std::string& message_;
};

// ---- depreciation and amortisation ----

// A register row that loses a share of its money each month.
struct RegisterRow {
  int subId, memberId;
  std::int64_t share;  // cents
};

// What a fixed asset keeps once depreciated, in cents, when it is above it: its units times
// each unit's salvage value (a holding without a count of units is one lot, whose salvage
// is the whole's). False when it books nothing: its value is at or below that, or one
// unit's value rounded to cents (as the opening balances and the posting engine set the
// salvage from it) is not above the salvage, so that a holding whose salvage is its unit
// value never loses the cent the rounding left; or the product does not fit, which no real
// holding reaches.
bool KeepsLessThanItsValue(std::int64_t money, long long units, std::int64_t unitSalvage, std::int64_t& keeps) {
  const std::int64_t lots = units != 0 ? units : 1;
  if (__builtin_mul_overflow(lots, unitSalvage, &keeps) || money <= keeps) return false;
  return text::DivideCents(money, lots) > unitSalvage;
}

// The month's share of each row: (money - what it keeps) / periods left, divided in whole
// cents and rounded once (a half cent up, text::DivideCents), so that the last period takes
// exactly what is left. A deferred item keeps nothing and is amortised while it has money.
// Rows are read whole before any is booked, since booking changes the register.
std::vector<RegisterRow> Shares(store::Database& db, const char* sql, bool withSalvage) {
  std::vector<RegisterRow> rows;
  store::Statement s = db.Prepare(sql);
  while (s.Step()) {
    const std::int64_t money = text::ToCents(s.Double(2));
    const long long periods = s.Int(3);
    std::int64_t rest = 0;
    const bool due =
        withSalvage ? KeepsLessThanItsValue(money, s.Int(4), text::ToCents(s.Double(5)), rest) : money != 0;
    if (!due || periods <= 0) continue;
    rows.push_back({static_cast<int>(s.Int(0)), static_cast<int>(s.Int(1)), text::DivideCents(money - rest, periods)});
  }
  return rows;
}

// One register's monthly entries: credit the register's ledger with the row's flag, debit
// the expense sub-account of the row's member; then one period less.
struct RegisterPass {
  const char* rowsSql;  // SubId, MemberId, money, periods, units, salvage per unit; in row order
  bool withSalvage;
  int ledger;
  int flag;
  int expenseSub;
  const char* descript;
  const char* periodSql;
};

constexpr RegisterPass kRegisterPasses[] = {
    {"select SubId,MemberId,SumofMoney,PreciPeriod,Amount,SalvageValue from FixedAssets "
     "where PreciPeriod>0 order by rowid",
     true, LEDGER_FIXED_ASSET, VFLAG_ASSET, SUBACC_DEPRECIATION, kDepreciation,
     "update FixedAssets set PreciPeriod=PreciPeriod-1 where SubId=? and MemberId=?"},
    {"select SubId,MemberId,SumofMoney,PreciPeriod,0,0 from DeferredExp "
     "where PreciPeriod>0 order by rowid",
     false, LEDGER_DEFERRED, VFLAG_DEFERRED, SUBACC_AMORTIZATION, kAmortisation,
     "update DeferredExp set PreciPeriod=PreciPeriod-1 where SubId=? and MemberId=?"},
};

bool RunRegisterPass(SettlementBook& book, const RegisterPass& pass) {
  for (const RegisterRow& row : Shares(book.db(), pass.rowsSql, pass.withSalvage)) {
    const double money = text::FromCents(row.share);
    const EntryLine credit{ACTION_CREDIT, {pass.ledger, row.subId, row.memberId, 0, 0}, money, pass.flag};
    const EntryLine debit{ACTION_DEBIT, {LEDGER_EXPENSE, pass.expenseSub, row.memberId, 0, 0}, money};
    if (!book.Post(pass.descript, credit, debit)) return false;
    book.db().Exec(pass.periodSql, row.subId, row.memberId);
  }
  return true;
}

// ---- closing transfers ----

struct ClosingPass {
  int ledger;
  int subId;  // 0: every sub-account
  bool debitSide;
  const char* descript;
};

constexpr ClosingPass kClosingPasses[] = {
    {LEDGER_EXPENSE, 0, true, "月末结转经营管理费用"},
    {LEDGER_TAXES, 0, true, "税金及附加"},
    {LEDGER_FINANCE_COST, 0, true, "月末结转财务费用"},
    {LEDGER_REVENUE, SUBACC_OPERATING, false, "月末结转营业收入"},
    {LEDGER_COST, SUBACC_OPERATING, true, "月末结转营业成本"},
    {LEDGER_REVENUE, SUBACC_GOODS_SALES, false, "月末结转销售收入"},
    {LEDGER_COST, SUBACC_GOODS_SALES, true, "月末结转销售成本"},
    {LEDGER_NONOP_INCOME, 0, false, "月末结转营业外收入"},
    {LEDGER_NONOP_EXPENSE, 0, true, "月末结转营业外成本"},
};

bool RunClosingPass(SettlementBook& book, const ClosingPass& pass) {
  struct Balance {
    SheetKey key;
    double close;
  };
  std::vector<Balance> balances;
  SheetFilter filter;
  filter.LedgerId = pass.ledger;
  filter.SubId = pass.subId;
  ForEachSheetKey(book.db(), "", book.day(), book.day(), filter, [&](const SheetKeyFigures& k) {
    if (text::ToCents(k.figures.CloseSum) != 0) balances.push_back({k.key, k.figures.CloseSum});
  });
  const SheetKey profit{LEDGER_CURRENT_PROFIT, 0, 0, 0, 0};
  for (const Balance& b : balances) {
    // Debit side: credit the key with its balance; credit side: debit it with the negated
    // (positive) balance. Either way the key ends at 0 and the profit of the year takes it.
    const bool ok = pass.debitSide
                        ? book.Post(pass.descript, {ACTION_CREDIT, b.key, b.close}, {ACTION_DEBIT, profit, b.close})
                        : book.Post(pass.descript, {ACTION_DEBIT, b.key, -b.close}, {ACTION_CREDIT, profit, -b.close});
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool SettleMonth(store::Database& db, const clock::DateTime& now, int makerId, const std::string& day,
                 std::string& message) {
  SettlementBook book(db, now, makerId, day, message);
  for (const RegisterPass& pass : kRegisterPasses) {
    if (!RunRegisterPass(book, pass)) return false;
  }
  for (const ClosingPass& pass : kClosingPasses) {
    if (!RunClosingPass(book, pass)) return false;
  }
  return true;
}

}  // namespace velk::server
