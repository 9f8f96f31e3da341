// The multi-descriptor wait and the wake-up event that loops over many connections use.
#include "platform/net/poller.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/net/tests/loopback_pair.h"
#include "platform/net/wake_event.h"

namespace velk::net {
namespace {

using namespace std::chrono_literals;

// A loop waiting on a quiet connection must come out at once when another thread wakes it
// (a stop, a queued notice), and tell which descriptor is ready.
TEST(PollerTest, AWakeEventEndsTheWaitAndOnlyTheReadyDescriptorIsReported) {
  LoopbackPair pair;
  Socket& client = pair.client;
  Socket& server = pair.server;
  WakeEvent wake;
  ASSERT_TRUE(wake.valid());
  EXPECT_FALSE(wake.Signalled());

  Poller poller;
  const std::size_t wakeAt = poller.Add(wake.fd(), true);
  const std::size_t serverAt = poller.Add(server.fd(), true);
  EXPECT_EQ(poller.Wait(Deadline::After(30ms)), IoStatus::Timeout);

  std::thread waker([&] {
    std::this_thread::sleep_for(20ms);
    wake.Signal();
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(poller.Wait(Deadline::After(10s)), IoStatus::Ok);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  waker.join();
  EXPECT_TRUE(poller.Ready(wakeAt));
  EXPECT_FALSE(poller.Ready(serverAt));
  EXPECT_TRUE(wake.Signalled());
  wake.Drain();
  EXPECT_FALSE(wake.Signalled());

  ASSERT_EQ(client.SendAll("z", 1, 1000), IoStatus::Ok);
  EXPECT_EQ(poller.Wait(Deadline::After(10s)), IoStatus::Ok);
  EXPECT_FALSE(poller.Ready(wakeAt));
  EXPECT_TRUE(poller.Ready(serverAt));
}

// A connection that hangs up is ready too: the read that follows says Closed, so a loop
// never keeps a dead peer waiting for its time-out.
TEST(PollerTest, AHangUpCountsAsReady) {
  LoopbackPair pair;
  pair.client.Close();
  Poller poller;
  poller.Add(pair.server.fd(), true);
  EXPECT_EQ(poller.Wait(Deadline::After(10s)), IoStatus::Ok);
  EXPECT_TRUE(poller.Ready(0));
  char b;
  std::size_t got = 0;
  EXPECT_EQ(pair.server.RecvSome(&b, 1, 0, got), IoStatus::Closed);
}

}  // namespace
}  // namespace velk::net
