// Test seam of the dispatcher (dispatcher.cpp); a program that never sets it runs the
// dispatcher as it ships.
#pragma once

namespace velk::server::detail {

// Asked before the writer's connection detaches a closed year attached for a request: true
// leaves it attached, as when SQLite refuses the detach. Null: every detach is tried.
void SetWriterDetachRefusedHook(bool (*refused)());

}  // namespace velk::server::detail
