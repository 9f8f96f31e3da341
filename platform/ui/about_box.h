// The about box every program shows from its help menu: the program's icon beside one line
// ("<Program> Version 1.0") over a right-aligned OK button (1), the caption "About <Program>".
// No behaviour of its own; each program names it CAboutDlg and gives it its icon and texts.
#pragma once

#include <QIcon>
#include <QString>

#include "platform/ui/dialog.h"

namespace velk::ui {

struct AboutTexts {
  const char* caption;  // "About Quorvel"
  const char* line;     // "Quorvel Version 1.0"
  const char* ok;       // the button's text
};

class CAboutBox : public CDialog {
  Q_OBJECT

 public:
  CAboutBox(QWidget* parent, const QIcon& icon, const AboutTexts& texts);
};

}  // namespace velk::ui
