// See screen_fit.h.
#include "platform/ui/testing/screen_fit.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QWidget>

#include "platform/ui/list_fit.h"
#include "platform/ui/testing/qt_test_support.h"

namespace velk::ui::testing {
namespace {

// Appends each line of more that is not yet in lines, so a list found unfit on several tabs is
// reported once.
void AddNew(QStringList& lines, const QStringList& more) {
  for (const QString& line : more) {
    if (!lines.contains(line)) lines << line;
  }
}

}  // namespace

QStringList UnfitListsWhenShown(QWidget* window) {
  QStringList lines;
  if (window == nullptr) return lines;
  // A screen other than 1366x768 is reported as a line of its own.
  if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->size() != QSize(1366, 768))
    lines
        << QStringLiteral("the screen is %1x%2, not 1366x768").arg(screen->size().width()).arg(screen->size().height());
  // The window may be deleted by its own code while it is shown or its tab changes; the QPointer
  // then turns null, and each later step checks it first.
  QPointer<QWidget> shown(window);
  window->show();
  ProcessEventsFor(30);
  if (shown.isNull()) return lines;
  AddNew(lines, ui::ListsThatDoNotFit(window));
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    if (!tabs->isVisibleTo(window)) continue;
    // The current tab is put back after every page has been visited.
    const int first = tabs->currentIndex();
    for (int i = 0; i < tabs->count() && !shown.isNull(); ++i) {
      tabs->setCurrentIndex(i);
      ProcessEventsFor(30);
      if (!shown.isNull()) AddNew(lines, ui::ListsThatDoNotFit(window));
    }
    if (!shown.isNull()) tabs->setCurrentIndex(first);
  }
  if (!shown.isNull()) window->hide();
  return lines;
}

}  // namespace velk::ui::testing
