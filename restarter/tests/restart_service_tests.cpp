// The restarter against a stand-in systemctl: a running unit is stopped and started again,
// a stopped one just started, and every failing step ends it non-zero with a line saying
// which step failed.
#include "restarter/restart_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/service/testing/fake_systemd.h"

namespace velk::restarter {
namespace {

using service::testing::FakeSystemd;

// The whole point: after a run the unit must be running again, whatever it was before.
TEST(RestartServiceTest, StopsTheRunningUnitThenStartsIt) {
  for (const char* before : {"active", "inactive", "failed"}) {
    SCOPED_TRACE(before);
    FakeSystemd systemd;
    systemd.Set("state", before);
    service::ServiceControl control = systemd.Control();
    std::ostringstream err;
    EXPECT_EQ(RestartService(control, err), kRestarted);
    EXPECT_EQ(systemd.State(), "active");
    EXPECT_EQ(err.str(), "");
    const std::vector<std::string> calls = systemd.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "show --property=LoadState --property=ActiveState -- kestrune.service");
    const bool stopped = std::find(calls.begin(), calls.end(), "stop --no-block -- kestrune.service") != calls.end();
    EXPECT_EQ(stopped, std::string(before) == "active");
  }
}

// The old restarter reported success whatever happened; a failed restart must be visible
// to whoever (or whatever script) ran it, and a unit stuck between states must not keep it
// waiting for ever.
TEST(RestartServiceTest, FailingStepEndsNonZeroAndSaysWhich) {
  struct Case {
    const char* marker;  // marker file of the stand-in; "pending=N" fills it with N
    const char* says;
  };
  const std::vector<Case> cases = {
      {"missing", "service kestrune.service cannot be opened"},
      {"refuse-stop", "stopping kestrune.service was refused"},
      {"pending=100000", "kestrune.service did not stop"},
      {"refuse-start", "starting kestrune.service was refused"},
      {"start-hangs", "kestrune.service did not start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    FakeSystemd systemd;
    systemd.Set("state", "active");
    const std::string marker = c.marker;
    const auto eq = marker.find('=');
    systemd.Set(marker.substr(0, eq), eq == std::string::npos ? "" : marker.substr(eq + 1));
    service::ServiceControl control = systemd.Control();
    std::ostringstream err;
    EXPECT_EQ(RestartService(control, err), kStepFailed);
    EXPECT_EQ(err.str(), "restarter: " + std::string(c.says) + "\n");
  }
}

TEST(RestartServiceTest, NoUnitConfiguredSaysSoAndFails) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("velk-restarter-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  EXPECT_EQ(ConfiguredUnit((dir / "kestrune.ini").string()), "");
  std::ofstream(dir / "kestrune.ini") << "[Server]\nServiceUnit=kestrune.service\n";
  EXPECT_EQ(ConfiguredUnit((dir / "kestrune.ini").string()), "kestrune.service");
  std::filesystem::remove_all(dir);

  service::ServiceControl none("");
  std::ostringstream err;
  EXPECT_EQ(RestartService(none, err), kNoUnit);
  EXPECT_NE(err.str().find("no service unit configured"), std::string::npos);
}

}  // namespace
}  // namespace velk::restarter
