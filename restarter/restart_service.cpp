// Stop, wait, start, wait: see restart_service.h.
#include "restarter/restart_service.h"

#include "platform/ini/ini_file.h"

namespace velk::restarter {

using service::ServiceState;

std::string ConfiguredUnit(const std::string& iniPath) {
  return ini::IniFile(iniPath).GetString("Server", "ServiceUnit", "");
}

int RestartService(service::ServiceControl& control, std::ostream& err) {
  if (!control.configured()) {
    err << "restarter: no service unit configured (ServiceUnit in [Server] of kestrune.ini)\n";
    return kNoUnit;
  }
  const std::string& unit = control.unit();
  ServiceState state;
  // A nonzero result means the unit could not be queried, so `state` is only read after this
  // returns zero.
  if (control.QueryState(state) != 0) {
    err << "restarter: service " << unit << " cannot be opened\n";
    return kStepFailed;
  }
  // Any state other than Stopped, including one part-way through a change, is first stopped and
  // waited out, so the start below always begins from a stopped unit.
  if (state != ServiceState::Stopped) {
    if (!control.RequestStop()) {
      err << "restarter: stopping " << unit << " was refused\n";
      return kStepFailed;
    }
    if (!control.WaitFor(ServiceState::Stopped)) {
      err << "restarter: " << unit << " did not stop\n";
      return kStepFailed;
    }
  }
  if (!control.RequestStart()) {
    err << "restarter: starting " << unit << " was refused\n";
    return kStepFailed;
  }
  // An accepted start request is not enough for kRestarted; the unit must also reach Running
  // within the wait.
  if (!control.WaitFor(ServiceState::Running)) {
    err << "restarter: " << unit << " did not start\n";
    return kStepFailed;
  }
  return kRestarted;
}

}  // namespace velk::restarter
