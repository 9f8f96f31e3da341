// Statements put together from parts in a row, or from a pattern with named tokens ("{close}",
// "%P"): each part or token's text is this server's own, a column name, a condition or an
// archive prefix made by ArchivePrefix, never outside text. Values still reach the statement
// only as bound parameters.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace velk::server {

// The parts one after the other.
std::string Joined(std::initializer_list<std::string_view> parts);

// The pattern with every occurrence of each token replaced by its text, tokens in list order.
std::string Filled(std::string_view pattern,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> tokens);

}  // namespace velk::server
