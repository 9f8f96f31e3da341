// Helpers for widget tests: one QApplication per test program (offscreen on a screen of
// 1366x768, the smallest the programs are made for, unless the environment names another
// platform; with the Chinese texts the programs install), waiting for the event loop to bring something about, and
// key presses delivered the way the keyboard delivers them (to a widget, then up its parents
// while nobody takes the key).
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QString>
#include <QThread>
#include <QWidget>

#include <cstdlib>
#include <functional>

#include "platform/ui/chinese_texts.h"

namespace velk::ui::testing {

// The offscreen platform's screen is 800x600 unless a configuration file says otherwise: one
// of this process's own, removed at its exit.
inline QByteArray OffscreenOnSmallestScreen() {
  static const QString path =
      QDir::temp().filePath(QStringLiteral("velk-offscreen-%1.json").arg(QCoreApplication::applicationPid()));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return "offscreen";
  file.write(R"({"screens": [{"name": "velk", "x": 0, "y": 0, "width": 1366, "height": 768,
                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  file.close();
  std::atexit([] { QFile::remove(path); });
  return "offscreen:configfile=" + path.toLocal8Bit();
}

inline QApplication* App() {
  static QApplication* app = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") qputenv("QT_QPA_PLATFORM", OffscreenOnSmallestScreen());
    static int argc = 1;
    static char name[] = "velk_tests";
    static char* argv[] = {name, nullptr};
    auto* app = new QApplication(argc, argv);  // kept to the end: widgets may outlive main's stack
    UseChineseTexts();
    return app;
  }();
  return app;
}

// Runs the event loop until done() holds or the bound passes; returns done().
inline bool WaitUntil(const std::function<bool()>& done, int boundMs = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > boundMs) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

// Lets queued events run for a moment (for checks that something did NOT happen).
inline void ProcessEventsFor(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

inline void PressKey(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(target, &release);
}

// Whether a widget was ever shown (a dialog that ends in its OnInitDialog never is).
class ShowWatch : public QObject {
 public:
  explicit ShowWatch(QWidget* widget) { widget->installEventFilter(this); }
  bool shown = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) shown = true;
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace velk::ui::testing
