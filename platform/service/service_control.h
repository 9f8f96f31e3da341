// Control of the server's system service: a systemd unit named by the setting ServiceUnit,
// driven through systemctl (an absolute path and an argument list, never a shell). Every
// systemctl call and every wait for a state is bounded. With no unit configured, or a unit
// that systemd does not know, or no systemd at all, the service "cannot be opened" (-1) and
// the caller goes on without it.
//
// Results of the two operations the server uses:
//   StartServiceIfStopped  1 the unit was stopped, has been started and was seen running;
//                          0 it was not stopped, or was started but a later query failed or
//                            it was not running within the bound;
//                         -1 cannot be opened, the first query failed, or the start was
//                            refused.
//   StopServerService      1 the unit was running and has been seen stopped;
//                          0 it was not running, or a query failed while waiting, or it was
//                            not stopped within the bound;
//                         -1 cannot be opened, the first query failed, or the stop was
//                            refused.
#pragma once

#include <string>

namespace velk::service {

enum class ServiceState { Stopped, Running, Pending };

struct ServiceOptions {
  std::string systemctl = "/usr/bin/systemctl";
  int commandTimeoutMs = 10000;  // one systemctl call
  int pollMs = 200;              // between two state queries while waiting
  int waitBoundMs = 30000;       // a state change must be seen within this
};

class ServiceControl {
 public:
  explicit ServiceControl(std::string unit, ServiceOptions options = {});

  bool configured() const { return !m_unit.empty(); }
  const std::string& unit() const { return m_unit; }

  int StartServiceIfStopped();
  int StopServerService();

  // The steps the operations are made of (the restarter uses them directly).
  // 0 with the state read; -1 when the unit cannot be opened or its state cannot be read.
  int QueryState(ServiceState& state);
  bool RequestStart();  // false: refused (or systemctl failed)
  bool RequestStop();
  // Waits until the unit is in `wanted`; false when a query fails or the bound passes.
  bool WaitFor(ServiceState wanted);

 private:
  bool Systemctl(const char* verb);

  std::string m_unit;
  ServiceOptions m_options;
};

}  // namespace velk::service
