// The server's assembly and the order in which it opens its ports.
#include "server/core/server_runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/net/socket.h"
#include "server/testing/temp_folder.h"

namespace velk::server {
namespace {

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
    EXPECT_EQ(error.find("notification") == std::string::npos, requestPortHeld) << error;
    EXPECT_FALSE(runtime.running());
    net::Socket probe;
    if (!requestPortHeld) {
      EXPECT_NE(net::Socket::Connect("127.0.0.1", settings.requestPort, 2000, probe), net::IoStatus::Ok);
    }
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace velk::server
