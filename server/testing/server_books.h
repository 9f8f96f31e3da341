// Test support: a running test server whose books are open for March 2024 (financial date
// 2024-03-01, the year in Years, opening balances dated kOpeningDate), signed in as the
// administrator; direct access to its database for the rows a test sets up or checks, and
// voucher bodies written as the finance client writes them.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/record_reader.h"
#include "server/core/schema.h"
#include "server/testing/books_fixture.h"
#include "server/testing/test_server.h"
#include "wire/requests.h"
#include "wire/voucher_line.h"

namespace velk::testing {

// A voucher line as the client sends it; TabId 1 and LineId are set by Voucher().
inline wire::VoucherLineFields WireLine(int action, int ledger, int sub, double money, const LineParts& p = {}) {
  wire::VoucherLineFields l = LineOf<wire::VoucherLineFields>("收到货款", action, ledger, sub, money, p);
  l.MakerId = 999;  // the server takes the signed-in member instead
  return l;
}

// The lines numbered 1.. on tab 1, line 0 naming the voucher it reverses (if any).
inline std::vector<wire::VoucherLineFields> Voucher(std::vector<wire::VoucherLineFields> lines,
                                                    const std::string& reverses = "") {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i].TabId = 1;
    lines[i].LineId = static_cast<int>(i) + 1;
    lines[i].ReverseId = reverses;
  }
  return lines;
}

class ServerBooksTest : public ::testing::Test {
 protected:
  ServerBooksTest() = default;
  // The books on a server that has the test's own handlers before the real ones (a
  // stand-in that fails one request, say).
  explicit ServerBooksTest(TestServer::ExtraHandlers extra) : server({}, std::move(extra)) {}

  void SetUp() override {
    WithDb([](store::Database& db) {
      db.Exec("update SystemPara set CurrentAccDate='2024-03-01'");
      db.Exec("insert into Years(TheYear,IsCurrent) values('2024',1)");
    });
    // The session timestamp carries the financial date: sign in again on the new one.
    ASSERT_EQ(server.Login(), 1);
    adminId = IntOf("select MemberId from Members where MemberName='admin'");
  }

  // Runs f on the server's current database while no request runs.
  template <class F>
  void WithDb(F f) {
    const auto lock = server.dba().LockDatabase();
    f(server.dba().current());
  }
  template <class... A>
  void Sql(const std::string& sql, A&&... args) {
    WithDb([&](store::Database& db) { db.Exec(sql, std::forward<A>(args)...); });
  }
  long long IntOf(const std::string& sql) {
    long long v = -1;
    WithDb([&](store::Database& db) {
      store::Statement s = db.Prepare(sql);
      if (s.Step()) v = s.Int(0);
    });
    return v;
  }
  std::string TextOf(const std::string& sql) {
    std::string v;
    WithDb([&](store::Database& db) {
      store::Statement s = db.Prepare(sql);
      if (s.Step()) v = s.Text(0);
    });
    return v;
  }

  void Opening(int ledger, int sub, double money, const LineParts& p = {}) {
    WithDb([&](store::Database& db) { InsertOpening(db, ledger, sub, money, p); });
  }

  RawAnswer Save(const std::vector<wire::VoucherLineFields>& lines) {
    return server.Request(wire::REQ_VOUCHER_SAVE, wire::MakeVoucherBody(lines).value());
  }

  // A closed year's archive: a file with the schema and no rows, and its row in Years.
  void MakeArchive(const std::string& year) {
    WithDb([&](store::Database& db) {
      db.Attach(server.dba().ArchivePath(year), "y" + year, server.dba().settings().dbPassword);
      server::CreateSchema(db, "y" + year, server::SeedRows::kNone);
      db.Detach("y" + year);
      db.Exec("insert into Years(TheYear,IsCurrent) values(?,0)", year);
    });
  }
  // Runs f with the archive attached as "y<year>".
  template <class F>
  void WithArchive(const std::string& year, F f) {
    WithDb([&](store::Database& db) {
      db.Attach(server.dba().ArchivePath(year), "y" + year, server.dba().settings().dbPassword);
      f(db);
      db.Detach("y" + year);
    });
  }

  TestServer server;
  long long adminId = 0;
};

}  // namespace velk::testing
