// Books built in the bench's own test server and served by the built `kestrune --headless`
// as a process of its own, as users run it: its memory is its own (ResidentMb), and a
// profiler can be pointed at its pid alone. Header only: each bench is one program.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "server/testing/kestrune_process.h"
#include "server/testing/server_session.h"
#include "server/testing/test_server.h"

namespace velk::bench {

// The resident size (field "VmRSS:") or its high-water mark ("VmHWM:") of a process, in MB.
inline double ResidentMb(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + std::strlen(field), nullptr) / 1024.0;
  }
  return 0;
}

// Takes the books of a test server (stopped here) into a kestrune process and starts it; the
// bench ends when it cannot start. `binary` may name another build of kestrune (an older one,
// to compare).
class ServedBooks {
 public:
  explicit ServedBooks(testing::TestServer& books, const std::string& binary = testing::KestruneBinary())
      : process(binary) {
    books.MarkAccountsEstablished();
    books.Stop();
    std::filesystem::copy(books.dataDir(), process.dataDir(), std::filesystem::copy_options::recursive);
    if (!process.Start()) {
      std::fprintf(stderr, "kestrune did not start: %s\n%s\n", process.lastError().c_str(), process.Output().c_str());
      std::exit(1);
    }
  }

  // The test server's administrator, signed in with the client kind.
  testing::ServerSession SignedIn(char clientKind = '5') const {
    testing::ServerSession session = process.Session("admin", "pw", clientKind);
    if (session.Login() != 1) {
      std::fprintf(stderr, "no sign-in: %s\n", session.lastMessage().c_str());
      std::exit(1);
    }
    return session;
  }

  testing::KestruneProcess process;
};

}  // namespace velk::bench
