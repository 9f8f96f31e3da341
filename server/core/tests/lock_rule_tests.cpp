// The rule of the database lock, held by code: the writer's connection is for work under
// the lock, and a query served on a read snapshot (without it) cannot reach it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/clock/test_time.h"
#include "server/testing/test_server.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

constexpr int kQueryReachingTheWriter = 70051;  // a query: reads through the writer's connection
constexpr int kWriteReachingTheWriter = wire::REQ_BILL_MAKE;

int ReadThroughTheWriter(server::RequestContext& ctx) {
  store::Statement s = ctx.dba.current().Prepare("select count(*) from Years");
  ctx.reply.AppendReplyField(8, s.Step() ? std::to_string(s.Int(0)) : "");
  return 1;
}

void AddHandlers(server::HandlerTable& t) {
  t.Add(kQueryReachingTheWriter, ReadThroughTheWriter);
  t.Add(kWriteReachingTheWriter, ReadThroughTheWriter);
}

// A query handler that used dba.current() instead of ctx.db read the writer's connection
// from a worker without the lock, beside a request at work on it: statements of two threads
// on one connection (which runs without SQLite's own mutex). It is refused (-1); a request
// under the lock still reaches it.
TEST(TheDatabaseLock, AHandlerReachingTheWritersConnectionFromASnapshotFails) {
  clock::PinClock(clock::At(2024, 3, 15, 10));  // the sign-in stores the second: no query writes
  {
    TestServer server(server::ServerSettings{}, AddHandlers);
    const RawAnswer query = server.Request(kQueryReachingTheWriter);
    ASSERT_TRUE(query.ok);
    EXPECT_EQ(query.status, wire::RESULT_SYSTEM_ERROR);
    const RawAnswer write = server.Request(kWriteReachingTheWriter);
    ASSERT_TRUE(write.ok);
    EXPECT_EQ(write.status, 1);
  }
  clock::SetClockForTesting({});
}

}  // namespace
}  // namespace velk::testing
