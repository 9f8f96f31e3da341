// A bench program's own command-line options, taken off the command line before Google
// Benchmark reads the rest. Header only: each bench is one program.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velk::bench {

// "--name=VALUE" (a name that ends in '='), or a flag "--name" matched whole; `take` gets
// the VALUE (nothing for a flag).
struct Option {
  std::string_view name;
  std::function<void(const std::string& value)> take;
};

// Takes the options off the command line; the rest is Google Benchmark's.
inline void TakeOptions(int& argc, char** argv, const std::vector<Option>& options) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto own = std::find_if(options.begin(), options.end(), [arg](const Option& o) {
      return o.name.ends_with('=') ? arg.starts_with(o.name) : arg == o.name;
    });
    if (own == options.end())
      argv[kept++] = argv[i];
    else
      own->take(std::string(arg.substr(own->name.size())));
  }
  argc = kept;
}

// "--name=N" into `value`, never below `least`.
inline Option NumberOption(std::string_view name, int& value, int least) {
  return {name, [&value, least](const std::string& text) { value = std::max(least, std::atoi(text.c_str())); }};
}

// "--kestrune=PATH": another build of the server, to compare.
inline Option KestruneOption(std::string& path) {
  return {"--kestrune=", [&path](const std::string& text) { path = text; }};
}

}  // namespace velk::bench
