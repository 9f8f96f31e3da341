// CAboutDlg, "About Quorvel": the program's icon, "Quorvel Version 1.0" and an OK button
// (1). Opened by the frame's command 57664; returns nothing.
#pragma once

#include "platform/ui/dialog.h"

namespace velk::finance {

inline constexpr const char* kAboutText = "Quorvel Version 1.0";

class CAboutDlg : public ui::CDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent);
};

}  // namespace velk::finance
