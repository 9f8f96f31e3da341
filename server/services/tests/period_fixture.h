// Test support for the books' periods: a signed-in test server on a pinned clock whose
// accounts are not established yet, with the base records and sub-accounts the opening
// balances name; opening balances, establishing and the financial day sent over the
// request protocol as the opening-accounts and finance clients send them; the financial
// date walked day by day with the clock; and the closed year's archive opened beside the
// server for reading.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "server/core/timestamp.h"
#include "server/services/tests/bill_fixture.h"
#include "server/services/tests/sheet_invariants.h"
#include "server/testing/books_builder.h"
#include "server/testing/server_books.h"
#include "wire/opening_records.h"
#include "wire/settlement_records.h"
#include "wire/voucher_line.h"

namespace velk::testing {

// Sub-accounts of the opening balances, besides the storage areas of the bill fixture.
inline constexpr int kCash = 24400001;   // "现金柜" under 1001
inline constexpr int kBank = 24400002;   // "基本户" under 1002
inline constexpr int kRent = 24400003;   // "预付房租" under 1472
inline constexpr int kTruck = 24400004;  // "货车" under 1601

// A set of books that balances: assets 68150.00 against payables 2000.00 and capital
// 66150.00. Goods kGoods lie in two storage areas (10 pieces 100.00 and 30 pieces 200.00,
// an average cost of 7.50), 3 more are held for kRelation in area 1; 5 pieces of kGoods2
// are out with kRelation; the truck loses 90.00 a month for 36 months, the rent 100.00 for
// 12 months.
inline std::vector<OpeningEntry> StandardOpening() {
  using namespace wire;
  return {
      {LEDGER_CASH, kCash, 0, 0, 0, "10000.00"},
      {LEDGER_BANK, kBank, 0, 0, 0, "50000.00"},
      {LEDGER_RECEIVABLE, 0, 0, kRelation, 0, "3000.00"},
      {LEDGER_STOCK, kArea1, 0, 0, kGoods, "100.00", 10},
      {LEDGER_STOCK, kArea2, 0, 0, kGoods, "200.00", 30},
      {LEDGER_CONSIGNED_OUT, kArea1, 0, kRelation, kGoods2, "50.00", 5},
      {LEDGER_CONSIGNED_IN, kArea1, 0, kRelation, kGoods, "0.00", 3},
      {LEDGER_DEFERRED, kRent, kHandler, 0, 0, "1200.00", 0, 12},
      {LEDGER_FIXED_ASSET, kTruck, kHandler, 0, 0, "3600.00", 1, 36, "360.00"},
      {LEDGER_PAYABLE, 0, 0, kRelation, 0, "2000.00"},
      {LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "66150.00"},
  };
}

inline std::string DigitsOf(std::string date) {
  std::erase(date, '-');
  return date;
}

class PeriodTest : public BillTest {
 protected:
  explicit PeriodTest(clock::DateTime start = At(2024, 1, 2), TestServer::ExtraHandlers extra = {})
      : BillTest(start, std::move(extra)) {
    Sql("update SystemPara set IsAccEstablished=0");
    AddSubAccount(wire::LEDGER_CASH, kCash, "现金柜");
    AddSubAccount(wire::LEDGER_BANK, kBank, "基本户");
    AddSubAccount(wire::LEDGER_DEFERRED, kRent, "预付房租");
    AddSubAccount(wire::LEDGER_FIXED_ASSET, kTruck, "货车");
  }

  // ---- requests ----
  RawAnswer AddOpening(const OpeningEntry& e) {
    return server().Request(wire::REQ_OPENING_ADD, OpeningAddBody(e), '4');
  }
  void AddOpenings(const std::vector<OpeningEntry>& entries) {
    for (const OpeningEntry& e : entries) {
      const RawAnswer a = AddOpening(e);
      ASSERT_EQ(a.status, 0) << e.ledger << ": " << a.Message();
    }
  }
  RawAnswer DeleteOpening(const OpeningEntry& e) {
    using B = wire::_OPENING_KEY_BODY;
    Body b(sizeof(B));
    b.Int(VELK_FIELD(B, LedgerId), e.ledger)
        .Int(VELK_FIELD(B, SubId), e.sub)
        .Int(VELK_FIELD(B, MemberId), e.member)
        .Int(VELK_FIELD(B, BsRelationId), e.relation)
        .Int(VELK_FIELD(B, InventoryId), e.goods);
    return server().Request(wire::REQ_OPENING_DELETE, b, '4');
  }
  RawAnswer ListOpening(int ledger) {
    Body b(sizeof(wire::_OPENING_LIST_BODY));
    b.Int(VELK_FIELD(wire::_OPENING_LIST_BODY, LedgerId), ledger);
    return server().Request(wire::REQ_OPENING_LIST, b, '4');
  }
  RawAnswer Establish(const std::string& date) {
    return server().Request(wire::REQ_ESTABLISH_ACCOUNTS, EstablishBody(date), '4');
  }
  // The standard books established on the clock's day; then signed in for the new dates.
  void EstablishStandardBooks(const std::string& date) {
    AddOpenings(StandardOpening());
    const RawAnswer a = Establish(date);
    ASSERT_EQ(a.status, 0) << a.Message();
    ASSERT_EQ(server().Login('5'), 1);
  }

  // 99998; on success the session goes on with the answer's timestamp.
  RawAnswer NextDay() {
    Body b(sizeof(wire::_NEXT_FIN_DAY_BODY));
    b.Int(VELK_FIELD(wire::_NEXT_FIN_DAY_BODY, MemberId), 999);
    const RawAnswer a = server().Request(wire::REQ_NEXT_FIN_DAY, b);
    if (a.status == 1 && a.body.size() == sizeof(wire::_NEXT_FIN_DAY_ANSWER)) {
      using A = wire::_NEXT_FIN_DAY_ANSWER;
      server().timestamp = text::FieldReader(a.body).Raw(offsetof(A, Timestamp), sizeof(A::Timestamp));
    }
    return a;
  }
  // Moves the clock to 09:00 of the next day and the financial date with it.
  void AdvanceDay() {
    clock::DateTime next = clock::AddDays(clock::Now(), 1);
    next.hour = 9;
    next.minute = next.second = 0;
    clock::PinClock(next);
    const RawAnswer a = NextDay();
    ASSERT_EQ(a.status, 1) << AccDate() << ": " << a.Message();
  }
  // A request of the session against a data set ("2024": that closed year).
  RawAnswer RequestIn(const std::string& dataSet, int requestNo, const std::vector<char>& body) {
    wire::RequestHeaderFields f = server().Header(requestNo);
    f.dataSet = dataSet;
    f.bodyLength = static_cast<long long>(body.size());
    return RawRequest(server().requestPort(), f, body);
  }
  RawAnswer SaveVoucher(const std::vector<wire::VoucherLineFields>& lines) {
    return server().Request(wire::REQ_VOUCHER_SAVE, wire::MakeVoucherBody(Voucher(lines)).value());
  }

  // Moves the clock (a request stores it, the day's first) and puts the financial date on
  // the day, signed in anew for the two.
  void SetDates(const std::string& accDate, const clock::DateTime& clockAt) {
    MoveClockTo(clockAt);
    Sql("update SystemPara set CurrentAccDate=?", accDate);
    ASSERT_EQ(server().Login(), 1);
  }
  // The server stopped and started on its folder, then a month-end from the month's last day.
  void MonthEndAfterARestart(const std::string& lastDay) {
    server().Restart();
    clock::DateTime d;
    ASSERT_TRUE(clock::ParseDate(lastDay, d));
    const clock::DateTime next = clock::AddDays(d, 1);
    SetDates(lastDay, At(next.year, next.month, next.day, 8));
    const RawAnswer a = NextDay();
    ASSERT_EQ(a.status, 1) << a.Message();
  }

  // ---- state ----
  std::string AccDate() { return Text("select CurrentAccDate from SystemPara"); }
  std::string ArchivePath(const std::string& year) { return server().dba().ArchivePath(year); }
  bool ArchiveExists(const std::string& year) { return std::filesystem::exists(ArchivePath(year)); }

  // Runs f on the server's current database, or on a closed year's archive opened on a
  // connection of its own, while no request runs.
  template <class F>
  void OnCurrent(F f) {
    const auto lock = server().dba().LockDatabase();
    f(server().dba().current());
  }
  template <class F>
  void OnArchive(const std::string& year, F f) {
    const auto lock = server().dba().LockDatabase();
    store::Database archive;
    archive.Open(ArchivePath(year), server().dba().settings().dbPassword, false);
    f(archive);
  }
};

}  // namespace velk::testing
