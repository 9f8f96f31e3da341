// A server with the standard books (standard_books.h) established, ready for a client test:
//
//   EstablishedServer   the real core in the test process (TestServer) on a pinned clock,
//                       for in-process tests (offscreen dialogs driven by the dialog driver)
//   EstablishedProcess  the built kestrune as a process (KestruneProcess) on the system
//                       clock, for a client program run for real or a server that must crash
//
// Both sign the administrator kAdministrator / kAdministratorPassword in as the finance
// client ('5'); admin() is that session, make() a BooksBuilder on it for bills and vouchers,
// books() the ids of what was made. A client's connection record takes the port, user name,
// password and the session's timestamp from them.
//
//   EstablishedServer books;                       // clock pinned at 2024-03-04 09:00
//   BooksBuilder& make = books.make();
//   const auto rows = make.MakeAndVerifyBill({.type = wire::BT_PURCHASE,
//       .relation = books.books().supplier, .handler = books.books().handler,
//       .paymentMode = wire::PAY_ON_ACCOUNT,
//       .rows = {BillLine(wire::ACT_IN, books.books().area1, books.books().goods1, 10, "80.00")}},
//       books.books().keeper);
//   books.MoveClockTo(clock::At(2024, 3, 5));      // a later moment, signed in anew
#pragma once

#include <memory>

#include "platform/clock/test_time.h"
#include "server/testing/books_builder.h"
#include "server/testing/kestrune_process.h"
#include "server/testing/standard_books.h"
#include "server/testing/test_server.h"

namespace velk::testing {

inline constexpr const char* kAdministrator = "admin";
inline constexpr const char* kAdministratorPassword = "pw";

class EstablishedServer {
 public:
  // Pins the clock at `start` (restored to the system clock when the object goes) and
  // establishes the books on its date. `extra`: the test's own handlers before the real
  // ones (a stand-in that fails one request, say), as TestServer takes them.
  explicit EstablishedServer(const clock::DateTime& start = clock::At(2024, 3, 4),
                             TestServer::ExtraHandlers extra = {});
  ~EstablishedServer();
  EstablishedServer(const EstablishedServer&) = delete;
  EstablishedServer& operator=(const EstablishedServer&) = delete;

  TestServer& server() { return *server_; }
  ServerSession& admin() { return *admin_; }
  BooksBuilder& make() { return *make_; }
  const StandardBooks& books() const { return books_; }

  // Moves the pinned clock to a later moment: one request stores the new server time (the
  // first of a new day posts notice 998) and the sessions sign in again for it.
  void MoveClockTo(const clock::DateTime& t);

 private:
  std::unique_ptr<TestServer> server_;
  std::unique_ptr<ServerSession> admin_;
  std::unique_ptr<BooksBuilder> make_;
  StandardBooks books_;
};

class EstablishedProcess {
 public:
  // Gives the administrator a login with `kestrune admin`, starts the server and
  // establishes the books on the start date ("YYYY-MM-DD"; empty: today's date, the server's
  // day; an earlier date leaves room to advance the financial day). ok() tells whether it
  // all passed; a failed step fails the test, the server's output in process().Output().
  explicit EstablishedProcess(const std::string& startDate = "");
  // The same on a clock pinned at `pinnedAt` (KestruneProcess::PinClock), the books
  // established on its day.
  explicit EstablishedProcess(const clock::DateTime& pinnedAt);
  bool ok() const { return ok_; }

  KestruneProcess& process() { return process_; }
  ServerSession& admin() { return admin_; }
  BooksBuilder& make() { return make_; }
  const StandardBooks& books() const { return books_; }

 private:
  void Establish(const std::string& startDate);

  KestruneProcess process_;
  ServerSession admin_;
  BooksBuilder make_;
  StandardBooks books_;
  bool ok_ = false;
};

}  // namespace velk::testing
