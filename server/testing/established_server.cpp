// See established_server.h.
#include "server/testing/established_server.h"

#include <gtest/gtest.h>

#include <utility>

#include "wire/requests.h"

namespace velk::testing {
EstablishedServer::EstablishedServer(const clock::DateTime& start, TestServer::ExtraHandlers extra) {
  // Pinned before the server starts: the database is made, and first signed in, at `start`.
  clock::PinClock(start);
  server_ = std::make_unique<TestServer>(server::ServerSettings{}, std::move(extra));
  // Each step adds a failure but goes on, so one failed step reports the later ones too.
  if (!server_->SignInAsAdministrator(kAdministrator, kAdministratorPassword))
    ADD_FAILURE() << "the test server signs no administrator in";
  // A second connection to the same server, signed in with the same administrator credentials.
  admin_ = std::make_unique<ServerSession>(server_->requestPort(), kAdministrator, kAdministratorPassword, '4');
  if (admin_->Login() != 1) ADD_FAILURE() << "administrator login: " << admin_->lastMessage();
  // make_ keeps a reference to *admin_, which is why the destructor resets it first.
  make_ = std::make_unique<BooksBuilder>(*admin_);
  books_ = MakeStandardBooks(*admin_, clock::FormatDate(start));
  // The server's own session, which TestServer::Request uses, on the new dates too.
  EXPECT_EQ(server_->Login('5'), 1);
  // Leaves the test only the notices its own requests cause.
  server_->ClearNotices();
}

EstablishedServer::~EstablishedServer() {
  // Torn down in the reverse of their dependencies: the builder on the session, the session on the
  // server; the clock is restored only after the server has stopped.
  make_.reset();
  admin_.reset();
  server_.reset();
  clock::SetClockForTesting({});
}

void EstablishedServer::MoveClockTo(const clock::DateTime& t) {
  clock::PinClock(t);
  admin_->Request(wire::REQ_YEAR_LIST);
  // The sessions sign in again once the new time is stored, so their timestamps follow the moved
  // clock.
  EXPECT_EQ(admin_->Login(), 1) << admin_->lastMessage();
  EXPECT_EQ(server_->Login('5'), 1);
  server_->ClearNotices();
}

EstablishedProcess::EstablishedProcess(const std::string& startDate)
    : admin_(0, kAdministrator, kAdministratorPassword, '4'), make_(admin_) {
  Establish(startDate);
}

EstablishedProcess::EstablishedProcess(const clock::DateTime& pinnedAt)
    : admin_(0, kAdministrator, kAdministratorPassword, '4'), make_(admin_) {
  // Pinned before Establish, so the books are made on the pinned day.
  process_.PinClock(pinnedAt);
  Establish(process_.Today());
}

void EstablishedProcess::Establish(const std::string& startDate) {
  // The administrator is added before Start; when this fails the server's output goes into the
  // failure message.
  if (!process_.AddAdministrator(kAdministrator, kAdministratorPassword) || !process_.Start()) {
    ADD_FAILURE() << process_.lastError() << "\n" << process_.Output();
    return;
  }
  admin_.SetPort(process_.requestPort());
  if (admin_.Login() != 1) {
    ADD_FAILURE() << "administrator login: " << admin_.lastMessage();
    return;
  }
  books_ = MakeStandardBooks(admin_, startDate.empty() ? SystemToday() : startDate);
  // HasFailure counts every failure of the test so far, including those before this object was
  // built.
  ok_ = !books_.startDate.empty() && !::testing::Test::HasFailure();
}

}  // namespace velk::testing
