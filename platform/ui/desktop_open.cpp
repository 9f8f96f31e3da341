// See desktop_open.h.
#include "platform/ui/desktop_open.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace velk::ui {
namespace {

bool OnDesktop() {
  // A missing application object or a plain QCoreApplication has no window platform, so there is
  // no desktop.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
  const QString platform = QGuiApplication::platformName();
  // Any wayland variant counts, such as "wayland-egl"; offscreen and minimal do not.
  return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

}  // namespace

QString DesktopOpener() {
  if (!OnDesktop()) return {};
  // findExecutable returns empty when xdg-open is not on PATH, and StartDetachedOpener refuses an
  // empty opener.
  return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

bool StartDetachedOpener(const QString& opener, const QString& file) {
  if (opener.isEmpty()) return false;
  return QProcess::startDetached(opener, {file});
}

bool OpenWithDesktop(const QString& file) { return StartDetachedOpener(DesktopOpener(), file); }

}  // namespace velk::ui
