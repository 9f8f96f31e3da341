// Test helper: a connected pair of sockets over loopback.
#pragma once

#include <gtest/gtest.h>

#include "platform/net/socket.h"

namespace velk::net {

// `client` connected to `server`, the listener's accepted socket.
struct LoopbackPair {
  Listener listener;
  Socket client;
  Socket server;

  LoopbackPair() {
    EXPECT_TRUE(listener.Listen(0, "127.0.0.1"));
    EXPECT_EQ(Socket::Connect("127.0.0.1", listener.port(), 2000, client), IoStatus::Ok);
    EXPECT_EQ(listener.Accept(2000, server), IoStatus::Ok);
  }
};

}  // namespace velk::net
