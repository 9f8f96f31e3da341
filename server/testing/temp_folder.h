// Temporary folders for tests: each test gets a fresh, empty folder of its own under the
// system's temporary folder, so runs in parallel never share files.
#pragma once

#include <string>

namespace velk::testing {

// Makes "<temp>/<stem>-XXXXXX" and returns its path; throws std::runtime_error when no
// folder can be made (the test then fails before it starts).
std::string MakeTempFolder(const std::string& stem = "velk-test");

}  // namespace velk::testing
