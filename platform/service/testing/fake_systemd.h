// A stand-in for systemctl in tests: a shell script in a temporary folder that keeps one
// unit's ActiveState in the file "state" and appends each call's arguments to "calls".
// Marker files change its behaviour:
//   missing       the unit is unknown (LoadState=not-found)
//   refuse-start  "start" fails; refuse-stop: "stop" fails
//   start-hangs   "start" leaves the unit "activating" for good
//   pending       holds a number N: the next N state queries answer "activating"
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/service/service_control.h"

namespace velk::service::testing {

inline constexpr const char* kFakeSystemctl = R"sh(#!/bin/sh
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
  start)
    [ -f "$dir/refuse-start" ] && exit 1
    if [ -f "$dir/start-hangs" ]; then echo activating > "$dir/state"; else echo active > "$dir/state"; fi ;;
  stop) [ -f "$dir/refuse-stop" ] && exit 1; echo inactive > "$dir/state" ;;
esac
)sh";

class FakeSystemd {
 public:
  FakeSystemd()
      : dir_(std::filesystem::temp_directory_path() /
             ("velk-systemctl-" + std::to_string(::getpid()) + "-" + std::to_string(Serial()++))) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "systemctl") << kFakeSystemctl;
    ::chmod((dir_ / "systemctl").c_str(), 0755);
    Set("state", "inactive");
  }
  ~FakeSystemd() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  FakeSystemd(const FakeSystemd&) = delete;
  FakeSystemd& operator=(const FakeSystemd&) = delete;

  void Set(const std::string& file, const std::string& content = "") { std::ofstream(dir_ / file) << content << "\n"; }
  std::string State() const {
    std::string s = Read("state");
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    std::istringstream in(Read("calls"));
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    return calls;
  }
  // The bound is short so that tests of a unit stuck between states end soon; a test that
  // waits for a unit to come up after several queries gives a long one, since each query
  // runs a shell script and a loaded machine may take far more than the short bound for a few.
  ServiceOptions Options(int waitBoundMs = 500) const {
    ServiceOptions o;
    o.systemctl = (dir_ / "systemctl").string();
    o.pollMs = 10;
    o.waitBoundMs = waitBoundMs;
    return o;
  }
  ServiceControl Control(const std::string& unit = "kestrune.service", int waitBoundMs = 500) const {
    return ServiceControl(unit, Options(waitBoundMs));
  }

 private:
  static int& Serial() {
    static int n = 0;
    return n;
  }
  std::string Read(const std::string& file) const {
    std::ifstream in(dir_ / file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir_;
};

}  // namespace velk::service::testing
