// See temp_folder.h.
#include "server/testing/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace velk::testing {

std::string MakeTempFolder(const std::string& stem) {
  // mkdtemp replaces the six X's in place in the string's buffer, so the returned pattern is the
  // made folder's path.
  std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

}  // namespace velk::testing
