// Test support: a set of books in a temporary keyed database with the server's schema,
// opened the way establishing the accounts leaves them (one row per opening balance dated
// kOpeningDate, opening = closing), and vouchers posted line by line through the engine,
// each voucher in its own transaction as a request would.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/database.h"
#include "platform/store/record_reader.h"
#include "platform/text/number.h"
#include "server/core/schema.h"
#include "server/services/posting_engine.h"
#include "server/testing/temp_folder.h"
#include "wire/codes.h"

namespace velk::testing {

inline constexpr const char* kOpeningDate = "2024-01-01";
inline constexpr int kDebit = wire::ACTION_DEBIT;
inline constexpr int kCredit = wire::ACTION_CREDIT;

// What a line carries besides its side, ledger, sub-account and money.
struct LineParts {
  int member = 0;
  int relation = 0;
  int goods = 0;
  int amount = 0;
  int flag = 0;
  std::string bill = {};  // initialised, so a designated list may leave it out
  std::string recvItem = {};
};

// A line of either form (the engine's PostingLine, the wire's VoucherLineFields: the same
// field names) dated 2024-03-01 with the summary.
template <class L>
L LineOf(const char* descript, int action, int ledger, int sub, double money, const LineParts& p) {
  L l;
  l.ServiceDate = "2024-03-01";
  l.Descript = descript;
  l.LedgerId = ledger;
  l.SubId = sub;
  l.MemberId = p.member;
  l.BsRelationId = p.relation;
  l.InventoryId = p.goods;
  l.ActionType = action;
  l.Amount = p.amount;
  l.SumofMoney = money;
  l.Flag = p.flag;
  l.BillId = p.bill;
  l.RecvItemId = p.recvItem;
  return l;
}

inline server::PostingLine Line(int action, int ledger, int sub, double money, const LineParts& p = {}) {
  return LineOf<server::PostingLine>("测试", action, ledger, sub, money, p);
}

// The mirror line that reverses a posted one: the other side, the same parts, a stock bill
// given back instead of booked.
inline server::PostingLine Reversing(server::PostingLine l) {
  l.ActionType = l.ActionType == kDebit ? kCredit : kDebit;
  if (!l.BillId.empty()) l.Flag |= wire::VFLAG_BILL;
  return l;
}

// An opening balance as establishing writes it (money and quantity already signed): one
// row dated kOpeningDate whose opening and closing are the balance.
inline void InsertOpening(store::Database& db, int ledger, int sub, double money, const LineParts& p = {}) {
  db.Exec(
      "insert into FinancialSheet(CountDate,LedgerId,SubId,MemberId,BsRelationId,"
      "InventoryId,OpenAmount,OpenSum,DebitAmount,DebitSum,CreditAmount,CreditSum,"
      "CloseAmount,CloseSum,IdString) values(?,?,?,?,?,?,?,?,0,0,0,0,?,?,?)",
      kOpeningDate, ledger, sub, p.member, p.relation, p.goods, p.amount, money, p.amount, money,
      wire::FinancialSheetKey(ledger, sub, p.member, p.relation, p.goods));
}

class BooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempFolder("velk-books");
    db.Open((dir_ / "Current.db").string(), "books-key", true);
    server::CreateSchema(db);
    db.Exec(
        "insert into SystemPara(CreateTime,CurrentSystemTime,IsAccEstablished,CurrentAccDate) "
        "values('2024-01-01 08:00:00','2024-03-01 08:00:00',1,'2024-03-01')");
    db.Exec("insert into Years(TheYear,IsCurrent) values('2024',1)");
  }
  void TearDown() override {
    db.Close();
    std::filesystem::remove_all(dir_);
  }

  void Opening(int ledger, int sub, double money, const LineParts& p = {}) { InsertOpening(db, ledger, sub, money, p); }

  // A verified stock bill row waiting in the queue (and kept in InvtBills).
  void WaitingBill(const std::string& billId, const std::string& reverseId = "") {
    for (const char* table : {"InvtBills", "AccInvtBills"}) {
      db.Exec(std::string("insert into ") + table +
                  "(BillId,BusinessType,ActionType,SubId,InvtId,Amount,SumofMoney,ReverseId,"
                  "IsReversed) values(?,1,1,11,501,5,60,?,0)",
              billId, reverseId);
    }
  }

  // Posts the lines as one voucher on the day. "" when every line was booked (committed);
  // else the engine's message (rolled back).
  std::string Post(const std::string& day, std::vector<server::PostingLine> lines) {
    const std::string voucherId = "202403" + Serial(++vouchers_);
    db.Begin();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      server::PostingLine& l = lines[i];
      l.AccDate = day;
      l.VoucherId = voucherId;
      l.TabId = 1;
      l.LineId = static_cast<int>(i) + 1;
      std::string message;
      if (server::PostVoucherLines(db, now, l, message) != 1) {
        db.Rollback();
        return message;
      }
    }
    db.Commit();
    posted = lines;
    return "";
  }

  int CountRows(const std::string& sql) {
    store::Statement s = db.Prepare(sql);
    return s.Step() ? static_cast<int>(s.Int(0)) : -1;
  }
  double MoneyOf(const std::string& sql) {
    store::Statement s = db.Prepare(sql);
    return s.Step() ? s.Double(0) : -1;
  }

  static std::string Serial(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06d", n);
    return buf;
  }

  store::Database db;
  clock::DateTime now{2024, 3, 1, 9, 30, 0};
  std::vector<server::PostingLine> posted;  // the lines of the last booked voucher

 private:
  std::filesystem::path dir_;
  int vouchers_ = 0;
};

}  // namespace velk::testing
