// Books of any size written straight into a test server's year: the Vouchers rows of the
// vouchers given, and the FinancialSheet day rows the posting engine would have left for
// them (one row per key and day, each day opening with the key's previous closing). Tens of
// thousands of vouchers a second, where posting them one line at a time through the engine
// would take minutes at the sizes the benches need. The indexes are dropped while the rows
// go in and made again afterwards, so whatever indexes the schema holds are the ones
// measured. Header only: each bench is one program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/store/database.h"
#include "server/services/financial_sheet.h"
#include "wire/codes.h"

namespace velk::bench {

struct JournalLine {
  int ledger = 0, sub = 0, member = 0, relation = 0, goods = 0;
  int action = wire::ACTION_DEBIT;
  int amount = 0;
  std::int64_t cents = 0;
  const char* descript = "";
};

class DirectBooks {
 public:
  // A voucher dated `day` ("YYYY-MM-DD"), numbered after the vouchers of its month so far.
  void Voucher(const std::string& day, const std::vector<JournalLine>& lines) {
    const std::string month = day.substr(0, 4) + day.substr(5, 2);
    char id[16];
    std::snprintf(id, sizeof id, "%s%06d", month.c_str(), ++serials_[month]);
    vouchers_.push_back({day, id, lines});
  }

  // The key's balance before its first voucher: a row on `day` that opens and closes with
  // the line's amount and money (a debit balance; a credit line gives a credit balance), as
  // establishing the accounts leaves it. At most one per key, on or before its first voucher.
  void Opening(const std::string& day, const JournalLine& l) {
    const int sign = wire::IsDebit(l.action) ? 1 : -1;
    const server::SheetKey key = server::PostingKey(l.ledger, l.sub, l.member, l.relation, l.goods);
    DayFigures& f = days_[{key.IdString(), day}];
    keys_.emplace(key.IdString(), key);
    f.opens = true;
    f.openAmount = sign * l.amount;
    f.open = sign * l.cents;
  }

  // Writes every voucher and the running balances in one transaction, on a large cache that
  // the connection gives back afterwards for the size it had: the writer's connection also
  // serves the queries that take the serial road.
  void WriteTo(store::Database& db) {
    const long long cacheSize = [&] {
      store::Statement s = db.Prepare("PRAGMA cache_size");
      return s.Step() ? s.Int(0) : -2000LL;
    }();
    db.ExecScript("PRAGMA cache_size=-262144");
    db.Begin();
    const std::vector<std::string> indexes = DropIndexes(db);
    WriteVouchers(db);
    WriteSheet(db);
    for (const std::string& sql : indexes) db.ExecScript(sql);
    db.Commit();
    db.ExecScript("PRAGMA cache_size=" + std::to_string(cacheSize));
  }

 private:
  struct Entry {
    std::string day, id;
    std::vector<JournalLine> lines;
  };
  struct DayFigures {
    long long debitAmount = 0, creditAmount = 0;
    std::int64_t debit = 0, credit = 0;
    bool opens = false;  // the key's first row, with a balance of its own
    long long openAmount = 0;
    std::int64_t open = 0;
  };
  using SheetDay = std::tuple<std::string, std::string>;  // IdString, day

  static std::vector<std::string> DropIndexes(store::Database& db) {
    std::vector<std::string> made, names;
    {
      store::Statement s = db.Prepare(
          "select name,sql from sqlite_master where type='index' and sql is not null and "
          "tbl_name in ('Vouchers','FinancialSheet')");
      while (s.Step()) {
        names.push_back(s.Text(0));
        made.push_back(s.Text(1));
      }
    }
    for (const std::string& name : names) db.ExecScript("DROP INDEX " + name);
    return made;
  }

  void WriteVouchers(store::Database& db) {
    for (const Entry& v : vouchers_) {
      int lineId = 0;
      for (const JournalLine& l : v.lines) {
        db.Exec(
            "insert into Vouchers(VoucherId,TabId,LineId,KeepTime,AccDate,MakerId,BillId,"
            "ServiceDate,Descript,LedgerId,SubId,MemberId,BsRelationId,InventoryId,"
            "ActionType,Amount,SumofMoney,Remark,IsReversed,ReverseId,Flag,RecvItemId) "
            "values(?,1,?,?,?,0,'',?,?,?,?,?,?,?,?,?,?,'',0,'',0,'')",
            v.id, ++lineId, v.day + " 09:00:00", v.day, v.day, l.descript, l.ledger, l.sub, l.member, l.relation,
            l.goods, l.action, l.amount, static_cast<double>(l.cents) / 100.0);
        const server::SheetKey key = server::PostingKey(l.ledger, l.sub, l.member, l.relation, l.goods);
        DayFigures& f = days_[{key.IdString(), v.day}];
        keys_.emplace(key.IdString(), key);
        if (wire::IsDebit(l.action)) {
          f.debitAmount += l.amount;
          f.debit += l.cents;
        } else {
          f.creditAmount += l.amount;
          f.credit += l.cents;
        }
      }
    }
  }

  // The days of each key in order, each opening with the closing before it.
  void WriteSheet(store::Database& db) {
    std::string key;
    long long amount = 0;
    std::int64_t money = 0;
    for (const auto& [at, f] : days_) {
      const auto& [idString, day] = at;
      if (idString != key) {
        key = idString;
        amount = f.openAmount;
        money = f.open;
      }
      const long long closeAmount = amount + f.debitAmount - f.creditAmount;
      const std::int64_t close = money + f.debit - f.credit;
      const server::SheetKey& k = keys_.at(idString);
      db.Exec(
          "insert into FinancialSheet(CountDate,LedgerId,SubId,MemberId,BsRelationId,"
          "InventoryId,OpenAmount,OpenSum,DebitAmount,DebitSum,CreditAmount,CreditSum,"
          "CloseAmount,CloseSum,IdString) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
          day, k.LedgerId, k.SubId, k.MemberId, k.BsRelationId, k.InventoryId, amount, Money(money), f.debitAmount,
          Money(f.debit), f.creditAmount, Money(f.credit), closeAmount, Money(close), idString);
      amount = closeAmount;
      money = close;
    }
  }

  static double Money(std::int64_t cents) { return static_cast<double>(cents) / 100.0; }

  std::vector<Entry> vouchers_;
  std::map<std::string, int> serials_;
  std::map<SheetDay, DayFigures> days_;
  std::map<std::string, server::SheetKey> keys_;
};

}  // namespace velk::bench
