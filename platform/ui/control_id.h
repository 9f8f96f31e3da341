// Controls are found by their resource id: every control that has one carries it, in
// decimal, as its objectName ("1075"), so dialogs, tests and people name a control the same
// way. Lookup searches all descendants of a window, not only its direct children.
#pragma once

#include <QString>
#include <QWidget>

namespace velk::ui {

inline void SetCtrlId(QWidget* control, int id) { control->setObjectName(QString::number(id)); }

// The control with that id under `root` when it is a T, else nullptr.
template <class T = QWidget>
T* FindCtrl(const QWidget* root, int id) {
  return root->findChild<T*>(QString::number(id));
}

// The id of a control; -1 when its objectName is not a number.
inline int CtrlIdOf(const QWidget* control) {
  bool ok = false;
  int id = control->objectName().toInt(&ok);
  return ok ? id : -1;
}

}  // namespace velk::ui
