// The server's assembly and the order in which it opens its ports.
#include "server/core/server_runtime.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "platform/net/socket.h"
#include "server/testing/temp_folder.h"
#include "server/testing/test_server.h"
#include "wire/requests.h"

namespace velk::server {
namespace {

using namespace std::chrono_literals;

// A client that found the notification port open registered and renewed its session at once
// (request 91001) while the request port was not open yet: the renewal failed and the client
// stayed on its old session. The request port opens first: with both ports held by other
// programs the start fails on the request port; with only the notification port held it
// fails on that one and the request port it had opened is closed again.
TEST(ServerRuntimeTest, TheRequestPortOpensBeforeTheNotificationPort) {
  const std::string root = velk::testing::MakeTempFolder("velk-runtime");
  HandlerTable handlers;
  for (const bool requestPortHeld : {true, false}) {
    SCOPED_TRACE(requestPortHeld ? "both ports held" : "the notification port held");
    net::Listener heldRequests, heldNotices;
    ASSERT_TRUE(heldRequests.Listen(0, "127.0.0.1"));
    ASSERT_TRUE(heldNotices.Listen(0, "127.0.0.1"));
    ServerSettings settings;
    settings.dataDir = root + "/data";
    settings.listenAddress = "127.0.0.1";
    settings.requestPort = heldRequests.port();
    settings.notifyPort = heldNotices.port();
    if (!requestPortHeld) heldRequests.Close();  // free for the server
    ServerRuntime runtime(settings, handlers);
    std::string error;
    EXPECT_EQ(runtime.Start(&error), ServerRuntime::StartResult::kListenFailed);
    EXPECT_EQ(error.substr(0, error.find('\n')), MSG_NOT_SERVING) << error;
    EXPECT_EQ(error.find("notification") == std::string::npos, requestPortHeld) << error;
    EXPECT_FALSE(runtime.running());
    net::Socket probe;
    if (!requestPortHeld) {
      EXPECT_NE(net::Socket::Connect("127.0.0.1", settings.requestPort, 2000, probe), net::IoStatus::Ok);
    }
  }
  std::filesystem::remove_all(root);
}

// A commit the stop's grace end comes into, as into a year-end's commit of two files that
// takes seconds: the handler's work, then a commit that waits for the stop to interrupt the
// connection before it goes on.
std::atomic<bool> g_waitAtCommit{false}, g_atCommit{false};

int WaitForTheInterrupt(void* connection) {
  if (!g_waitAtCommit.exchange(false)) return 0;
  g_atCommit = true;
  const auto* db = static_cast<const store::Database*>(connection);
  for (const auto giveUp = std::chrono::steady_clock::now() + 10s;
       !db->interrupted() && std::chrono::steady_clock::now() < giveUp;)
    std::this_thread::sleep_for(1ms);
  return 0;
}

int WriteThenCommitAtTheGraceEnd(RequestContext& ctx) {
  ctx.db.Exec("insert into Years(TheYear,IsCurrent) values('1999',0)");
  g_waitAtCommit = true;
  sqlite3_commit_hook(ctx.db.handle(), WaitForTheInterrupt, &ctx.db);
  return 0;
}

void PrepareNothing(CDBAccess&, store::Database&, const text::FieldReader&, PreparedFiles&) {}

void AddGraceEndHandlers(HandlerTable& t) {
  t.Add(wire::REQ_BILL_VERIFY, WriteThenCommitAtTheGraceEnd);
  t.Add(wire::REQ_NEXT_FIN_DAY, WriteThenCommitAtTheGraceEnd, PrepareNothing);  // a road apart, as a year-end's
}

// Work still at its commit when the stop's grace ended committed (the interrupt comes too
// late for a commit under way; seen 2.3 s into a year-end of 60,000 vouchers), and its
// client got no answer, as if it had been rolled back. It is answered with what it did, on
// the group's road and on a road apart alike.
TEST(ServerRuntimeStop, WorkThatCommitsAfterTheGraceEndedIsAnswered) {
  for (const int request : {wire::REQ_BILL_VERIFY, wire::REQ_NEXT_FIN_DAY}) {
    SCOPED_TRACE(request);
    ServerSettings settings;
    settings.stopGraceMs = 200;
    velk::testing::TestServer server(settings, AddGraceEndHandlers);
    g_atCommit = false;
    std::future<velk::testing::RawAnswer> answered =
        std::async(std::launch::async, [&] { return server.Request(request); });
    for (const auto giveUp = std::chrono::steady_clock::now() + 10s;
         !g_atCommit && std::chrono::steady_clock::now() < giveUp;)
      std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(g_atCommit);
    server.Stop();
    const velk::testing::RawAnswer a = answered.get();
    server.Restart();
    int committed = -1;
    {
      const auto lock = server.dba().LockDatabase();
      store::Statement s = server.dba().current().Prepare("select count(*) from Years where TheYear='1999'");
      if (s.Step()) committed = static_cast<int>(s.Int(0));
    }
    EXPECT_EQ(committed, 1);
    ASSERT_TRUE(a.ok) << "the client got no answer";
    EXPECT_EQ(a.status, 0) << a.Message();
  }
}

}  // namespace
}  // namespace velk::server
