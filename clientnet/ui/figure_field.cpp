// See figure_field.h.
#include "clientnet/ui/figure_field.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace velk::clientui {
namespace {

BeepCounter* g_counter = nullptr;  // the user-interface thread's, as every field's

// A click sets the cursor where it lands after the focus came, so a focus that a mouse
// press brought selects the text when the button is released (unless the press dragged a
// selection of its own); so does a click into a field that has the focus and its whole text
// selected. Any other focus selects it at once: Tab, the program's, and the
// window's coming back (after a refusal's message box the text to correct is selected); not
// a focus back from the field's own context menu.
class SelectOnFocus : public QObject {
 public:
  explicit SelectOnFocus(QLineEdit* edit) : QObject(edit), m_edit(edit) { edit->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::MouseFocusReason) {
        m_selectOnRelease = true;
      } else if (reason != Qt::PopupFocusReason) {
        m_edit->selectAll();
      }
    } else if (event->type() == QEvent::MouseButtonPress && m_edit->hasFocus() &&
               m_edit->selectedText() == m_edit->text()) {
      // A field that has the focus with its text selected (the dialog's first field, one
      // come back to by Tab) keeps it selected under a click, or "20" typed after a click
      // into a focused "0.00" would make "200.00".
      m_selectOnRelease = true;
    } else if (event->type() == QEvent::MouseButtonRelease && m_selectOnRelease) {
      m_selectOnRelease = false;
      if (!m_edit->hasSelectedText()) m_edit->selectAll();
    } else if (event->type() == QEvent::FocusOut) {
      m_selectOnRelease = false;
    }
    return false;
  }

 private:
  QLineEdit* m_edit;
  bool m_selectOnRelease = false;
};

}  // namespace

void MakeFigureField(QLineEdit* edit) {
  new SelectOnFocus(edit);
  QObject::connect(edit, &QLineEdit::inputRejected, edit, [] { Beep(); });
}

void Beep() {
  if (g_counter != nullptr) {
    g_counter->Ring();
    return;
  }
  QApplication::beep();
}

BeepCounter::BeepCounter() { g_counter = this; }
BeepCounter::~BeepCounter() {
  if (g_counter == this) g_counter = nullptr;
}

}  // namespace velk::clientui
