// See enter_key_filter.h.
#include "finance/vouchers/enter_key_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace velk::finance {

CEnterKeyFilter::CEnterKeyFilter(QWidget* dialog, std::function<void(QObject* target)> onEnter)
    : QObject(dialog), m_dialog(dialog), m_onEnter(std::move(onEnter)) {
  // The filter is installed on the whole application, so it sees Enter before whichever child
  // widget has the focus. As the dialog's child, it goes away with the dialog.
  qApp->installEventFilter(this);
}

bool CEnterKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  // Once the guarded dialog is gone, every event passes.
  if (event->type() != QEvent::KeyPress || m_dialog.isNull()) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Keys sent to other top-level windows, such as message boxes or popups, pass as usual.
  if (widget == nullptr || widget->window() != m_dialog) return false;
  event->accept();  // so that the key goes to no parent either
  m_onEnter(watched);
  // Returning true stops delivery, so no default button fires and the dialog does not close.
  return true;
}

}  // namespace velk::finance
