// The restarter's one job: stop the server's unit, wait until it has stopped, start it and
// wait until it runs. Each step is bounded; the first step that fails ends the run with a
// line on `err` naming it. A unit that was not running is simply started.
//
// Exit codes: 0 restarted; 1 a step failed; 2 no unit configured.
#pragma once

#include <ostream>
#include <string>

#include "platform/service/service_control.h"

namespace velk::restarter {

inline constexpr int kRestarted = 0;
inline constexpr int kStepFailed = 1;
inline constexpr int kNoUnit = 2;

// The unit named by ServiceUnit in [Server] of the settings file (empty when none).
std::string ConfiguredUnit(const std::string& iniPath = "kestrune.ini");

int RestartService(service::ServiceControl& control, std::ostream& err);

}  // namespace velk::restarter
