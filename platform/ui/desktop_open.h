// Opening a file the way a user double-clicks it: with the desktop's own program for its type,
// through xdg-open. Only where the program shows its windows on a desktop (the xcb or wayland
// platform): offscreen and minimal platforms have nobody to look at the file, so nothing is
// started there (and tests never start a spreadsheet program).
#pragma once

#include <QString>

namespace velk::ui {

// The absolute path of xdg-open when a desktop exists and xdg-open is on PATH; else empty.
QString DesktopOpener();

// Starts `opener` detached, with `file` as its one argument: an argument list, no shell, so
// nothing in the path is ever parsed. False when it cannot be started.
bool StartDetachedOpener(const QString& opener, const QString& file);

// DesktopOpener then StartDetachedOpener; false when there is no desktop, no xdg-open, or it
// cannot be started.
bool OpenWithDesktop(const QString& file);

}  // namespace velk::ui
