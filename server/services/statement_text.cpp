// Statements from patterns; see statement_text.h.
#include "server/services/statement_text.h"

namespace velk::server {

std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (std::string_view p : parts) s += p;
  return s;
}

std::string Filled(std::string_view pattern,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> tokens) {
  std::string s(pattern);
  for (const auto& [token, text] : tokens) {
    if (token.empty()) continue;
    // Searching on after the inserted text, so a text that holds its token ends the loop.
    for (std::size_t at = s.find(token); at != std::string::npos; at = s.find(token, at + text.size()))
      s.replace(at, token.size(), text);
  }
  return s;
}

}  // namespace velk::server
