// Helpers for widget tests: one QApplication per test program (offscreen unless the
// environment names a platform, with the Chinese texts the programs install), waiting for the event loop to bring something about, and
// key presses delivered the way the keyboard delivers them (to a widget, then up its parents
// while nobody takes the key).
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QString>
#include <QThread>
#include <QWidget>

#include <functional>

#include "platform/ui/chinese_texts.h"

namespace velk::ui::testing {

inline QApplication* App() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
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

}  // namespace velk::ui::testing
