// `kestrune admin ...`: the server's administration without a window. argv is the whole
// command line (argv[1] is "admin"); the result is the process's exit status.
#pragma once

namespace velk::server {

int RunAdminCommand(int argc, char** argv);

}  // namespace velk::server
