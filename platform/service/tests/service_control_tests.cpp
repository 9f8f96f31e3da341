// Service control against a stand-in systemctl (a script that keeps the unit's state in a
// file and logs its calls): the results of the start-up's and the stop button's operations
// for every state, refusals, slow state changes and the bound on waiting.
#include "platform/service/service_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/service/testing/fake_systemd.h"

namespace velk::service {
namespace {

using service::testing::FakeSystemd;

struct Case {
  const char* name;
  const char* state;   // the unit's state before the call
  const char* marker;  // a marker file of the stand-in ("pending=N" fills it), or ""
  int startResult;     // StartServiceIfStopped
  int stopResult;      // StopServerService
};

// The start-up ends the program only on 1, and the stop button reports nothing; a wrong
// result would end a server that should run, or leave a service running.
TEST(ServiceControlTest, OperationsGiveTheirResultsForEveryState) {
  const std::vector<Case> cases = {
      {"stopped unit", "inactive", "", 1, 0},
      {"failed unit counts as stopped", "failed", "", 1, 0},
      {"running unit", "active", "", 0, 1},
      {"unknown unit", "inactive", "missing", -1, -1},
      {"refused start", "inactive", "refuse-start", -1, 0},
      {"refused stop", "active", "refuse-stop", 0, -1},
      {"pending unit is neither started nor stopped", "inactive", "pending=3", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool start : {true, false}) {
      FakeSystemd systemd;
      systemd.Set("state", c.state);
      const std::string marker = c.marker;
      if (!marker.empty()) {
        const auto eq = marker.find('=');
        systemd.Set(marker.substr(0, eq), eq == std::string::npos ? "" : marker.substr(eq + 1));
      }
      ServiceControl control = systemd.Control();
      EXPECT_EQ(start ? control.StartServiceIfStopped() : control.StopServerService(),
                start ? c.startResult : c.stopResult)
          << (start ? "start" : "stop");
    }
  }
}

// The first query while the unit is pending sees it neither stopped nor running: nothing is
// started; a started unit that takes a while to come up is waited for.
TEST(ServiceControlTest, StartWaitsUntilTheUnitRuns) {
  FakeSystemd systemd;
  ServiceControl control = systemd.Control("kestrune.service", 30000);
  ServiceState state;
  ASSERT_EQ(control.QueryState(state), 0);
  ASSERT_EQ(state, ServiceState::Stopped);
  ASSERT_TRUE(control.RequestStart());
  systemd.Set("pending", "5");
  EXPECT_TRUE(control.WaitFor(ServiceState::Running));
  EXPECT_EQ(systemd.State(), "active");
  const std::vector<std::string> calls = systemd.Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[1], "start --no-block -- kestrune.service");
}

// A unit stuck between states must not hold the caller for ever.
TEST(ServiceControlTest, WaitingEndsAtTheBound) {
  FakeSystemd systemd;
  systemd.Set("state", "inactive");
  systemd.Set("pending", "100000");
  ServiceControl control = systemd.Control();
  EXPECT_FALSE(control.WaitFor(ServiceState::Running));
}

// With no unit configured the server goes on without a service, and nothing is run.
TEST(ServiceControlTest, NoUnitConfiguredCannotBeOpenedAndRunsNothing) {
  FakeSystemd systemd;
  ServiceControl control = systemd.Control("");
  EXPECT_FALSE(control.configured());
  EXPECT_EQ(control.StartServiceIfStopped(), -1);
  EXPECT_EQ(control.StopServerService(), -1);
  EXPECT_FALSE(control.RequestStart());
  EXPECT_TRUE(systemd.Calls().empty());
  ServiceOptions o;
  o.systemctl = "/nonexistent/systemctl";
  EXPECT_EQ(ServiceControl("kestrune.service", o).StartServiceIfStopped(), -1);
}

}  // namespace
}  // namespace velk::service
