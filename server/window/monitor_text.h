// The request monitor's text: the newest line first, and once the text has passed 8,192
// characters everything from the first line break at or after character 8,192 goes, so the
// monitor holds the latest few dozen requests.
#pragma once

#include <QString>

namespace velk::server {

inline constexpr int kMonitorKeepChars = 8192;

// The monitor's new text after `line` (without its line break) arrives.
QString PrependMonitorLine(const QString& shown, const QString& line);

}  // namespace velk::server
