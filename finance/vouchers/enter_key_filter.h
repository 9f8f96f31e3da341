// The Enter key of the voucher dialogs that edit list cells in place (goods sale, pay run,
// receivable collection): such a dialog never closes on Enter, and Enter never presses a
// button either. A filter over the program's events takes every Enter pressed in the
// dialog's window, wherever the focus is (the cell editor, an edit, a combo box, a focused
// button), hands it to the dialog (which commits a running cell edit when the key came to
// its editor) and swallows it. Keys in other windows (a message box, a selection popup)
// pass as usual.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace velk::finance {

// The hidden edit these dialogs lay over the list cell being edited.
inline constexpr int IDC_IN_CELL_EDITOR = 1127;

class CEnterKeyFilter : public QObject {
 public:
  // Lives as the dialog's child; onEnter gets the widget the key was sent to.
  CEnterKeyFilter(QWidget* dialog, std::function<void(QObject* target)> onEnter);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> m_dialog;
  std::function<void(QObject*)> m_onEnter;
};

}  // namespace velk::finance
