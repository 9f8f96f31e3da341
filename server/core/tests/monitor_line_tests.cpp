// The two lines the server shows: the request monitor line and the status line.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/clock/test_time.h"
#include "server/core/request_server.h"
#include "server/core/server_status.h"
#include "wire/request_header.h"

namespace velk::server {
namespace {

using clock::At;

// Zero bytes show as "|", the check byte is not shown, and the password never appears:
// all 20 of its bytes are masked whatever its length.
TEST(MonitorLine, ShowsTheHeaderWithZerosAsBarsAndThePasswordMasked) {
  wire::RequestHeaderFields f;
  f.identity = "ABCDEF";
  f.clientKind = '5';
  f.userName = "李";
  f.password = "pw";
  f.requestNo = 90241;
  const wire::_REQUEST_HEADER h = wire::MakeRequestHeader(f, 0x5A);
  unsigned char raw[126];
  std::memcpy(raw, &h, sizeof raw);

  const std::string expected = "20240105 08:09:03 收到请求包：[ABCDEF|5||||||李" + std::string(51 - 2, '|') +
                               std::string(20, '*') + std::string(1 + 17 + 5, '|') + "90241|0" + std::string(10, '|') +
                               "]";
  EXPECT_EQ(FormatMonitorLine(At(2024, 1, 5, 8, 9, 3), raw), expected);
}

TEST(StatusLine, NamesTheClockOrDatabaseState) {
  const clock::DateTime t = At(2024, 3, 7, 9, 5, 59);
  EXPECT_EQ(FormatStatusLine(0, t), "2024年03月07日 09时05分 [时钟正常] ");
  EXPECT_EQ(FormatStatusLine(-2, t), "2024年03月07日 09时05分 [数据库异常] ");
  EXPECT_EQ(FormatStatusLine(-101, t), "2024年03月07日 09时05分 [时钟异常]");
}

}  // namespace
}  // namespace velk::server
