// Service control against a stand-in systemctl (a script that keeps the unit's state in a
// file and logs its calls): the results of the start-up's and the stop button's operations
// for every state, refusals, slow state changes and the bound on waiting.
#include "platform/service/service_control.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velk::service {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFakeSystemctl = R"sh(#!/bin/sh
dir=$(dirname "$0")
echo "$*" >> "$dir/calls"
case "$1" in
  show)
    if [ -f "$dir/missing" ]; then echo LoadState=not-found; echo ActiveState=inactive; exit 0; fi
    n=$(cat "$dir/pending" 2>/dev/null || echo 0)
    if [ "$n" -gt 0 ]; then
      echo $((n - 1)) > "$dir/pending"; echo LoadState=loaded; echo ActiveState=activating; exit 0
    fi
    echo LoadState=loaded; echo "ActiveState=$(cat "$dir/state")" ;;
  start) [ -f "$dir/refuse" ] && exit 1; echo active > "$dir/state" ;;
  stop) [ -f "$dir/refuse" ] && exit 1; echo inactive > "$dir/state" ;;
esac
)sh";

class FakeSystemd {
 public:
  FakeSystemd() : dir_(fs::temp_directory_path() / ("velk-systemctl-" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "systemctl") << kFakeSystemctl;
    ::chmod((dir_ / "systemctl").c_str(), 0755);
    Set("state", "inactive");
  }
  ~FakeSystemd() { fs::remove_all(dir_); }

  void Set(const std::string& file, const std::string& content) { std::ofstream(dir_ / file) << content << "\n"; }
  std::string State() { return Read("state"); }
  std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    std::istringstream in(Read("calls", true));
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    return calls;
  }
  ServiceControl Control(const std::string& unit = "kestrune.service") {
    ServiceOptions o;
    o.systemctl = (dir_ / "systemctl").string();
    o.pollMs = 10;
    o.waitBoundMs = 500;
    return ServiceControl(unit, o);
  }

 private:
  std::string Read(const std::string& file, bool all = false) {
    std::ifstream in(dir_ / file);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    if (!all && !text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  fs::path dir_;
};

struct Case {
  const char* name;
  const char* state;  // the unit's state before the call
  const char* extra;  // a marker file: "missing", "refuse", "pending=N", or ""
  int startResult;    // StartServiceIfStopped
  int stopResult;     // StopServerService
};

// The start-up ends the program only on 1, and the stop button reports nothing; a wrong
// result would end a server that should run, or leave a service running.
TEST(ServiceControlTest, OperationsGiveTheirResultsForEveryState) {
  const std::vector<Case> cases = {
      {"stopped unit", "inactive", "", 1, 0},
      {"failed unit counts as stopped", "failed", "", 1, 0},
      {"running unit", "active", "", 0, 1},
      {"unknown unit", "inactive", "missing", -1, -1},
      {"refused start or stop", "inactive", "refuse", -1, 0},
      {"refused stop of a running unit", "active", "refuse", 0, -1},
      {"pending unit is neither started nor stopped", "inactive", "pending=3", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool start : {true, false}) {
      FakeSystemd systemd;
      systemd.Set("state", c.state);
      std::string extra = c.extra;
      if (!extra.empty()) {
        const auto eq = extra.find('=');
        systemd.Set(extra.substr(0, eq), eq == std::string::npos ? "" : extra.substr(eq + 1));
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
  ServiceControl control = systemd.Control();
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
