// Whether a program runs on this machine, by a scan of /proc: a process counts when the
// file name of its executable (the last part of /proc/<pid>/exe, or of its first argument
// where the executable link cannot be read, as for other users' processes) equals `name`
// byte for byte, case-sensitive. A process list that cannot be read counts as "not running".
#pragma once

#include <string>

namespace velk::service {

bool IsProcessRunning(const std::string& name, const std::string& procRoot = "/proc");

}  // namespace velk::service
