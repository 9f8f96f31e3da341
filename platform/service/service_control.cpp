// systemctl as the service control manager:
//   state   systemctl show --property=LoadState --property=ActiveState -- <unit>
//   start   systemctl start --no-block -- <unit>
//   stop    systemctl stop --no-block -- <unit>
// The state is read from "LoadState=" and "ActiveState=" lines. A unit whose LoadState is
// not-found (or empty) cannot be opened. ActiveState active/reloading counts as running,
// inactive/failed as stopped, anything else (activating, deactivating, ...) as pending.
// Starting and stopping do not block in systemctl; the wait for the state that follows is
// ours, polled and bounded.
#include "platform/service/service_control.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "platform/service/run_command.h"

namespace velk::service {
namespace {

std::string PropertyOf(const std::string& output, const std::string& name) {
  std::istringstream lines(output);
  std::string line;
  const std::string prefix = name + "=";
  while (std::getline(lines, line)) {
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  }
  return {};
}

ServiceState StateOf(const std::string& activeState) {
  if (activeState == "active" || activeState == "reloading") return ServiceState::Running;
  if (activeState == "inactive" || activeState == "failed") return ServiceState::Stopped;
  return ServiceState::Pending;
}

}  // namespace

ServiceControl::ServiceControl(std::string unit, ServiceOptions options)
    : m_unit(std::move(unit)), m_options(std::move(options)) {}

int ServiceControl::QueryState(ServiceState& state) {
  if (!configured()) return -1;
  const CommandResult r =
      RunCommand(m_options.systemctl, {"show", "--property=LoadState", "--property=ActiveState", "--", m_unit},
                 m_options.commandTimeoutMs);
  if (!r.Succeeded()) return -1;
  const std::string load = PropertyOf(r.output, "LoadState");
  const std::string active = PropertyOf(r.output, "ActiveState");
  if (load.empty() || load == "not-found" || active.empty()) return -1;
  state = StateOf(active);
  return 0;
}

bool ServiceControl::Systemctl(const char* verb) {
  if (!configured()) return false;
  return RunCommand(m_options.systemctl, {verb, "--no-block", "--", m_unit}, m_options.commandTimeoutMs).Succeeded();
}

bool ServiceControl::RequestStart() { return Systemctl("start"); }

bool ServiceControl::RequestStop() { return Systemctl("stop"); }

bool ServiceControl::WaitFor(ServiceState wanted) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_options.waitBoundMs);
  for (;;) {
    ServiceState state;
    if (QueryState(state) != 0) return false;
    if (state == wanted) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(m_options.pollMs));
  }
}

int ServiceControl::StartServiceIfStopped() {
  ServiceState state;
  if (QueryState(state) != 0) return -1;
  if (state != ServiceState::Stopped) return 0;
  if (!RequestStart()) return -1;
  return WaitFor(ServiceState::Running) ? 1 : 0;
}

int ServiceControl::StopServerService() {
  ServiceState state;
  if (QueryState(state) != 0) return -1;
  if (state != ServiceState::Running) return 0;
  if (!RequestStop()) return -1;
  return WaitFor(ServiceState::Stopped) ? 1 : 0;
}

}  // namespace velk::service
