// Stand-in until the administration operations exist: says so and fails.
#include "server/app/admin_command.h"

#include <cstdio>

namespace velk::server {

int RunAdminCommand(int, char**) {
  std::fputs("administration command not available\n", stderr);
  return 2;
}

}  // namespace velk::server
