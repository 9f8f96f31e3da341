// See monitor_text.h.
#include "server/window/monitor_text.h"

namespace velk::server {

QString PrependMonitorLine(const QString& shown, const QString& line) {
  // A break at 8,200 keeps 8,200 old characters. When no break exists past 8,192, indexOf gives -1
  // and everything stays.
  const int cut = shown.indexOf(QLatin1Char('\n'), kMonitorKeepChars);
  return line + QLatin1Char('\n') + (cut > 0 ? shown.left(cut) : shown);
}

}  // namespace velk::server
