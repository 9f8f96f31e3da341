// The server program with its window: a Qt application around CServerMainDlg, which starts
// the server and lives until it is closed. SIGTERM and SIGINT (blocked by the caller in
// every thread, handed over as `stopSignals`) close the window as its close box does.
#pragma once

#include <signal.h>

#include <string>

#include "server/core/handler_table.h"
#include "server/core/settings.h"

namespace velk::server {

// True when a desktop is meant to show a window on (an X11 or Wayland display, or a Qt
// platform named explicitly).
bool HasDisplay();
// True when the window can really be shown: the X11 display (or the Wayland one, when Qt
// is told to use it) accepts a connection, or the Qt platform named needs no display
// server. Qt itself ends the whole program when its display cannot be opened, so this is
// tried first; when it fails *why says which display could not be opened.
bool CanOpenDisplay(std::string* why);

// Runs the window until it closes; the program's exit code (0, or 1 when the server could
// not start).
int RunServerWindow(int& argc, char** argv, const ServerSettings& settings, const HandlerTable& handlers,
                    const sigset_t& stopSignals);

}  // namespace velk::server
