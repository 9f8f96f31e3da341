// Quantities as the clients read them from what a user types: a whole number, written
// "[-]digits" (white space around it does not count), within the 32-bit range of every quantity
// field of the wire. A text that is not wholly one ("1.5", "1e3", "12abc") is no quantity,
// never the number at its start. Quantities are shown with text::FormatInt.
#pragma once

#include <optional>
#include <string_view>

namespace velk::clientnet {

// The quantity of a typed text; 0 for an empty text; nothing when it is not wholly a whole
// number in the 32-bit range.
std::optional<int> ReadQuantity(std::string_view text);

}  // namespace velk::clientnet
